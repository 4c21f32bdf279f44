-- Resource library (web API Library "2") and the older shell's direct database.
-- Both are one database, resource_auto: the dictionary, text and template tables are shared,
-- course_t .. task_stage_t are the older shell's own copies of the course tables.
CREATE DATABASE IF NOT EXISTS resource_auto CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
USE resource_auto;

CREATE TABLE shengzi_sum (
  id          INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  shengzi     VARCHAR(8) NOT NULL,
  duyin       VARCHAR(64) NOT NULL DEFAULT '',
  jieshi      TEXT,
  jinyizi     VARCHAR(200) NOT NULL DEFAULT '',
  fanyizi     VARCHAR(200) NOT NULL DEFAULT '',
  bianyongzi  VARCHAR(200) NOT NULL DEFAULT '',
  tongyinzi   VARCHAR(200) NOT NULL DEFAULT '',
  bihua       VARCHAR(200) NOT NULL DEFAULT '',
  bushou      VARCHAR(16) NOT NULL DEFAULT '',
  jiegou      VARCHAR(32) NOT NULL DEFAULT '',
  jifa        VARCHAR(500) NOT NULL DEFAULT '',
  shuxietishi VARCHAR(500) NOT NULL DEFAULT '',
  zuci        VARCHAR(500) NOT NULL DEFAULT '',
  zaoju       TEXT
) ENGINE=InnoDB;

CREATE TABLE bushou_info (
  id       INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  bushou   VARCHAR(16) NOT NULL,
  name     VARCHAR(64) NOT NULL DEFAULT '',
  bihuashu INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE muban_xuanze (
  id               INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  muban_type       INT NOT NULL DEFAULT 1,
  muban_leixing_id INT NOT NULL DEFAULT 0,
  muban_leixing    VARCHAR(64) NOT NULL DEFAULT '',
  muban_mingcheng  VARCHAR(64) NOT NULL DEFAULT '',
  muban_tupian     VARCHAR(64) NOT NULL DEFAULT '',
  muban_url_1      VARCHAR(255) NOT NULL DEFAULT '',
  muban_url_2      VARCHAR(255) NOT NULL DEFAULT '',
  muban_url_3      VARCHAR(255) NOT NULL DEFAULT '',
  muban_dir        VARCHAR(255) NOT NULL DEFAULT '',
  status           INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE yinbiao_info (
  id        INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  yinbiao   VARCHAR(16) NOT NULL,
  shengdiao VARCHAR(64) NOT NULL DEFAULT ''
) ENGINE=InnoDB;

CREATE TABLE shengci_sum (
  id      INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  shengci VARCHAR(64) NOT NULL,
  zaoju   TEXT
) ENGINE=InnoDB;

CREATE TABLE kw_txt (
  id      INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  grade   VARCHAR(16) NOT NULL DEFAULT '',
  kw_name VARCHAR(128) NOT NULL DEFAULT '',
  Content TEXT
) ENGINE=InnoDB;

CREATE TABLE kw_ziliao (
  id      INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  grade   VARCHAR(16) NOT NULL DEFAULT '',
  kw_name VARCHAR(128) NOT NULL DEFAULT '',
  title   VARCHAR(200) NOT NULL DEFAULT '',
  Content TEXT
) ENGINE=InnoDB;

CREATE TABLE media_type_t (
  id          INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  name        VARCHAR(64) NOT NULL DEFAULT '',
  resource_id INT NOT NULL DEFAULT 0,
  type_id     INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE media_resource_t (
  ID          INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  app_type    INT NOT NULL DEFAULT 0,
  km_name     VARCHAR(64) NOT NULL DEFAULT '',
  nian_ji     INT NOT NULL DEFAULT 0,
  xue_qi      INT NOT NULL DEFAULT 0,
  dan_yuan    INT NOT NULL DEFAULT 0,
  kw_name     VARCHAR(128) NOT NULL DEFAULT '',
  module_name VARCHAR(128) NOT NULL DEFAULT '',
  media_type  INT NOT NULL DEFAULT 0,
  `year`      INT NOT NULL DEFAULT 0,
  media_name  VARCHAR(200) NOT NULL DEFAULT '',
  width       INT NOT NULL DEFAULT 0,
  height      INT NOT NULL DEFAULT 0,
  file_type   VARCHAR(16) NOT NULL DEFAULT ''
) ENGINE=InnoDB;

CREATE TABLE upload_resource_t (
  ID        INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  type      INT NOT NULL DEFAULT 0,
  file_name VARCHAR(200) NOT NULL DEFAULT '',
  file_type VARCHAR(16) NOT NULL DEFAULT ''
) ENGINE=InnoDB;

CREATE TABLE pinyin_zimu (
  id   INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  type INT NOT NULL DEFAULT 0,
  zimu VARCHAR(16) NOT NULL
) ENGINE=InnoDB;

-- The older shell's tables.
CREATE TABLE nianji_info (id INT NOT NULL PRIMARY KEY, name VARCHAR(64) NOT NULL) ENGINE=InnoDB;
CREATE TABLE kewen_info (
  id       INT NOT NULL PRIMARY KEY,
  grade_id INT NOT NULL,
  name     VARCHAR(128) NOT NULL
) ENGINE=InnoDB;
CREATE TABLE kaodian_info (
  id       INT NOT NULL PRIMARY KEY,
  kewen_id INT NOT NULL,
  name     VARCHAR(128) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE course_t (
  ID              INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  project_id      INT NOT NULL,
  name            VARCHAR(200) NOT NULL DEFAULT '',
  summary         TEXT,
  complete_time   VARCHAR(32) NOT NULL DEFAULT '',
  plan_time       INT NOT NULL DEFAULT 0,
  status          INT NOT NULL DEFAULT 0,
  pic             VARCHAR(255) NOT NULL DEFAULT '',
  create_time     VARCHAR(32) NOT NULL DEFAULT '',
  update_time     VARCHAR(32) NOT NULL DEFAULT '',
  created_user_id INT NOT NULL DEFAULT 0,
  leader_user_id  INT NOT NULL DEFAULT 0,
  leader_time     VARCHAR(32) NOT NULL DEFAULT '',
  project_path    VARCHAR(500) NOT NULL DEFAULT ''
) ENGINE=InnoDB;

CREATE TABLE module_t (
  id             INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  project_id     INT NOT NULL,
  course_id      INT NOT NULL,
  name           VARCHAR(200) NOT NULL DEFAULT '',
  remarks        VARCHAR(1000) NOT NULL DEFAULT '',
  create_time    VARCHAR(32) NOT NULL DEFAULT '',
  create_user_id INT NOT NULL DEFAULT 0,
  status         INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE page_t (
  id             INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  course_id      INT NOT NULL,
  module_id      INT NOT NULL,
  name           VARCHAR(200) NOT NULL DEFAULT '',
  status         INT NOT NULL DEFAULT 0,
  remarks        VARCHAR(1000) NOT NULL DEFAULT '',
  create_time    VARCHAR(32) NOT NULL DEFAULT '',
  create_user_id INT NOT NULL DEFAULT 0,
  stage_id       INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE task_detail_t (
  ID          INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  module_id   INT NOT NULL,
  user_id     INT NOT NULL DEFAULT 0,
  to_user_id  INT NOT NULL DEFAULT 0,
  remarks     TEXT,
  pic_name    VARCHAR(2000) NOT NULL DEFAULT '',
  status      INT NOT NULL DEFAULT 0,
  create_time VARCHAR(32) NOT NULL DEFAULT '',
  detail_type INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE task_stage_t (
  ID          INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  stage_name  VARCHAR(100) NOT NULL DEFAULT '',
  create_time VARCHAR(32) NOT NULL DEFAULT ''
) ENGINE=InnoDB;

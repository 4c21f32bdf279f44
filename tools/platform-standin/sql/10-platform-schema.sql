-- Platform database (web API Library "1"; also the updater's database connection).
-- Columns are those that the request codes read or write; ints stay ints so the
-- reply carries numbers, times are DATETIME (rendered as "yyyy-MM-dd HH:mm:ss")
-- except the ones that senders may leave empty.
CREATE DATABASE IF NOT EXISTS tarqo_pt CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
USE tarqo_pt;

CREATE TABLE pf_users (
  UserID      INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  LoginID     VARCHAR(64) NOT NULL DEFAULT '',
  UserName    VARCHAR(64) NOT NULL DEFAULT '',
  UserLimit   INT NOT NULL DEFAULT 0,
  UserStatus  INT NOT NULL DEFAULT 1,
  UserType    INT NOT NULL DEFAULT 3,
  Member      INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE js_nianji_info   (id INT NOT NULL PRIMARY KEY, name VARCHAR(64) NOT NULL) ENGINE=InnoDB;
CREATE TABLE js_kemu_info     (id INT NOT NULL PRIMARY KEY, name VARCHAR(64) NOT NULL) ENGINE=InnoDB;
CREATE TABLE js_xueqi_info    (id INT NOT NULL PRIMARY KEY, name VARCHAR(64) NOT NULL) ENGINE=InnoDB;
CREATE TABLE js_chubanshe_info(id INT NOT NULL PRIMARY KEY, name VARCHAR(64) NOT NULL) ENGINE=InnoDB;
CREATE TABLE js_kewen_info (
  id       INT NOT NULL PRIMARY KEY,
  grade_id INT NOT NULL,
  name     VARCHAR(128) NOT NULL
) ENGINE=InnoDB;

CREATE TABLE js_course_t (
  ID              INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  project_id      INT NOT NULL,
  name            VARCHAR(200) NOT NULL DEFAULT '',
  summary         TEXT,
  pic             VARCHAR(255) NOT NULL DEFAULT '',
  create_time     DATETIME NULL,
  update_time     DATETIME NULL,
  created_user_id INT NOT NULL DEFAULT 0,
  leader_user_id  INT NOT NULL DEFAULT 0,
  leader_time     VARCHAR(32) NOT NULL DEFAULT '',
  project_path    VARCHAR(500) NOT NULL DEFAULT '',
  nianji_id       INT NOT NULL DEFAULT 0,
  xueqi_id        INT NOT NULL DEFAULT 0,
  kemu_id         INT NOT NULL DEFAULT 0,
  chubanshe_id    INT NOT NULL DEFAULT 0,
  ziyuan_leixing  INT NOT NULL DEFAULT 0,
  status          INT NOT NULL DEFAULT 0,
  course_status   INT NOT NULL DEFAULT 0,
  complete_time   VARCHAR(32) NOT NULL DEFAULT '',
  Member          INT NOT NULL DEFAULT 0,
  KEY (project_id), KEY (leader_user_id)
) ENGINE=InnoDB;

CREATE TABLE js_fabu_course (
  id          INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  project_id  INT NOT NULL,
  status      INT NOT NULL DEFAULT 0,
  xuebi       INT NOT NULL DEFAULT 0,
  ftp_path    VARCHAR(500) NOT NULL DEFAULT '',
  result      VARCHAR(500) NOT NULL DEFAULT '',
  create_time DATETIME NULL,
  update_time DATETIME NULL
) ENGINE=InnoDB;

CREATE TABLE js_project_user_t (
  id          INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  project_id  INT NOT NULL,
  user_id     INT NOT NULL,
  create_time DATETIME NULL
) ENGINE=InnoDB;

CREATE TABLE js_module_t (
  id             INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  project_id     INT NOT NULL,
  course_id      INT NOT NULL,
  name           VARCHAR(200) NOT NULL DEFAULT '',
  remarks        VARCHAR(1000) NOT NULL DEFAULT '',
  create_time    DATETIME NULL,
  create_user_id INT NOT NULL DEFAULT 0,
  status         INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE js_page_t (
  id             INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  course_id      INT NOT NULL,
  module_id      INT NOT NULL,
  name           VARCHAR(200) NOT NULL DEFAULT '',
  status         INT NOT NULL DEFAULT 0,
  remarks        VARCHAR(1000) NOT NULL DEFAULT '',
  create_time    DATETIME NULL,
  create_user_id INT NOT NULL DEFAULT 0,
  stage_id       INT NOT NULL DEFAULT 0,
  KEY (module_id)
) ENGINE=InnoDB;

CREATE TABLE js_task_user_t (
  id             INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  user_id        INT NOT NULL,
  module_id      INT NOT NULL,
  create_user_id INT NOT NULL DEFAULT 0,
  create_time    DATETIME NULL,
  remarks        VARCHAR(1000) NOT NULL DEFAULT ''
) ENGINE=InnoDB;

CREATE TABLE js_task_stage_t (
  ID          INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  stage_name  VARCHAR(100) NOT NULL DEFAULT '',
  create_time DATETIME NULL
) ENGINE=InnoDB;

CREATE TABLE js_task_detail_t (
  ID          INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  module_id   INT NOT NULL,
  user_id     INT NOT NULL DEFAULT 0,
  to_user_id  INT NOT NULL DEFAULT 0,
  remarks     TEXT,
  pic_name    VARCHAR(2000) NOT NULL DEFAULT '',
  status      INT NOT NULL DEFAULT 0,
  create_time DATETIME NULL,
  detail_type INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE js_project_path (
  ID           INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  UserID       INT NOT NULL,
  project_id   INT NOT NULL,
  project_path VARCHAR(500) NOT NULL DEFAULT '',
  update_time  DATETIME NULL
) ENGINE=InnoDB;

-- Update web API: versions of the main program and the files of each update package.
-- update_url is relative to the HTTP file server; the stand-in prefixes it.
CREATE TABLE js_software_version (
  id             INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  version_num    INT NOT NULL,
  version_string VARCHAR(32) NOT NULL DEFAULT '',
  update_url     VARCHAR(500) NOT NULL DEFAULT '',
  create_time    DATETIME NULL
) ENGINE=InnoDB;

-- Play voucher endpoint: the cloud videos it knows.
CREATE TABLE js_video_t (
  video_id  VARCHAR(64) NOT NULL PRIMARY KEY,
  title     VARCHAR(200) NOT NULL DEFAULT '',
  file_name VARCHAR(200) NOT NULL DEFAULT '',
  cover     VARCHAR(200) NOT NULL DEFAULT '',
  duration  DOUBLE NOT NULL DEFAULT 0
) ENGINE=InnoDB;

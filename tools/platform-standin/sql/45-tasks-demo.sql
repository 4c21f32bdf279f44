-- Team work demo: columns to assign and remark threads. Ids of this section: projects 5301-5302,
-- lessons 1301000011-1301000019, columns 1301000101-1301000399. The users are the demo teachers
-- of 30-demo-data.sql (王芳 1001 leads, 李明 1002, 张丽 1003).
USE tarqo_pt;

-- Project 5301 has a member already; 5302 has none.
INSERT INTO js_project_user_t (project_id, user_id, create_time) VALUES
  (5301, 1001, '2024-04-01 09:00:00');

-- Columns of lesson 1301000011 (project 5301) and 1301000012 (project 5302). 1301000104 was taken
-- by 张丽; 1301000106 was taken back by the leader herself.
INSERT INTO js_page_t (course_id, module_id, name, status, remarks, create_time, create_user_id, stage_id) VALUES
  (1301000011, 1301000101, '课文朗读', 0, '', '2024-04-01 09:10:00', 1001, 0),
  (1301000011, 1301000102, '生字学习', 0, '', '2024-04-01 09:11:00', 1001, 0),
  (1301000011, 1301000103, '课后练习', 0, '', '2024-04-01 09:12:00', 1001, 0),
  (1301000011, 1301000104, '拓展阅读', 2, '', '2024-04-01 09:13:00', 1001, 1),
  (1301000012, 1301000105, '看图说话', 0, '', '2024-04-01 09:14:00', 1001, 0),
  (1301000011, 1301000106, '词语积累', 2, '', '2024-04-01 09:15:00', 1001, 1),
  (1301000011, 1301000107, '朗读比赛', 0, '', '2024-04-01 09:16:00', 1001, 0),
  (1301000012, 1301000108, '写话练习', 0, '', '2024-04-01 09:17:00', 1001, 0);

INSERT INTO js_task_user_t (user_id, module_id, create_user_id, create_time, remarks) VALUES
  (1003, 1301000104, 1001, '2024-04-02 10:00:00', ''),
  (1003, 1301000106, 1001, '2024-04-02 10:00:00', ''),
  (1001, 1301000106, 1001, '2024-04-02 11:00:00', '');

-- Remark thread of column 1301000201: a creation note, an assignment and two remarks (the older
-- one with two pictures and an empty part between their names).
INSERT INTO js_task_detail_t (module_id, user_id, to_user_id, remarks, pic_name, status, create_time, detail_type) VALUES
  (1301000201, 1001, 0, '创建任务', '', 0, '2024-04-03 09:55:00', 1),
  (1301000201, 1001, 1003, '指派任务给', '', 0, '2024-04-03 10:00:00', 2),
  (1301000201, 1003, 0, '第一页的插图已换成彩色版本，请查看。', 'tu1.png,,tu2.png', 1, '2024-04-03 10:05:00', 0),
  (1301000201, 1001, 0, '收到。第二页的朗读音频还要重新录制。', '', 1, '2024-04-03 10:10:00', 0);

-- Column 1301000202: three remarks, two of 王芳 and one of 张丽.
INSERT INTO js_task_detail_t (module_id, user_id, to_user_id, remarks, pic_name, status, create_time, detail_type) VALUES
  (1301000202, 1001, 0, '请统一标题字号。', '', 1, '2024-04-04 10:00:00', 0),
  (1301000202, 1003, 0, '标题已改为二十四号。', '', 1, '2024-04-04 10:05:00', 0),
  (1301000202, 1001, 0, '好的，谢谢。', '', 1, '2024-04-04 10:10:00', 0);

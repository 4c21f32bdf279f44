-- Demo data. The demo teacher is UserID 1001 (王芳); she leads 25 courses: 5001..5003 (the newest) and 5101..5122.
USE tarqo_pt;

INSERT INTO pf_users (UserID, LoginID, UserName, UserLimit, UserStatus, UserType, Member) VALUES
  (1001, 'wangfang', '王芳', 5, 1, 3, 1),
  (1002, 'liming',   '李明', 3, 1, 3, 0),
  (1003, 'zhangli',  '张丽', 3, 1, 3, 1),
  (1004, 'chengang', '陈刚', 0, 0, 3, 0),
  (1005, 'admin',    '管理员', 99, 1, 1, 1);

INSERT INTO js_nianji_info (id, name) VALUES
  (1, '一年级'), (2, '二年级'), (3, '三年级'), (4, '四年级'), (5, '五年级'), (6, '六年级');
INSERT INTO js_kemu_info (id, name) VALUES (1, '语文'), (2, '数学'), (3, '英语');
INSERT INTO js_xueqi_info (id, name) VALUES (1, '上册'), (2, '下册');
INSERT INTO js_chubanshe_info (id, name) VALUES (1, '人民教育出版社'), (2, '北京师范大学出版社'), (3, '江苏教育出版社');
INSERT INTO js_kewen_info (id, grade_id, name) VALUES
  (101, 1, '天地人'), (102, 1, '金木水火土'), (103, 1, '小小的船'),
  (201, 2, '小蝌蚪找妈妈'), (202, 2, '我是什么'),
  (301, 3, '大青树下的小学'), (302, 3, '花的学校');

INSERT INTO js_course_t (ID, project_id, name, summary, pic, create_time, update_time, created_user_id, leader_user_id,
    leader_time, project_path, nianji_id, xueqi_id, kemu_id, chubanshe_id, ziyuan_leixing, status, course_status,
    complete_time, Member) VALUES
  (1, 5001, '一年级语文上册第一单元', '识字课件：天地人、金木水火土。', 'cover5001.png', '2024-03-01 09:00:00',
      '2024-03-05 10:20:30', 1001, 1001, '', '/home/teacher/courses/', 1, 1, 1, 1, 1, 1, 0, '2024-03-05 10:20:30', 1),
  (2, 5002, '二年级语文上册《小蝌蚪找妈妈》', '课文朗读与生字学习，含“拼音”练习。', 'cover5002.png', '2024-03-02 09:00:00',
      '2024-03-09 08:00:00', 1001, 1001, '', '/home/teacher/courses/', 2, 1, 1, 1, 1, 0, 0, '', 1),
  (3, 5003, '三年级语文下册《花的学校》', '移动端课件。', '', '2024-03-03 09:00:00',
      '2024-03-07 15:45:00', 1001, 1001, '', '', 3, 2, 1, 2, 2, 0, 0, '', 0),
  (4, 5004, '二年级数学上册第二单元', '李明的课件。', '', '2024-03-04 09:00:00',
      '2024-03-08 11:00:00', 1002, 1002, '', '', 2, 1, 2, 1, 1, 0, 0, '', 0),
  (5, 5005, '模板课程：语文通用', '模板课程，可复制为新课程。', 'cover5005.png', '2024-01-10 09:00:00',
      '2024-01-10 09:00:00', 1005, 1005, '', '', 1, 1, 1, 1, 1, 1, 2, '2024-01-10 09:00:00', 0),
  (6, 5006, '已删除的课程', '', '', '2024-02-01 09:00:00',
      '2024-03-10 09:00:00', 1001, 1001, '', '', 1, 1, 1, 1, 1, 0, 1, '', 0);

-- More courses of the demo teacher, all older than 5001, so that her list runs to 25 courses (9 pages).
INSERT INTO js_course_t (ID, project_id, name, summary, pic, create_time, update_time, created_user_id, leader_user_id,
    leader_time, project_path, nianji_id, xueqi_id, kemu_id, chubanshe_id, ziyuan_leixing, status, course_status,
    complete_time, Member) VALUES
  (101, 5101, '一年级语文上册第1单元', '一年级语文课件，第1单元：识字、朗读与练习。', 'cover5101.png', '2024-01-28 09:00:00',
      '2024-02-28 16:30:00', 1001, 1001, '', '/home/teacher/courses/', 1, 1, 1, 1, 1, 0, 0, '', 0),
  (102, 5102, '二年级数学上册第2单元', '二年级数学课件，第2单元：识字、朗读与练习。', 'cover5102.png', '2024-01-27 09:00:00',
      '2024-02-27 16:29:00', 1001, 1001, '', '/home/teacher/courses/', 2, 1, 2, 1, 1, 0, 0, '', 0),
  (103, 5103, '三年级英语上册第3单元', '三年级英语课件，第3单元：识字、朗读与练习。', '', '2024-01-26 09:00:00',
      '2024-02-26 16:28:00', 1001, 1001, '', '/home/teacher/courses/', 3, 1, 3, 1, 1, 0, 0, '', 0),
  (104, 5104, '四年级语文上册第4单元', '四年级语文课件，第4单元：识字、朗读与练习。', 'cover5104.png', '2024-01-25 09:00:00',
      '2024-02-25 16:27:00', 1001, 1001, '', '/home/teacher/courses/', 4, 1, 1, 1, 1, 0, 0, '', 0),
  (105, 5105, '五年级数学上册第5单元', '五年级数学课件，第5单元：识字、朗读与练习。', 'cover5105.png', '2024-01-24 09:00:00',
      '2024-02-24 16:26:00', 1001, 1001, '', '/home/teacher/courses/', 5, 1, 2, 1, 1, 0, 0, '', 0),
  (106, 5106, '六年级英语上册第6单元', '六年级英语课件，第6单元：识字、朗读与练习。', '', '2024-01-23 09:00:00',
      '2024-02-23 16:25:00', 1001, 1001, '', '/home/teacher/courses/', 6, 1, 3, 1, 1, 0, 0, '', 0),
  (107, 5107, '一年级语文下册第7单元', '一年级语文课件，第7单元：识字、朗读与练习。', 'cover5107.png', '2024-01-22 09:00:00',
      '2024-02-22 16:24:00', 1001, 1001, '', '/home/teacher/courses/', 1, 2, 1, 1, 1, 0, 0, '', 0),
  (108, 5108, '二年级数学下册第8单元', '二年级数学课件，第8单元：识字、朗读与练习。', 'cover5108.png', '2024-01-21 09:00:00',
      '2024-02-21 16:23:00', 1001, 1001, '', '/home/teacher/courses/', 2, 2, 2, 1, 1, 0, 0, '', 0),
  (109, 5109, '三年级英语下册第1单元', '三年级英语课件，第1单元：识字、朗读与练习。', '', '2024-01-20 09:00:00',
      '2024-02-20 16:22:00', 1001, 1001, '', '/home/teacher/courses/', 3, 2, 3, 1, 1, 0, 0, '', 0),
  (110, 5110, '四年级语文下册第2单元', '四年级语文课件，第2单元：识字、朗读与练习。', 'cover5110.png', '2024-01-19 09:00:00',
      '2024-02-19 16:21:00', 1001, 1001, '', '/home/teacher/courses/', 4, 2, 1, 1, 1, 0, 0, '', 0),
  (111, 5111, '五年级数学下册第3单元', '五年级数学课件，第3单元：识字、朗读与练习。', 'cover5111.png', '2024-01-18 09:00:00',
      '2024-02-18 16:20:00', 1001, 1001, '', '/home/teacher/courses/', 5, 2, 2, 1, 1, 0, 0, '', 0),
  (112, 5112, '六年级英语下册第4单元', '六年级英语课件，第4单元：识字、朗读与练习。', '', '2024-01-17 09:00:00',
      '2024-02-17 16:19:00', 1001, 1001, '', '/home/teacher/courses/', 6, 2, 3, 1, 1, 0, 0, '', 0),
  (113, 5113, '一年级语文上册第5单元', '一年级语文课件，第5单元：识字、朗读与练习。', 'cover5113.png', '2024-01-16 09:00:00',
      '2024-02-16 16:18:00', 1001, 1001, '', '/home/teacher/courses/', 1, 1, 1, 1, 1, 0, 0, '', 0),
  (114, 5114, '二年级数学上册第6单元', '二年级数学课件，第6单元：识字、朗读与练习。', 'cover5114.png', '2024-01-15 09:00:00',
      '2024-02-15 16:17:00', 1001, 1001, '', '/home/teacher/courses/', 2, 1, 2, 1, 1, 0, 0, '', 0),
  (115, 5115, '三年级英语上册第7单元', '三年级英语课件，第7单元：识字、朗读与练习。', '', '2024-01-14 09:00:00',
      '2024-02-14 16:16:00', 1001, 1001, '', '/home/teacher/courses/', 3, 1, 3, 1, 1, 0, 0, '', 0),
  (116, 5116, '四年级语文上册第8单元', '四年级语文课件，第8单元：识字、朗读与练习。', 'cover5116.png', '2024-01-13 09:00:00',
      '2024-02-13 16:15:00', 1001, 1001, '', '/home/teacher/courses/', 4, 1, 1, 1, 1, 0, 0, '', 0),
  (117, 5117, '五年级数学上册第1单元', '五年级数学课件，第1单元：识字、朗读与练习。', 'cover5117.png', '2024-01-12 09:00:00',
      '2024-02-12 16:14:00', 1001, 1001, '', '/home/teacher/courses/', 5, 1, 2, 1, 1, 0, 0, '', 0),
  (118, 5118, '六年级英语上册第2单元', '六年级英语课件，第2单元：识字、朗读与练习。', '', '2024-01-11 09:00:00',
      '2024-02-11 16:13:00', 1001, 1001, '', '/home/teacher/courses/', 6, 1, 3, 1, 1, 0, 0, '', 0),
  (119, 5119, '一年级语文下册第3单元', '一年级语文课件，第3单元：识字、朗读与练习。', 'cover5119.png', '2024-01-10 09:00:00',
      '2024-02-10 16:12:00', 1001, 1001, '', '/home/teacher/courses/', 1, 2, 1, 1, 1, 0, 0, '', 0),
  (120, 5120, '二年级数学下册第4单元', '二年级数学课件，第4单元：识字、朗读与练习。', 'cover5120.png', '2024-01-09 09:00:00',
      '2024-02-09 16:11:00', 1001, 1001, '', '/home/teacher/courses/', 2, 2, 2, 1, 1, 0, 0, '', 0),
  (121, 5121, '三年级英语下册第5单元', '三年级英语课件，第5单元：识字、朗读与练习。', '', '2024-01-08 09:00:00',
      '2024-02-08 16:10:00', 1001, 1001, '', '/home/teacher/courses/', 3, 2, 3, 1, 1, 0, 0, '', 0),
  (122, 5122, '四年级语文下册第6单元', '四年级语文课件，第6单元：识字、朗读与练习。', 'cover5122.png', '2024-01-07 09:00:00',
      '2024-02-07 16:09:00', 1001, 1001, '', '/home/teacher/courses/', 4, 2, 1, 1, 1, 0, 0, '', 0);

INSERT INTO js_fabu_course (project_id, status, xuebi, ftp_path, result, create_time, update_time) VALUES
  (5001, 1, 10, '/work/user_course/5001/', '上架成功', '2024-03-05 10:20:30', '2024-03-05 10:20:30');

INSERT INTO js_project_user_t (project_id, user_id, create_time) VALUES
  (5001, 1001, '2024-03-01 09:00:00'), (5001, 1003, '2024-03-01 09:05:00'),
  (5002, 1001, '2024-03-02 09:00:00'), (5004, 1002, '2024-03-04 09:00:00');

INSERT INTO js_module_t (project_id, course_id, name, remarks, create_time, create_user_id, status) VALUES
  (5001, 1903010901, '第一单元', '', '2024-03-01 09:01:00', 1001, 1),
  (5001, 1903010902, '天地人', '', '2024-03-01 09:02:00', 1001, 1);

INSERT INTO js_page_t (course_id, module_id, name, status, remarks, create_time, create_user_id, stage_id) VALUES
  (1903010902, 1903010903, '课文朗读', 1, '', '2024-03-01 09:03:00', 1001, 1),
  (1903010902, 1903010904, '生字学习', 2, '', '2024-03-01 09:04:00', 1001, 2);

INSERT INTO js_task_stage_t (ID, stage_name, create_time) VALUES
  (1, '制作', '2024-01-01 08:00:00'), (2, '审核', '2024-01-01 08:00:00'), (3, '完成', '2024-01-01 08:00:00');

INSERT INTO js_task_user_t (user_id, module_id, create_user_id, create_time, remarks) VALUES
  (1003, 1903010904, 1001, '2024-03-01 10:00:00', '请完成生字页'),
  (1001, 1903010904, 1001, '2024-03-02 10:00:00', '收回');

INSERT INTO js_task_detail_t (module_id, user_id, to_user_id, remarks, pic_name, status, create_time, detail_type) VALUES
  (1903010904, 1001, 1003, '请补充笔顺动画。\n第二页图片太暗。', 'a1.png,a2.png', 0, '2024-03-01 10:05:00', 1),
  (1903010904, 1003, 1001, '已修改，请审核。', '', 1, '2024-03-01 16:30:00', 2);

INSERT INTO js_project_path (UserID, project_id, project_path, update_time) VALUES
  (1001, 5001, '/home/teacher/old/', '2024-03-01 09:00:00'),
  (1001, 5001, '/home/teacher/courses/', '2024-03-05 10:00:00');

INSERT INTO js_software_version (version_num, version_string, update_url, create_time) VALUES
  (22, '2.3.0.2', '', '2024-01-01 00:00:00'),
  (23, '2.3.1.0', 'update/23/vemoNew', '2024-03-01 00:00:00'),
  (23, '2.3.1.0', 'update/23/更新说明.txt', '2024-03-01 00:00:00');

INSERT INTO js_video_t (video_id, title, file_name, cover, duration) VALUES
  ('v0001', '小蝌蚪找妈妈（动画）', 'v0001.mp4', 'v0001.png', 6),
  ('v0002', '拼音儿歌', 'v0002.mp4', 'v0002.png', 2),
  ('v0003&part=1', '拼音儿歌（第一段）', 'v0002.mp4', 'v0002.png', 2);

USE resource_auto;

INSERT INTO shengzi_sum (shengzi, duyin, jieshi, jinyizi, fanyizi, bianyongzi, tongyinzi, bihua, bushou, jiegou, jifa,
    shuxietishi, zuci, zaoju) VALUES
  ('天', 'tiān', '天空；一昼夜。', '', '地', '夭', '添', '横、横、撇、捺', '大', '独体字', '“一”和“大”合成天。',
      '两横上短下长。', '天空,天地,今天', '今天天气很好。'),
  ('地', 'dì', '地面；土地。', '', '天', '她', '弟', '横、竖、提、横折钩、竖、竖弯钩', '土', '左右结构', '土字旁加“也”。',
      '提画不要太长。', '土地,大地,地方', '大地一片金黄。'),
  ('人', 'rén', '能制造和使用工具的高等动物。', '', '', '入', '仁', '撇、捺', '人', '独体字', '一撇一捺。',
      '撇捺舒展。', '人们,大人,好人', '我们都是中国人。'),
  ('你', 'nǐ', '称对方。', '', '我', '您', '拟', '撇、竖、撇、横钩、竖钩、撇、点', '亻', '左右结构', '',
      '', '你们,你好', '你好吗？'),
  ('水', 'shuǐ', '无色无味的液体。', '', '火', '木', '', '竖钩、横撇、撇、捺', '水', '独体字', '', '', '水果,河水', '小河里的水很清。'),
  ('火', 'huǒ', '物体燃烧时发的光和焰。', '', '水', '伙', '伙', '点、撇、撇、捺', '火', '独体字', '', '', '火车,火山', '火车开得很快。'),
  ('学', 'xué', '学习；学校。', '', '教', '字', '穴', '点、点、撇、点、横撇、横撇、竖钩、横', '子', '上下结构', '', '', '学习,学生', '我们在学校学习。'),
  ('习', 'xí', '学过以后再温熟，反复地学。', '', '', '刁', '席', '横折钩、点、提', '乙', '独体字', '', '', '学习,练习', '我每天练习写字。');

INSERT INTO bushou_info (bushou, name, bihuashu) VALUES
  ('亻', '单人旁', 2), ('氵', '三点水', 3), ('扌', '提手旁', 3), ('口', '口字旁', 3), ('木', '木字旁', 4), ('土', '提土旁', 3),
  ('讠', '言字旁', 2), ('艹', '草字头', 3);

-- Page templates: muban_tupian is the page key (and the chooser's picture), muban_url_1 the
-- sub-path of the page template in the installed course template (resources/templates,
-- "vemoyw/html/1/page/flie" + sub-path), muban_dir the folder word a new page folder starts with.
INSERT INTO muban_xuanze (muban_type, muban_leixing_id, muban_leixing, muban_mingcheng, muban_tupian, muban_url_1,
    muban_url_2, muban_url_3, muban_dir, status) VALUES
  (1, 1, '图文排版', '课文', 'wenzhang', '/spoken/kewen/', '', '', 'spoken', 0),
  (1, 1, '图文排版', '课文赏析', 'pinxi', '/keWen/pinXi1/', '', '', 'pinXi', 0),
  (1, 1, '图文排版', '诗歌赏析', 'pinxi2', '/keWen/pinXi2/', '', '', 'pinXi', 0),
  (1, 1, '图文排版', '练笔', 'lianbi', '/lianbi/', '', '', 'lianbi', 0),
  (1, 1, '图文排版', '好词好句', 'nice', '/nice/', '', '', 'nice', 0),
  (1, 1, '图文排版', '填空', 'wNull1', '/wNull1/', '', '', 'wNull1', 0),
  (1, 1, '图文排版', '填空（二）', 'wNull2', '/wNull2/', '', '', 'wNull2', 0),
  (1, 1, '图文排版', '课文拼析', 'keWenPinXi2', '/keWenPinXi2/', '', '', 'keWenPinXi2', 0),
  (1, 1, '图文排版', '朗读', 'langdu', '/langDu/gushi/', '', '', 'langDu', 0),
  (1, 2, '视频', '视频', 'shipin', '/video/', '', '', 'video', 0),
  (1, 2, '视频', '动画', 'donghua', '/dongHua/', '', '', 'dongHua', 0),
  (1, 3, '练习', '连一连', 'lianyilian', '/line/', '', '', 'line', 0),
  (1, 3, '练习', '填一填', 'tianyitian', '/fill/', '', '', 'fill', 0),
  (1, 3, '练习', '练习', 'lianxi', '/lianxi/', '', '', 'lianxi', 0),
  (1, 3, '练习', '生词测验', 'ceyan', '/test/', '', '', 'test', 0),
  (1, 4, '图片', '图片展示', 'tupian1', '/imgslide/', '', '', 'imgslide', 0),
  (1, 4, '图片', '图片列表', 'tupian2', '/imgList/', '', '', 'imgList', 0),
  (1, 4, '图片', '图文', 'tupian3', '/imgTxt/', '', '', 'imgTxt', 0),
  (1, 5, '表单', '评价单', 'pingjiadan', '/grid/', '', '', 'grid', 0),
  (1, 5, '表单', '阅读计划', 'yuedujihua', '/happy/', '', '', 'happy', 0),
  (1, 5, '表单', '读书记录', 'dushujilu', '/plan/', '', '', 'plan', 0),
  (1, 6, '汉语拼音', '拼音', 'pinyin', '/pinyin/', '', '', 'pinyin', 0),
  (1, 6, '汉语拼音', '音标', 'yinbiao', '/yinbiao/', '', '', 'yinbiao', 0),
  (1, 7, '字词', '生字认识', 'shengzi', '/keWen/shiZi/szTab1/', '', '', 'shengzi', 0),
  (1, 7, '字词', '字词（一）', 'zici1', '/fight/fight1/', '', '', 'fight', 0),
  (1, 7, '字词', '字词（二）', 'zici2', '/find/find1/', '', '', 'find', 0),
  (1, 7, '字词', '词语表', 'zici3', '/spot/', '', '', 'spot', 0),
  (1, 7, '字词', '词语', 'zici4', '/words/', '', '', 'words', 0),
  (1, 7, '字词', '生字书写', 'shuxie', '/write/bihua/', '', '', 'write', 0),
  (1, 7, '字词', '识字表', 'shizibiao', '/shiZi/', '', '', 'shiZi', 0),
  (1, 7, '字词', '词语听写', 'tingxie', '/tingxie/', '', '', 'tingxie', 0),
  (1, 7, '字词', '字词认读', 'renzi', '/rendu/', '', '', 'rendu', 0),
  (1, 7, '字词', '偏旁部首', 'ppbs', '/bushou/', '', '', 'bushou', 0),
  (1, 8, '其它', '教学目标', 'mubiao', '/mb1/', '', '', 'mb1', 0),
  (1, 8, '其它', '学习目标', 'mubiao2', '/mb2/', '', '', 'mb2', 0),
  (1, 8, '其它', '停用的模板', 'jihe', '/other/', '', '', 'other', 1),
  (2, 1, '图文排版', '课文', 'ydSpoken', '/ydSpoken/kewen/', '', '', 'ydSpoken', 0),
  (2, 1, '图文排版', '知识积累', 'ydSpokenTwo', '/ydSpokenTwo/', '', '', 'ydSpokenTwo', 0),
  (2, 1, '图文排版', '课文赏析', 'ydPinxi', '/ydPinxi/', '', '', 'ydPinxi', 0),
  (2, 1, '图文排版', '诗歌赏析', 'ydShigepinxi', '/ydShigepinxi/', '', '', 'ydShigepinxi', 0),
  (2, 2, '视频', '视频', 'ydShipin', '/ydVideo/video/', '', '', 'YdVideo', 0),
  (2, 3, '练习', '测验', 'ydCeyan', '/ydCeyan/', '', '', 'ydCeyan', 0),
  (2, 6, '汉语拼音', '音标', 'ydYinbiao', '/ydYinbiao/', '', '', 'ydYinbiao', 0),
  (2, 6, '汉语拼音', '字母范读', 'ydZiMuFanDu', '/ydZiMuFanDu/', '', '', 'ydZiMuFanDu', 0),
  (2, 6, '汉语拼音', '拼音字词', 'ydPinYinZiCi', '/ydPinYinZiCi/', '', '', 'ydPinYinZiCi', 0),
  (2, 6, '汉语拼音', '拼音卡', 'ydPinyinKa', '/ydPinyinKa/', '', '', 'ydPinyinKa', 0),
  (2, 7, '字词', '生字认识', 'ydShengzi', '/xiezi/', '', '', 'xiezi', 0),
  (2, 7, '字词', '识字表', 'ydShizibiao', '/ydShizibiao/', '', '', 'ydShizibiao', 0),
  (2, 7, '字词', '词语表', 'ydCiyubiao', '/ydCiyubiao/', '', '', 'ydCiyubiao', 0),
  (2, 7, '字词', '词语听写', 'ydTingxie', '/ydTingxie/', '', '', 'ydTingxie', 0),
  (2, 7, '字词', '生词认读', 'ydRendu', '/ydRendu/', '', '', 'ydRendu', 0),
  (2, 8, '其它', '学习目标', 'ydMubiao', '/ydMubiao/', '', '', 'ydMubiao', 0);

INSERT INTO yinbiao_info (yinbiao, shengdiao) VALUES
  ('a', 'ā,á,ǎ,à'), ('o', 'ō,ó,ǒ,ò'), ('e', 'ē,é,ě,è'), ('i', 'ī,í,ǐ,ì'), ('u', 'ū,ú,ǔ,ù'), ('ü', 'ǖ,ǘ,ǚ,ǜ');

INSERT INTO shengci_sum (shengci, zaoju) VALUES
  ('天空', '蓝蓝的天空飘着白云。'), ('天地', '天地之间一片白茫茫。'), ('今天', '今天我们去公园。'),
  ('土地', '这片土地很肥沃。'), ('大地', '春天来了，大地绿了。');

INSERT INTO kw_txt (grade, kw_name, Content) VALUES
  ('1', '天地人', '天\n地\n人\n你\n我\n他'),
  ('1', '小小的船', '弯弯的月儿小小的船。\n小小的船儿两头尖。\n我在小小的船里坐，\n只看见闪闪的星星蓝蓝的天。'),
  ('2', '小蝌蚪找妈妈', '池塘里有一群小蝌蚪，大大的脑袋，黑灰色的身子，甩着长长的尾巴，快活地游来游去。');

INSERT INTO kw_ziliao (grade, kw_name, title, Content) VALUES
  ('1', '小小的船', '作者介绍', '叶圣陶，现代作家、教育家。\n代表作《稻草人》。'),
  ('2', '小蝌蚪找妈妈', '青蛙的一生', '青蛙是两栖动物。\n小时候叫蝌蚪。');

INSERT INTO media_type_t (name, resource_id, type_id) VALUES
  ('图片', 1, 1), ('动画', 2, 1), ('视频', 3, 1), ('音频', 4, 2), ('朗读', 5, 2);

INSERT INTO media_resource_t (app_type, km_name, nian_ji, xue_qi, dan_yuan, kw_name, module_name, media_type, `year`,
    media_name, width, height, file_type) VALUES
  (1, '语文', 1, 1, 1, '天地人', '课文朗读', 1, 2023, '天地人插图.png', 800, 600, 'png'),
  (1, '语文', 1, 1, 1, '天地人', '生字学习', 3, 2023, '天字笔顺.mp4', 1280, 720, 'mp4'),
  (1, '语文', 1, 1, 4, '小小的船', '课文朗读', 4, 2024, '小小的船朗读.mp3', 0, 0, 'mp3'),
  (2, '语文', 2, 1, 1, '小蝌蚪找妈妈', '课文朗读', 1, 2024, '小蝌蚪.jpg', 1024, 768, 'jpg');

INSERT INTO upload_resource_t (type, file_name, file_type) VALUES
  (1, '背景图一.png', 'png'), (1, '背景图二.jpg', 'jpg'), (2, '上课铃声.mp3', 'mp3');

INSERT INTO pinyin_zimu (type, zimu) VALUES
  (1, 'b'), (1, 'p'), (1, 'm'), (1, 'f'), (2, 'a'), (2, 'o'), (2, 'e'), (2, 'ai'), (3, 'zhi'), (3, 'chi'), (3, 'shi');

INSERT INTO nianji_info (id, name) VALUES (1, '一年级'), (2, '二年级'), (3, '三年级');
INSERT INTO kewen_info (id, grade_id, name) VALUES (101, 1, '天地人'), (103, 1, '小小的船'), (201, 2, '小蝌蚪找妈妈');
INSERT INTO kaodian_info (id, kewen_id, name) VALUES (1, 101, '认识生字'), (2, 101, '正确朗读'), (3, 201, '分角色朗读');

INSERT INTO course_t (project_id, name, summary, complete_time, plan_time, status, pic, create_time, update_time,
    created_user_id, leader_user_id, leader_time, project_path) VALUES
  (5001, '一年级语文上册第一单元', '识字课件。', '2024-06-28 17:00:00', 16, 1, 'cover5001.png', '2024-03-01 09:00:00',
      '2024-03-05 10:20:30', 1001, 1001, '2024-03-01 09:00:00', '/home/teacher/courses/'),
  (5002, '二年级语文上册《小蝌蚪找妈妈》', '课文朗读与生字学习。', '', 8, 1, 'cover5002.png', '2024-03-02 09:00:00',
      '2024-03-09 08:00:00', 1001, 1001, '2024-03-02 09:00:00', '');

INSERT INTO task_stage_t (stage_name, create_time) VALUES ('制作', '2024-01-01 08:00:00'), ('审核', '2024-01-01 08:00:00');

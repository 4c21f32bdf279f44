-- The media library behind the editor's media library dialog, and more lesson texts and materials
-- for its text import. The files these rows name lie on the FTP server (media_library.py), one
-- folder per search: application type / subject / year / grade and term / unit / lesson / module /
-- kind, below /work/project_resource/education_res/.
USE resource_auto;

-- The filter lists replace the earlier placeholder rows: type 1 application types, 2 subjects,
-- 3 grades, 4 terms, 5 media kinds (1 picture, 2 video, 3 audio); resource_id is the value a
-- search sends and the folder names.
DELETE FROM media_type_t;
INSERT INTO media_type_t (name, resource_id, type_id) VALUES
  ('同步课件', 1, 1), ('拓展资源', 2, 1), ('教学素材', 3, 1),
  ('语文', 1, 2), ('数学', 2, 2), ('英语', 3, 2),
  ('一年级', 1, 3), ('二年级', 2, 3), ('三年级', 3, 3), ('四年级', 4, 3), ('五年级', 5, 3), ('六年级', 6, 3),
  ('上册', 1, 4), ('下册', 2, 4),
  ('图片', 1, 5), ('视频', 2, 5), ('音频', 3, 5);

-- The first rows decide the first entries of the unit and year lists, so that the first search of
-- a grade-one course finds the pictures of 天地人.
DELETE FROM media_resource_t;
INSERT INTO media_resource_t (app_type, km_name, nian_ji, xue_qi, dan_yuan, kw_name, module_name, media_type, `year`,
    media_name, width, height, file_type) VALUES
  (1, '语文', 1, 1, 1, '天地人', '课文朗读', 1, 2024, '天地人插图.png', 160, 120, 'png'),
  (1, '语文', 1, 1, 1, '天地人', '课文朗读', 1, 2024, '田野.png', 160, 120, 'png'),
  (1, '语文', 1, 1, 1, '天地人', '课文朗读', 1, 2024, '小鸟.jpg', 160, 120, 'jpg'),
  (1, '语文', 1, 1, 1, '天地人', '课文朗读', 1, 2024, '太阳公公.png', 160, 120, 'png'),
  (1, '语文', 1, 1, 1, '天地人', '课文朗读', 2, 2024, '天字笔顺.mp4', 160, 120, 'mp4'),
  (1, '语文', 1, 1, 1, '天地人', '课文朗读', 3, 2024, '天地人朗读.mp3', 0, 0, 'mp3'),
  (1, '语文', 1, 1, 1, '天地人', '生字学习', 1, 2024, '天字卡片.png', 160, 120, 'png'),
  (1, '语文', 1, 1, 4, '小小的船', '课文朗读', 1, 2023, '小小的船插图.png', 160, 120, 'png'),
  (1, '语文', 1, 1, 4, '小小的船', '课文朗读', 3, 2023, '小小的船朗读.mp3', 0, 0, 'mp3'),
  (2, '语文', 2, 1, 1, '小蝌蚪找妈妈', '课文朗读', 1, 2024, '小蝌蚪.jpg', 160, 120, 'jpg');

-- Lesson texts and materials of the text import; grade is the grade number followed by the term
-- number, as the import dialog filters ("11": grade one, first term).
INSERT INTO kw_txt (grade, kw_name, Content) VALUES
  ('11', '青蛙写诗', '下雨了，\n雨点儿淅沥沥，沙沙沙。\n青蛙说：“我要写诗啦！”'),
  ('12', '春晓', '春眠不觉晓，\n处处闻啼鸟。\n夜来风雨声，\n花落知多少。'),
  ('21', '静夜思', '床前明月光，\n疑是地上霜。\n举头望明月，\n低头思故乡。');
INSERT INTO kw_ziliao (grade, kw_name, title, Content) VALUES
  ('12', '春晓', '孟浩然简介', '孟浩然，唐代诗人。\n与王维并称“王孟”。'),
  ('21', '静夜思', '李白简介', '李白，字太白，唐代诗人。\n被誉为“诗仙”。'),
  ('31', '英语阅读', 'Tom''s Diary', 'Today I saw a little bird.\nIt sang a song for me.');

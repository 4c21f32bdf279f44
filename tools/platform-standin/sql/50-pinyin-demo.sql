-- Dictionary rows for the pinyin and phonetic pages: the phonetic table holds one row per
-- toned form of a final (the pages show a final's four forms in a row, and the tone chooser
-- one choice per row), the whole pinyin letter table, and characters for the word and
-- sentence page (爸 without words of its own, so its words come from the word table).
USE resource_auto;

-- The first demo rows held a final's four forms in one text; they give way to one row each.
DELETE FROM yinbiao_info WHERE shengdiao LIKE '%,%';
INSERT INTO yinbiao_info (yinbiao, shengdiao) VALUES
  ('a', 'ā'), ('a', 'á'), ('a', 'ǎ'), ('a', 'à'),
  ('o', 'ō'), ('o', 'ó'), ('o', 'ǒ'), ('o', 'ò'),
  ('e', 'ē'), ('e', 'é'), ('e', 'ě'), ('e', 'è'),
  ('i', 'ī'), ('i', 'í'), ('i', 'ǐ'), ('i', 'ì'),
  ('u', 'ū'), ('u', 'ú'), ('u', 'ǔ'), ('u', 'ù'),
  ('ü', 'ǖ'), ('ü', 'ǘ'), ('ü', 'ǚ'), ('ü', 'ǜ'),
  ('ai', 'āi'), ('ai', 'ái'), ('ai', 'ǎi'), ('ai', 'ài'),
  ('ei', 'ēi'), ('ei', 'éi'), ('ei', 'ěi'), ('ei', 'èi');

-- The letters the first demo rows lack (b p m f, a o e ai, zhi chi shi are there).
INSERT INTO pinyin_zimu (type, zimu) VALUES
  (1, 'd'), (1, 't'), (1, 'n'), (1, 'l'), (1, 'g'), (1, 'k'), (1, 'h'), (1, 'j'), (1, 'q'), (1, 'x'),
  (1, 'zh'), (1, 'ch'), (1, 'sh'), (1, 'r'), (1, 'z'), (1, 'c'), (1, 's'), (1, 'y'), (1, 'w'),
  (2, 'i'), (2, 'u'), (2, 'ü'), (2, 'ei'), (2, 'ui'), (2, 'ao'), (2, 'ou'), (2, 'iu'), (2, 'ie'), (2, 'üe'),
  (2, 'er'), (2, 'an'), (2, 'en'), (2, 'in'), (2, 'un'), (2, 'ün'), (2, 'ang'), (2, 'eng'), (2, 'ing'),
  (2, 'ong'),
  (3, 'ri'), (3, 'zi'), (3, 'ci'), (3, 'si'), (3, 'yi'), (3, 'wu'), (3, 'yu'), (3, 'ye'), (3, 'yue'),
  (3, 'yuan'), (3, 'yin'), (3, 'yun'), (3, 'ying');

INSERT INTO shengzi_sum (shengzi, duyin, jieshi, jinyizi, fanyizi, bianyongzi, tongyinzi, bihua, bushou, jiegou, jifa,
    shuxietishi, zuci, zaoju) VALUES
  ('爸', 'bà', '父亲。', '', '', '把', '罢', '8', '父', '上下结构', '', '', '', '爸爸在看书。'),
  ('鸟', 'niǎo', '会飞的动物。', '', '', '乌', '', '5', '鸟', '独体字', '', '', '小鸟,鸟窝', '小鸟在树上唱歌。'),
  ('鱼', 'yú', '生活在水中的动物。', '', '', '', '渔', '8', '鱼', '独体字', '', '', '金鱼,鱼儿', '');

INSERT INTO shengci_sum (shengci, zaoju) VALUES
  ('爸爸', '爸爸下班回家了。'), ('干爸', '干爸送我一本书。'), ('老爸', '老爸做的饭真香。'), ('阿爸', '');

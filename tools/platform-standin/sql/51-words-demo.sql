-- Words of the lexicon that stand in the demo lessons' texts, for the word pages' lexicon
-- word choice (a lesson's words are the lexicon's words found in its text).
USE resource_auto;

INSERT INTO shengci_sum (shengci, zaoju) VALUES
  ('弯弯', '弯弯的小路通向村子。'), ('月儿', '月儿挂在天上。'), ('两头', '小船两头尖尖的。'),
  ('看见', '我看见一只小鸟。'), ('闪闪', '星星一闪一闪的。'), ('星星', ''), ('蓝蓝', '蓝蓝的大海。'),
  ('池塘', '池塘里有荷花。'), ('蝌蚪', ''), ('脑袋', '小狗摇着脑袋。'), ('尾巴', '小猫的尾巴长长的。'),
  ('快活', '鱼儿快活地游着。');

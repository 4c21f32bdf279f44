#!/usr/bin/python3
"""Makes the page data files of a course for the data reader benchmark.

Usage: make_pagedata.py OUT_DIR [COUNT]   (COUNT pages, 1000 by default)

Writes OUT_DIR/pageNNNN/js/json.js in the layouts the page editors write: exercise pages
(lx_Data), new-character cards (szData), text appreciation pages (szData with szTxt) and
fill-one-fill pages (lx_Data with fill_txt). One line each, texts unescaped between quotes,
sizes as a filled-in page of a primary-school lesson has them. Beside each, js/json.json
holds the same values as strict JSON (for the anchor that reads them with Python's json).
Always the same files for the same arguments.
"""
import json
import os
import random
import sys

rnd = random.Random(16)
HAN = ('天地人你我他山水火木土日月星云雨风花草树鸟鱼虫春夏秋冬东南西北上下左右大小多少'
       '高低长短来去出入开关红黄蓝绿白黑学校老师同学读书写字唱歌画画朋友家园')
PINYIN = ['tiān', 'dì', 'rén', 'nǐ', 'wǒ', 'tā', 'shān', 'shuǐ', 'huǒ', 'mù', 'tǔ', 'rì', 'yuè']
GRADES = ['一年级', '二年级', '三年级']
LEVELS = ['容易', '中等', '较难']


def text(lo, hi):
    return ''.join(rnd.choice(HAN) for _ in range(rnd.randint(lo, hi)))


def q(s):
    return '"' + s + '"'


def quoted_list(items):
    return ','.join(q(s) for s in items)


def class_array(key, count):
    names = {'grade': GRADES, 'keWen': ['第%d课' % i for i in range(1, 20)], 'nanDu': LEVELS,
             'kaoDian': ['识字', '组词', '造句', '阅读']}[key]
    items = ','.join('{name:%s,index:0}' % q(rnd.choice(names)) for _ in range(count))
    return '"%s":[%s],' % (key, items)


def classes(count):
    return ''.join(class_array(k, count) for k in ('grade', 'keWen', 'nanDu', 'kaoDian'))


def exercise():
    n = [rnd.randint(1, 6) for _ in range(5)]
    judge = ('judge:{"title:":"判断题",' + classes(n[0]) + '"result":['
             + quoted_list(rnd.choice(['正确', '错误']) for _ in range(n[0])) + '],"content":['
             + quoted_list(text(10, 30) for _ in range(n[0])) + ']},')

    def choice_content(count):
        return ','.join('{qus:%s,ans:[%s]}' % (q(text(8, 20) + "（<span class='key_a'></span>）" + text(2, 8)),
                                               quoted_list(text(2, 6) for _ in range(4)))
                        for _ in range(count))
    sel = ('sel:{"type":2,"title":"单选题",' + classes(n[1]) + '"result":['
           + quoted_list(rnd.choice('ABCD') for _ in range(n[1])) + '],"content":[' + choice_content(n[1]) + ']},')
    more = ('moreSel:{"title":"多选题",' + classes(n[2]) + '"result":['
            + quoted_list(''.join(sorted(rnd.sample('ABCD', 2))) for _ in range(n[2])) + '],"content":['
            + choice_content(n[2]) + ']},')
    fill = ('fill:{"type":3,"title":"填空题",' + classes(n[3]) + '"result":['
            + quoted_list(text(1, 3) for _ in range(n[3])) + '],"content":['
            + quoted_list(text(6, 16) + "（<input type='text' class='input_auto'>）" + text(2, 8)
                          for _ in range(n[3])) + ']},')
    entries = ''.join("{'caption':%s,'grade':[{name:%s,index:0}],'keWen':[{name:%s,index:0}],"
                      "'nanDu':[{name:%s,index:0}],'kaoDian':[{name:%s,index:0}],'answer':[%s],'content':[%s]},"
                      % (q(text(4, 10)), q(rnd.choice(GRADES)), q('第%d课' % rnd.randint(1, 20)),
                         q(rnd.choice(LEVELS)), q('阅读'), quoted_list(text(1, 2) for _ in range(4)),
                         quoted_list(text(4, 12) + '(<ul></ul>)' + text(2, 6) for _ in range(3)))
                      for _ in range(n[4]))
    sel_fill = ('sel_fill:{"title":"选择填空题","fill_txt":[' + entries + '],"result":['
                + quoted_list('、'.join(text(1, 2) for _ in range(3)) for _ in range(n[4])) + '],}')
    return 'lx_Data={' + judge + sel + more + fill + sel_fill + '}'


def new_characters():
    records = []
    for _ in range(rnd.randint(3, 8)):
        c = rnd.choice(HAN)
        py = rnd.choice(PINYIN)
        words = ','.join('[%s,%s]' % (q("<span class='main-color'><span class='zc-py'>%s<i>%s</i></span>%s</span>"
                                        % (c, py, text(1, 2))), q('media/zc%d.mp3' % rnd.randint(1, 99)))
                         for _ in range(3))
        alike = rnd.choice(['""', '{%s:[%s]}' % (q(rnd.choice(HAN)), quoted_list(text(2, 3) for _ in range(3)))])
        records.append(
            '{font:[%s,%s,%s],videoSrc:%s,fontFx:[%s],bs:%s,sy:[%s,%s],sz_bg:%s,jf:[[%s,%s]],zc:[%s],'
            'zj:[%s,%s],by:%s,sxts:[%s,%s]}'
            % (q(c), q(py), q('media/%s.mp3' % py), q('media/%s.mp4' % py),
               quoted_list(['音序:' + py[0].upper(), '部首:' + rnd.choice(HAN), '结构:左右结构',
                            '近义词:' + text(1, 2), '反义词:' + text(1, 2), '笔画数:%d' % rnd.randint(2, 15)]),
               q('bishun_%s.gif' % py), q(text(10, 30)), q('media/sy.mp3'), q('bg%d.png' % rnd.randint(1, 9)),
               q(text(8, 20)), q('jf.png'), words, q(text(8, 20)), q('media/zj.mp3'), alike,
               q(text(6, 14)), q('media/sx.mp3')))
    return 'szData ={data_arr:[' + ','.join(records) + ']}'


def appreciation():
    paragraphs = []
    for i in range(rnd.randint(5, 14)):
        notes = ','.join('{name:%s,title:%s,iconArr:[%s],img:%s,hideTxt:[%s],img1:%s}'
                         % (q(str(k + 1)), q(text(2, 4)), quoted_list(text(4, 10) for _ in range(2)),
                            q('icon%d.png' % k), quoted_list([text(6, 20)]), q(''))
                         for k in range(rnd.randint(0, 3)))
        paragraphs.append('{content:%s,iconTxt:[%s],},' % (q(text(40, 160) if i > 2 else text(4, 12)), notes))
    marks = ','.join('{%s:%s,textArr:[%s],img:%s,hideTxt:[%s],img1:%s}'
                     % ('line_index', q(str(rnd.randint(3, 12))), quoted_list(text(6, 20) for _ in range(2)),
                        q(''), q(''), q('')) for _ in range(rnd.randint(1, 4)))
    reds = ','.join('{%s:%s,textArr:[%s],img:%s,hideTxt:[%s],img1:%s}'
                    % ('red_index', q(str(rnd.randint(3, 12))), quoted_list([text(2, 4)]), q(''), q(text(6, 16)),
                       q('')) for _ in range(rnd.randint(1, 4)))
    return ('szData = {szTxt: [' + ''.join(paragraphs) + '],underLineTxt: {title:\'品句\',lineArr:[' + marks
            + ']},redTxt: {title:\'品词\',redArr:[' + reds + ']},footer:' + q(text(4, 10)) + '};')


def fill_one_fill():
    cards = []
    results = []
    for i in range(rnd.randint(3, 10)):
        answers = [rnd.choice(HAN) for _ in range(2)]
        cards.append("{'answer':[%s],'content':[%s]}," % (quoted_list(answers + [rnd.choice(HAN)]),
                                                          ','.join("'%s<ul></ul>'" % text(1, 2) for _ in range(2))))
        results.append(q('%d：%s' % (i + 1, '、'.join(answers))))
    return 'lx_Data = {fill_txt: [' + ''.join(cards) + '],result:[' + ','.join(results) + ']}'


def to_json(js):
    """The strict JSON text of a generated data file: the "name =" prefix and ";" dropped, bare
    and single-quoted keys and strings double-quoted, trailing commas dropped. Knows only what
    the makers above write (no escapes, no comments)."""
    i = js.index('=') + 1
    out = []
    n = len(js)
    while i < n:
        c = js[i]
        if c == '"' or c == "'":
            end = js.index(c, i + 1)
            out.append(json.dumps(js[i + 1:end], ensure_ascii=False))
            i = end + 1
        elif c.isalpha() or c == '_':
            end = i
            while end < n and (js[end].isalnum() or js[end] == '_'):
                end += 1
            word = js[i:end]
            out.append(word if word in ('true', 'false', 'null') else json.dumps(word))
            i = end
        elif c == ',':
            j = i + 1
            while j < n and js[j] in ' \n':
                j += 1
            if j < n and js[j] not in ']}':
                out.append(',')
            i += 1
        elif c in ' ;\n':
            i += 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    makers = [exercise] * 8 + [new_characters] * 5 + [appreciation] * 4 + [fill_one_fill] * 3
    total = 0
    for i in range(count):
        folder = os.path.join(out, 'page%04d' % i, 'js')
        os.makedirs(folder, exist_ok=True)
        data = makers[i % len(makers)]().encode('utf-8')
        total += len(data)
        with open(os.path.join(folder, 'json.js'), 'wb') as f:
            f.write(data)
        with open(os.path.join(folder, 'json.json'), 'wb') as f:
            f.write(to_json(data.decode('utf-8')).encode('utf-8'))
    print('%d page data files, %d bytes, %.1f KB on average' % (count, total, total / count / 1024))


if __name__ == '__main__':
    main()

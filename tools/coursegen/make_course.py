#!/usr/bin/python3
"""Writes a complete course project folder of N pages that the editor opens.

Usage: make_course.py PROJECT_FOLDER PAGES [--mobile] [--name NAME] [--page KEY[:ITEMS]]...

The folder gets vemoyw/js/json.js (course tree file), vemoyw/frame/js/json.js (frame file),
vemoyw/minFrame/js/json.js (minFrame file), vemoyw/images/bg.png, the template's style sheet
vemoyw/html/font_src/page.css and one page folder per page
under vemoyw/html/<lesson id>/<column id>/ with its entry page and js/json.js. The entry page is
the course template's own page of the kind (resources/templates), so the page shows its data in
a browser as a page the editor makes does. The navigation files are written in the editor's own
form, so loading and saving them gives the same bytes.
Layout: 5 pages a column, 2 columns a lesson, 5 lessons a unit (1,000 pages: 20 units,
100 lessons, 200 columns).
--page puts one more page of the kind KEY (a word page, a word list or the pinyin words page,
see EXTRA_PAGES) at the end of the first lesson's last column (the one the editor opens the
lesson with), its data file holding ITEMS generated items
(words, word groups, characters or sub-pages; default none), in the form the editor writes.
"""
import argparse
import os
import shutil

import make_templates

PAGES_PER_COLUMN = 5
COLUMNS_PER_LESSON = 2
LESSONS_PER_UNIT = 5

# One row per page kind: page key -> (folder word, sub-folder, data variable, entry page).
PAGE_KINDS = {
    'tupian1': ('imgslide', '/imgslide/', 'slide_data', 'index.html'),
    'shengzi': ('sz{id}keWen', '/shiZi/szTab1/', 'szData', 'dialog.html'),
    'lianxi': ('lianxi', '/lianxi/', 'lx_Data', 'index.html'),
    'tianyitian': ('fill', '/fill/', 'lx_Data', 'index.html'),
    'lianyilian': ('line', '/line/', 'lineData', 'index.html'),
    'wenzhang': ('spoken', '/kewen/', 'spokeData', 'index.html'),
    'ydMubiao': ('ydMubiao', '/ydMubiao/', 'frameHrefContent', 'index.html'),
    'ydTingxie': ('ydTingxie', '/ydTingxie/', 'txData', 'index.html'),
    'ydSpoken': ('ydSpoken', '/ydSpoken/', 'spokeData', 'index.html'),
    'ydPinyinKa': ('ydPinyinKa', '/ydPinyinKa/', 'pyJson', 'index.html'),
    'ydShizibiao': ('ydShizibiao', '/ydShizibiao/', 'szData', 'index.html'),
    'zici1': ('fight', '/fight/fight1/', 'findData', 'index.html'),
    'zici2': ('find', '/find/find1/', 'findData', 'index.html'),
    'zici3': ('spot', '/spot/', 'findData', 'index.html'),
    'zici4': ('words', '/words/', 'findData', 'index.html'),
    'shuxie': ('write', '/write/bihua/', 'wData', 'index.html'),
    'tingxie': ('tingxie', '/tingxie/', 'txData', 'index.html'),
    'ceyan': ('test', '/test/', 'txData', 'index.html'),
    'ydCiyubiao': ('ydCiyubiao', '/ydCiyubiao/', 'cyJson', 'index.html'),
    'ydRendu': ('ydRendu', '/ydRendu/', 'txData', 'index.html'),
    'ydPinYinZiCi': ('ydPinYinZiCi', '/ydPinYinZiCi/', 'pyziciJson', 'index.html'),
}
# The kinds a course's pages take in turn, and the kinds --page adds.
PC_PAGES = ['tupian1', 'shengzi', 'lianxi', 'tianyitian', 'lianyilian', 'wenzhang']
MOBILE_PAGES = ['ydMubiao', 'ydTingxie', 'ydSpoken', 'ydPinyinKa', 'ydShizibiao']
EXTRA_PAGES = ['zici1', 'zici2', 'zici3', 'zici4', 'shuxie', 'tingxie', 'ceyan', 'ydCiyubiao', 'ydTingxie',
               'ydRendu', 'ydPinYinZiCi']
# Items on each page of a course's own pages.
PAGE_ITEMS = 3
HAN = ('天地人你我他山水火木土日月星云雨风花草树鸟鱼虫春夏秋冬东南西北上下左右大小多少'
       '高低长短来去出入开关红黄蓝绿白黑学校老师同学读书写字唱歌画画朋友家园')
PINYIN = ['tiān', 'dì', 'rén', 'nǐ', 'wǒ', 'tā', 'shān', 'shuǐ', 'huǒ', 'mù', 'tǔ', 'rì']
COLUMN_NAMES = ['课前预习', '课堂练习']
# A 1 x 1 white PNG.
BG_PNG = bytes.fromhex(
    '89504e470d0a1a0a0000000d49484452000000010000000108020000009077'
    '53de0000000c49444154789c63f8ffff3f0005fe02fe0def46b80000000049454e44ae426082')


def word(i):
    return HAN[i % len(HAN)] + HAN[(i * 7 + 3) % len(HAN)]


def char(i):
    # Distinct characters: sub-pages and cards are told apart by them.
    return chr(0x4e00 + i)


def marked(c, i):
    """A character with its pinyin, as the word pages mark it."""
    return "<span class='zc-py'>%s<i>%s</i></span>" % (c, PINYIN[i % len(PINYIN)])


# The fixed part of a pinyin card page: the letter table the page shows around its cards.
PINYIN_CARD_TABLE = (
    "pyJson={itemList:[{itemContent:['a','o','e']},{itemContent:['i','u','ü','y','w']},"
    "{itemContent:['b','p','m','f']},{itemContent:['d','t','n','l']},{itemContent:['g','k','h']},"
    "{itemContent:['j','q','x']},{itemContent:['z','c','s']},{itemContent:['zh','ch','sh','r']},"
    "{itemContent:['ai','ei','ui']},{itemContent:['ao','ou','iu']},{itemContent:['ie','üe','er']},"
    "{itemContent:['an','en','in','un','ün']},{itemContent:['ang','eng','ing','ong']},"
    "{itemContent:['zhi','chi','shi','ri']},{itemContent:['zi','ci','si']},{itemContent:['yi','wu','yu']},"
    "{itemContent:['ye','yue','yuan']},{itemContent:['yin','yun','ying']},],"
    "content:[{img:'images/sm.png',smContent:['b','p','m','f','d','t','n','l','g','k','h','j','q','x','zh','ch',"
    "'sh','r','z','c','s','y','w']},{img:'images/ym.png',smContent:['a','o','e','i','u','ü','ai','ei','ui','ao',"
    "'ou','iu','ie','üe','er','an','en','in','un','ün','ang','eng','ing','ong']},{img:'images/ztrd.png',"
    "smContent:['zhi','chi','shi','ri','zi','ci','si','yi','wu','yu','ye','yue','yuan','yin','yun','ying']}],")
# Pinyin cards: (initial, a word that begins with it).
PINYIN_CARDS = [('b', '爸爸'), ('m', '妈妈'), ('d', '大米'), ('t', '土地'), ('h', '花朵'), ('sh', '山水')]


# What a course's own pages are about: characters of a first lesson, a word with each, and the
# lines of a short poem.
LESSON_CHARS = [('天', 'tiān', '天空'), ('地', 'dì', '大地'), ('人', 'rén', '人们'), ('你', 'nǐ', '你们'),
                ('我', 'wǒ', '我们'), ('他', 'tā', '他们'), ('山', 'shān', '高山'), ('水', 'shuǐ', '河水'),
                ('火', 'huǒ', '火车'), ('木', 'mù', '树木'), ('土', 'tǔ', '泥土'), ('日', 'rì', '日出')]
POEM = ('一去二三里', '烟村四五家', '亭台六七座', '八九十枝花')


def own_page_data(key, n, first):
    """The data file of one of a course's own pages (n items from the first'th character on), as
    the page's editor writes it: a little of what a teacher puts on such a page."""
    chars = [LESSON_CHARS[(first + i) % len(LESSON_CHARS)] for i in range(n)]
    if key == 'tupian1':
        cards = ''.join('{title:"看图识字",img:"",name:"%s"},' % w for _, _, w in chars)
        return 'slide_data = {slideArr: [%s],}' % cards
    if key == 'shengzi':
        cards = ','.join(
            '{font:["%s","%s",""],videoSrc:"",fontFx:[],bs:"",sy:["",""],sz_bg:"",jf:[["",""]],'
            'zc:[["<span class=\'main-color\'>%s</span>",""]],zj:["",""],by:"",sxts:["",""]}' % c for c in chars)
        return 'szData ={data_arr:[%s]}' % cards
    if key == 'lianxi':
        (c1, py1, _), (c2, py2, _) = chars[0], chars[1 % n]
        others = ''.join(',"%s"' % py for _, py, _ in chars if py != py2)
        # A question's grade, lesson, difficulty and point, one each.
        sort = ('"grade":[{name:"一年级",index:0}],"keWen":[{name:"天地人",index:0}],'
                '"nanDu":[{name:"简单",index:0}],"kaoDian":[{name:"字音",index:0}]')
        return ('lx_Data={judge:{"title:":"判断题",%s,"result":["正确"],"content":["“%s”字读作%s。"]},'
                'sel:{"type":1,"title":"单选题",%s,"result":["A"],'
                '"content":[{qus:"“%s”的读音是（<span class=\'key_a\'></span>）",ans:["%s"%s]}]},'
                'moreSel:{"title":"多选题","grade":[],"keWen":[],"nanDu":[],"kaoDian":[],"result":[],'
                '"content":[]},fill:{"type":1,"title":"填空题","grade":[],"keWen":[],"nanDu":[],"kaoDian":[],'
                '"result":[],"content":[]},sel_fill:{"title":"选择填空题","fill_txt":[],"result":[],}}') % (
                    sort, c1, py1, sort, c2, py2, others)
    if key == 'tianyitian':
        # Cards of two words each, a character of each word left to fill in.
        pairs = [[LESSON_CHARS[(first + i + j) % len(LESSON_CHARS)] for j in (0, 1)] for i in range(0, n, 2)]
        cards = ''.join("{'answer':[%s],'content':[%s]}," % (
            ','.join('"%s"' % c for c, _, _ in pair), ','.join("'%s'" % w.replace(c, '<ul></ul>') for c, _, w in pair))
            for pair in pairs)
        return 'lx_Data = {fill_txt: [%s],result:[%s]}' % (cards, ','.join(
            '"%d：%s"' % (i + 1, '、'.join(c for c, _, _ in pair)) for i, pair in enumerate(pairs)))
    if key == 'lianyilian':
        return 'lineData = {sort:"1",lineTxt:{two:{left:[%s],right:[%s],},thr:[]},bc:"",result:[%s]}' % (
            ','.join('"%s"' % c for c, _, _ in chars), ','.join('"%s"' % py for _, py, _ in chars),
            ','.join('"%d、%s－%s"' % (i + 1, c, py) for i, (c, py, _) in enumerate(chars)))
    if key in ('wenzhang', 'ydSpoken'):
        lines = ''.join('{img:"",content:"%s%s",iconTxt:[]},' % (line, '。' if i % 2 else '，')
                        for i, line in enumerate(POEM))
        return ('spokeData = {h1:{align:"center",content:"一去二三里",iconTxt:[]},h2:{align:"center",content:"",'
                'iconTxt:[]},h3:{align:"center",content:"宋 邵雍",iconTxt:[]}, spokeTxt: [%s],bg:"",footer:""}' % lines)
    if key == 'ydMubiao':
        return ('frameHrefContent = {zs:[""],qgtd: [""],zd: [""],nd: [""],gc: [""],qgzt: [""],jxmb: [""],'
                "qt: ['认识“%s”%d个生字','正确、流利地朗读课文'],}" % ('、'.join(c for c, _, _ in chars), n))
    if key == 'ydTingxie':
        return 'txData={times:2,video:"",bg:"",songs:[%s],contents:[%s]};' % (
            ','.join('""' for _ in chars), ','.join('"%s"' % w for _, _, w in chars))
    if key == 'ydPinyinKa':
        cards = ''.join("{symbols:'%s',img:'images/',txt:'%s',songs:''}," % PINYIN_CARDS[(first + i) % len(PINYIN_CARDS)]
                        for i in range(n))
        return PINYIN_CARD_TABLE + 'itemTxt:[%s]}' % cards
    if key == 'ydShizibiao':
        rows = ''.join('{order:"%d",url:"",name:"打开链接",word:"<span class=\'zc-py\'>%s<i>%s</i></span>"},' % (
            i + 1, c, py) for i, (c, py, _) in enumerate(chars))
        return 'szData = {content:[{title:"会认的字",txt:[%s]},]}' % rows
    return page_data(key, n)


def page_data(key, n):
    """The data file of a page of the kind with n items, as the editor writes it."""
    if key == 'zici1':
        words = ''.join('{img:"",font:"%s%s",vol:""},' % (marked(HAN[i % len(HAN)], i), HAN[(i + 5) % len(HAN)])
                        for i in range(n))
        return 'findData = {words: [%s],modal: {title:"补充内容",txt:[],img:""},bg:""}' % words
    if key == 'zici2':
        groups = ''.join('{main:"%s%s",wArr:["%s","%s",],vol:"",},' % (
            marked(HAN[i % len(HAN)], i), HAN[(i + 5) % len(HAN)], word(i + 1), word(i + 2)) for i in range(n))
        return 'findData = {words: [%s],modal:{title:"补充内容",txt:[],img:""},bg:""}' % groups
    if key == 'zici3':
        # Groups of ten words.
        groups = []
        for g in range(0, n, 10):
            groups.append('[%s],' % ''.join('{font:"%s",vol:""},' % word(i) for i in range(g, min(n, g + 10))))
        return 'findData = {column:1,words:[%s],modal:"",}' % ''.join(groups)
    if key == 'zici4':
        lines = ''.join('{font:"%s%s",vol:""},' % (marked(HAN[i], i), HAN[i + 1]) for i in range(4))
        fonts = ''.join('{font:"<a href=\'javascript:;\' class=\'zc-py sz_idx \'>%s</a>",py:"%s"},' % (
            char(i), PINYIN[i % len(PINYIN)]) for i in range(n))
        return 'findData = {words:[%s],bg:"",fonts:[%s]}' % (lines, fonts)
    if key == 'shuxie':
        rows = ''.join('{font:"%s",modal:{title:"指导内容",txt:["先横","后竖"],img:""},vol:""},' % char(i)
                       for i in range(n))
        return 'wData={words:[%s]}' % rows
    if key in ('tingxie', 'ydTingxie'):
        return 'txData={times:2,video:"",bg:"",songs:[%s],contents:[%s]};' % (
            ','.join('""' for _ in range(n)), ','.join('"%s"' % word(i) for i in range(n)))
    if key in ('ceyan', 'ydRendu'):
        return 'txData={tx_bg:"",contents:[%s],bg:""};' % ','.join('"%s"' % word(i) for i in range(n))
    if key == 'ydCiyubiao':
        groups = ''.join('{num:"%d",content:[%s]},' % (g // 10 + 1, ','.join(
            '"%s"' % word(i) for i in range(g, min(n, g + 10)))) for g in range(0, n, 10))
        return 'cyJson = {cyContent:[%s]}' % groups
    if key == 'ydPinYinZiCi':
        items = ''.join(
            '{start:"1",biaozhi:"%d",content:[{pinyin:"",imgOrfont:"",txtmp3:"",sentenceMp3:"",txt:"%s,%s"},'
            '{pinyin:"%s",imgOrfont:"%s",txtmp3:"",sentenceMp3:"",txt:"%s"}]},' % (
                5000001 + i, char(i) + HAN[i % len(HAN)], HAN[(i + 3) % len(HAN)] + char(i),
                PINYIN[i % len(PINYIN)], char(i), '%s来了。' % word(i)) for i in range(n))
        return 'pyziciJson={item:[%s]}' % items
    raise ValueError('no data for the page kind %s' % key)


def template_page(key, mobile, templates):
    """The folder of the page template of the kind in the course template (sorla for PC courses,
    ydsorla for mobile ones; a kind only the other one has comes from there) and its entry page."""
    variants = [('ydsorla', make_templates.MOBILE_PAGES), ('sorla', make_templates.PC_PAGES)]
    for name, rows in (variants if mobile else variants[::-1]):
        for row_key, _word, sub, entry, _variable, _title in rows:
            if row_key == key:
                folder = os.path.join(templates, name, 'vemoyw', 'html', '1', 'page', 'flie', *sub.strip('/').split('/'))
                return folder, entry, len(sub.strip('/').split('/'))
    raise ValueError('no page template for the kind %s' % key)


def copy_template_page(key, mobile, templates, folder, depth):
    """Fills a page folder, depth folders below the course's "html" folder, with the files of its
    kind's page template. The template's link to the course's style sheet counts the folders of
    a page made from it; a page in a folder of another depth gets the link set for its own."""
    source, entry, template_sub_depth = template_page(key, mobile, templates)
    if not os.path.isfile(os.path.join(source, entry)):
        raise RuntimeError('page template missing: %s' % os.path.join(source, entry))
    template_depth = template_sub_depth + 3   # sub-path, folder part 1, column, lesson
    for root, dirs, names in os.walk(source):
        dirs.sort()
        for name in sorted(names):
            rel = os.path.relpath(os.path.join(root, name), source)
            target = os.path.join(folder, rel)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if rel == entry and depth != template_depth:
                with open(os.path.join(root, name), encoding='utf-8', newline='') as f:
                    text = f.read()
                write(target, text.replace('../' * template_depth + 'font_src/', '../' * depth + 'font_src/'))
            else:
                shutil.copyfile(os.path.join(root, name), target)
    return entry


def extra_page(option):
    key, _, n = option.partition(':')
    if key not in EXTRA_PAGES:
        raise argparse.ArgumentTypeError('no such page kind: %s (one of %s)' % (key, ', '.join(EXTRA_PAGES)))
    return key, int(n or 0)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8', newline='') as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('project')
    parser.add_argument('pages', type=int)
    parser.add_argument('--mobile', action='store_true')
    parser.add_argument('--templates', default=make_templates.DEFAULT_OUT,
                        help='the folder of the course templates sorla and ydsorla (default: %(default)s)')
    parser.add_argument('--name', default='生成的课程')
    parser.add_argument('--page', action='append', default=[], type=extra_page, metavar='KEY[:ITEMS]',
                        help="one more page of the kind in the first lesson's last column, with ITEMS items")
    args = parser.parse_args()

    kinds = MOBILE_PAGES if args.mobile else PC_PAGES
    pages_per_lesson = PAGES_PER_COLUMN * COLUMNS_PER_LESSON
    lesson_count = max(1, -(-args.pages // pages_per_lesson))
    vemoyw = os.path.join(args.project, 'vemoyw')
    if os.path.exists(vemoyw):
        shutil.rmtree(vemoyw)

    def add_page(lesson_id, column_id, page_id, key, data, text):
        word, sub, var, entry = PAGE_KINDS[key]
        part1 = word.format(id=page_id) if '{id}' in word else '%s%d' % (word, page_id)
        sub_parts = sub.strip('/').split('/')
        folder = os.path.join(vemoyw, 'html', str(lesson_id), str(column_id), part1, *sub_parts)
        template_entry = copy_template_page(key, args.mobile, args.templates, folder, len(sub_parts) + 3)
        if template_entry != entry:
            raise RuntimeError('the page kind %s has the entry page %s, its template %s' % (key, entry, template_entry))
        write(os.path.join(folder, 'js', 'json.js'), data)
        return key, part1, sub, var, entry, text

    units = []          # (title, [(lesson title, lesson id)])
    lessons = []        # (lesson id, [(column name, column id, picture, [pages])])
    page_no = 0
    for l in range(lesson_count):
        lesson_id = 1000001 + l
        if l % LESSONS_PER_UNIT == 0:
            units.append(('第%d单元' % (len(units) + 1), []))
        units[-1][1].append(('第%d课' % (l + 1), lesson_id))
        columns = []
        for c in range(COLUMNS_PER_LESSON):
            column_id = 2000001 + l * COLUMNS_PER_LESSON + c
            pages = []
            for p in range(PAGES_PER_COLUMN):
                if page_no >= args.pages:
                    break
                page_no += 1
                page_id = 3000000 + page_no
                key = kinds[page_no % len(kinds)]
                pages.append(add_page(lesson_id, column_id, page_id, key, own_page_data(key, PAGE_ITEMS, page_no),
                                      '页面%d' % page_no))
            if l == 0 and c == COLUMNS_PER_LESSON - 1:
                # Numbered after the regular pages, which keep their numbers and folders.
                for k, (key, n) in enumerate(args.page):
                    number = args.pages + k + 1
                    pages.append(add_page(lesson_id, column_id, 3000000 + number, key, page_data(key, n),
                                          '页面%d' % number))
            columns.append((COLUMN_NAMES[c % len(COLUMN_NAMES)], column_id, 'lanmu%d' % (c + 1), pages))
        lessons.append((lesson_id, columns))

    tree = ['mlData = {option:"%s",bg:"bg.png",aboutUs:"",xx_data:[' % args.name]
    for title, unit_lessons in units:
        tree.append("{title:'%s',content:[%s]}," % (
            title, ','.join("'%s/%d'" % (t, i) for t, i in unit_lessons)))
    tree.append('],fd_data:[],}')
    write(os.path.join(vemoyw, 'js', 'json.js'), ''.join(tree))

    frame = ['frameHref={bg:"bg.png",href:[']
    for lesson_id, columns in lessons:
        if args.mobile:
            items = ','.join('{img:"images/%s.png",txt:"%s/%d"}' % (img, name, cid) for name, cid, img, _ in columns)
        else:
            items = ','.join('"%s/%d"' % (name, cid) for name, cid, _, _ in columns)
        frame.append('{time:"%d",item:[%s]},' % (lesson_id, items))
    frame.append(']}')
    write(os.path.join(vemoyw, 'frame', 'js', 'json.js'), ''.join(frame))

    min_frame = ['frameHref={bg:"bg.png",href:[']
    for lesson_id, columns in lessons:
        for _, column_id, _, pages in columns:
            min_frame.append('{time:"%d",item:[' % column_id)
            for key, part1, sub, _, entry, text in pages:
                min_frame.append('{url:"../html/%d/%d/%s%s%s",txt:"%s"},' % (lesson_id, column_id, part1, sub,
                                                                         entry, text))
            min_frame.append(']},')
    min_frame.append(']}')
    write(os.path.join(vemoyw, 'minFrame', 'js', 'json.js'), ''.join(min_frame))

    # The style sheet the pages link to, as a new course takes it from its template.
    variant = 'ydsorla' if args.mobile else 'sorla'
    shutil.copytree(os.path.join(args.templates, variant, 'vemoyw', 'html', 'font_src'),
                    os.path.join(vemoyw, 'html', 'font_src'))
    os.makedirs(os.path.join(vemoyw, 'images'), exist_ok=True)
    with open(os.path.join(vemoyw, 'images', 'bg.png'), 'wb') as f:
        f.write(BG_PNG)
    print('%s: %d pages, %d lessons in %d units, %d columns (%s)' % (
        args.project, page_no + len(args.page), len(lessons), len(units), len(lessons) * COLUMNS_PER_LESSON,
        'mobile' if args.mobile else 'PC'))


if __name__ == '__main__':
    main()

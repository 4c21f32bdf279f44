#!/usr/bin/python3
"""Writes a complete course project folder of N pages that the editor opens.

Usage: make_course.py PROJECT_FOLDER PAGES [--mobile] [--name NAME]

The folder gets vemoyw/js/json.js (course tree file), vemoyw/frame/js/json.js (frame file),
vemoyw/minFrame/js/json.js (minFrame file), vemoyw/images/bg.png and one page folder per page
under vemoyw/html/<lesson id>/<column id>/ with its entry page and js/json.js. The navigation
files are written in the editor's own form, so loading and saving them gives the same bytes.
Layout: 5 pages a column, 2 columns a lesson, 5 lessons a unit (1,000 pages: 20 units,
100 lessons, 200 columns).
"""
import argparse
import os
import shutil

PAGES_PER_COLUMN = 5
COLUMNS_PER_LESSON = 2
LESSONS_PER_UNIT = 5

# (page key, folder word, sub-folder, data variable, entry page)
PC_PAGES = [
    ('tupian1', 'imgslide', '/imgslide/', 'slide_data', 'index.html'),
    ('shengzi', 'sz{id}keWen', '/shiZi/szTab1/', 'szData', 'dialog.html'),
    ('lianxi', 'lianxi', '/lianxi/', 'lx_Data', 'index.html'),
    ('tianyitian', 'fill', '/fill/', 'lx_Data', 'index.html'),
    ('lianyilian', 'line', '/line/', 'lineData', 'index.html'),
    ('wenzhang', 'spoken', '/kewen/', 'spokeData', 'index.html'),
]
MOBILE_PAGES = [
    ('ydMubiao', 'ydMubiao', '/ydMubiao/', 'frameHrefContent', 'index.html'),
    ('ydTingxie', 'ydTingxie', '/ydTingxie/', 'txData', 'index.html'),
    ('ydSpoken', 'ydSpoken', '/ydSpoken/', 'spokeData', 'index.html'),
    ('ydPinyinKa', 'ydPinyinKa', '/ydPinyinKa/', 'pyJson', 'index.html'),
    ('ydShizibiao', 'ydShizibiao', '/ydShizibiao/', 'szData', 'index.html'),
]
COLUMN_NAMES = ['课前预习', '课堂练习']
# A 1 x 1 white PNG.
BG_PNG = bytes.fromhex(
    '89504e470d0a1a0a0000000d49484452000000010000000108020000009077'
    '53de0000000c49444154789c63f8ffff3f0005fe02fe0def46b80000000049454e44ae426082')


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8', newline='') as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('project')
    parser.add_argument('pages', type=int)
    parser.add_argument('--mobile', action='store_true')
    parser.add_argument('--name', default='生成的课程')
    args = parser.parse_args()

    kinds = MOBILE_PAGES if args.mobile else PC_PAGES
    pages_per_lesson = PAGES_PER_COLUMN * COLUMNS_PER_LESSON
    lesson_count = max(1, -(-args.pages // pages_per_lesson))
    vemoyw = os.path.join(args.project, 'vemoyw')
    if os.path.exists(vemoyw):
        shutil.rmtree(vemoyw)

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
                key, word, sub, var, entry = kinds[page_no % len(kinds)]
                part1 = word.format(id=page_id) if '{id}' in word else '%s%d' % (word, page_id)
                pages.append((key, part1, sub, var, entry, '页面%d' % page_no))
                folder = os.path.join(vemoyw, 'html', str(lesson_id), str(column_id), part1, *sub.strip('/').split('/'))
                write(os.path.join(folder, entry), '<!DOCTYPE html><html><head><meta charset="utf-8">'
                      '<script src="js/json.js"></script></head><body></body></html>')
                write(os.path.join(folder, 'js', 'json.js'),
                      '%s = {title:"页面%d",content:[]}' % (var, page_no))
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

    os.makedirs(os.path.join(vemoyw, 'images'), exist_ok=True)
    with open(os.path.join(vemoyw, 'images', 'bg.png'), 'wb') as f:
        f.write(BG_PNG)
    print('%s: %d pages, %d lessons in %d units, %d columns (%s)' % (
        args.project, page_no, len(lessons), len(units), len(lessons) * COLUMNS_PER_LESSON,
        'mobile' if args.mobile else 'PC'))


if __name__ == '__main__':
    main()

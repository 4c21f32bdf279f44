#!/usr/bin/python3
"""Writes the two course templates of the editor into resources/templates/.

Usage: make_templates.py [OUTPUT_FOLDER]   (default: resources/templates beside this repository's tools)

"sorla" is the template of PC courses, "ydsorla" of mobile ones. A new course is a copy of one
of them (without its "html" folder, apart from "html/font_src"); new pages get their folder
from "vemoyw/html/1/page/flie" + the page's template sub-path. The files are our own, made for
this project: empty navigation files, a course overview page, a background picture, one page
template per page kind and the media sub-folders the editor copies.
"""
import os
import shutil
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, '..', '..', 'resources', 'templates'))

# (page key, template folder word, template sub-path, entry page, data variable, title)
PC_PAGES = [
    ('wenzhang', 'spoken', '/spoken/kewen/', 'index.html', 'spokeData', '课文'),
    ('wenzhang', 'spoken', '/spoken/gushi/', 'index.html', 'spokeData', '古诗'),
    ('pinxi', 'pinXi', '/keWen/pinXi1/', 'index.html', 'szData', '课文赏析'),
    ('pinxi2', 'pinXi', '/keWen/pinXi2/', 'index.html', 'szData', '诗歌赏析'),
    ('lianbi', 'lianbi', '/lianbi/', 'index.html', 'lbData', '练笔'),
    ('shipin', 'video', '/video/', 'index.html', 'videoData', '视频'),
    ('shengzi', 'shengzi', '/keWen/shiZi/szTab1/', 'dialog.html', 'szData', '生字认识'),
    ('zici1', 'fight', '/fight/fight1/', 'index.html', 'findData', '字词（一）'),
    ('zici1', 'fight', '/fight/fight2/', 'index.html', 'findData', '字词（一）'),
    ('zici1', 'fight', '/fight/fight3/', 'index.html', 'findData', '字词（一）'),
    ('zici2', 'find', '/find/find1/', 'index.html', 'findData', '字词（二）'),
    ('zici2', 'find', '/find/find2/', 'index.html', 'findData', '字词（二）'),
    ('zici2', 'find', '/find/find3/', 'index.html', 'findData', '字词（二）'),
    ('zici3', 'spot', '/spot/', 'index.html', 'findData', '词语表'),
    ('zici4', 'words', '/words/', 'index.html', 'findData', '词语'),
    ('shuxie', 'write', '/write/bihua/', 'index.html', 'wData', '生字书写'),
    ('shuxie', 'write', '/write/bihua1/', 'index.html', 'wData', '生字书写'),
    ('shuxie', 'write', '/write/bihua2/', 'index.html', 'wData', '生字书写'),
    ('shizibiao', 'shiZi', '/shiZi/', 'index.html', 'szData', '识字表'),
    ('tingxie', 'tingxie', '/tingxie/', 'index.html', 'txData', '词语听写'),
    ('ceyan', 'test', '/test/', 'index.html', 'txData', '生词测验'),
    ('renzi', 'rendu', '/rendu/', 'index.html', 'txData', '字词认读'),
    ('lianyilian', 'line', '/line/', 'index.html', 'lineData', '连一连'),
    ('tianyitian', 'fill', '/fill/', 'index.html', 'lx_Data', '填一填'),
    ('lianxi', 'lianxi', '/lianxi/', 'index.html', 'lx_Data', '练习'),
    ('tupian1', 'imgslide', '/imgslide/', 'index.html', 'slide_data', '图片展示'),
    ('tupian2', 'imgList', '/imgList/', 'index.html', 'imgShow_data', '图片列表'),
    ('tupian3', 'imgTxt', '/imgTxt/', 'index.html', 'slide_data', '图文'),
    ('pingjiadan', 'grid', '/grid/', 'index.html', 'gridData', '评价单'),
    ('ppbs', 'bushou', '/bushou/', 'index.html', 'bsData', '偏旁部首'),
    ('yinbiao', 'yinbiao', '/yinbiao/', 'index.html', 'findData', '音标'),
    ('pinyin', 'pinyin', '/pinyin/', 'index.html', 'pData', '拼音'),
    ('mubiao', 'mb1', '/mb1/', 'index.html', 'mb_data', '教学目标'),
    ('mubiao2', 'mb2', '/mb2/', 'index.html', 'mb_data', '学习目标'),
    ('jihe', 'other', '/other/', 'index.html', 'findData', '集合'),
    ('nice', 'nice', '/nice/', 'index.html', 'ni_data', '好词好句'),
    ('wNull1', 'wNull1', '/wNull1/', 'index.html', 'spokeData', '填空'),
    ('wNull2', 'wNull2', '/wNull2/', 'index.html', 'spokeData', '填空（二）'),
    ('yuedujihua', 'happy', '/happy/', 'index.html', '', '阅读计划'),
    ('dushujilu', 'plan', '/plan/', 'index.html', '', '读书记录'),
    ('donghua', 'dongHua', '/dongHua/', 'index.html', '', '动画'),
    ('langdu', 'langDu', '/langDu/gushi/', 'index.html', '', '朗读'),
    ('keWenPinXi2', 'keWenPinXi2', '/keWenPinXi2/', 'index.html', '', '课文拼析'),
]
MOBILE_PAGES = [
    ('ydSpoken', 'ydSpoken', '/ydSpoken/kewen/', 'index.html', 'spokeData', '课文'),
    ('ydSpoken', 'ydSpoken', '/ydSpoken/gushi/', 'index.html', 'spokeData', '古诗'),
    ('ydSpokenTwo', 'ydSpokenTwo', '/ydSpokenTwo/', 'index.html', 'spokenArrData', '知识积累'),
    ('ydPinxi', 'ydPinxi', '/ydPinxi/', 'index.html', 'szData', '课文赏析'),
    ('ydShigepinxi', 'ydShigepinxi', '/ydShigepinxi/', 'index.html', 'szData', '诗歌赏析'),
    ('ydShipin', 'YdVideo', '/ydVideo/video/', 'index.html', 'videoData', '视频'),
    ('ydShengzi', 'xiezi', '/xiezi/', 'index.html', 'szData', '生字认识'),
    ('ydShizibiao', 'ydShizibiao', '/ydShizibiao/', 'index.html', 'szData', '识字表'),
    ('ydCiyubiao', 'ydCiyubiao', '/ydCiyubiao/', 'index.html', 'cyJson', '词语表'),
    ('ydTingxie', 'ydTingxie', '/ydTingxie/', 'index.html', 'txData', '词语听写'),
    ('ydRendu', 'ydRendu', '/ydRendu/', 'index.html', 'txData', '生词认读'),
    ('ydYinbiao', 'ydYinbiao', '/ydYinbiao/', 'index.html', 'findData', '音标'),
    ('ydMubiao', 'ydMubiao', '/ydMubiao/', 'index.html', 'frameHrefContent', '学习目标'),
    ('ydZiMuFanDu', 'ydZiMuFanDu', '/ydZiMuFanDu/', 'index.html', 'readingJson', '字母范读'),
    ('ydPinYinZiCi', 'ydPinYinZiCi', '/ydPinYinZiCi/', 'index.html', 'pyziciJson', '拼音字词'),
    ('ydPinyinKa', 'ydPinyinKa', '/ydPinyinKa/', 'index.html', 'pyJson', '拼音卡'),
    ('ydCeyan', 'ydCeyan', '/ydCeyan/', 'index.html', '', '测验'),
]
# Media sub-folders that new pages of some kinds receive next to their page folder.
PC_MEDIA = ['/fight/images/', '/find/images/', '/write/images/', '/spoken/images/']
MOBILE_MEDIA = ['/ydVideo/images/', '/ydSpoken/images/']

ARRAY_VARIABLES = {'pData'}

# Page kinds whose entry page shows their data in its own form (as text); the others show the
# data literal as it stands.
ENTRY_PARTS = {
    'lianxi': 'page_lianxi.html',
    'wNull1': 'page_fillin.html',
    'wNull2': 'page_fillin.html',
    'lianyilian': 'page_lianyilian.html',
    'tianyitian': 'page_tianyitian.html',
    'shengzi': 'page_shengzi.html',
    'ydShengzi': 'page_shengzi.html',
    'renzi': 'page_renzi.html',
    'shizibiao': 'page_shizibiao.html',
    'ydShizibiao': 'page_shizibiao.html',
    'pinyin': 'page_pinyin.html',
    'yinbiao': 'page_yinbiao.html',
    'ydYinbiao': 'page_yinbiao.html',
    'ydPinyinKa': 'page_pinyinka.html',
    'ydZiMuFanDu': 'page_zimufandu.html',
    'ydPinYinZiCi': 'page_pinyinzici.html',
    'pinxi': 'page_article.html',
    'pinxi2': 'page_article.html',
    'ydPinxi': 'page_article.html',
    'ydShigepinxi': 'page_article.html',
    'lianbi': 'page_article.html',
    'nice': 'page_article.html',
    'wenzhang': 'page_article.html',
    'ydSpoken': 'page_article.html',
    'pingjiadan': 'page_pingjiadan.html',
    'tupian1': 'page_tupian.html',
    'tupian2': 'page_tupian.html',
    'tupian3': 'page_tupian3.html',
    'jihe': 'page_jihe.html',
    'mubiao': 'page_mubiao.html',
    'mubiao2': 'page_mubiao.html',
    'ydMubiao': 'page_ydmubiao.html',
    'ydSpokenTwo': 'page_zhishijilei.html',
    'shipin': 'page_shipin.html',
    'ydShipin': 'page_shipin.html',
    'ppbs': 'page_ppbs.html',
}
ENTRY_PARTS.update({key: 'words_page_index.html' for key in (
    'ceyan', 'ydRendu', 'shuxie', 'tingxie', 'ydTingxie', 'zici1', 'zici2', 'zici3', 'ydCiyubiao', 'zici4')})


def png(width, height, pixel):
    """A PNG of RGBA pixels given by pixel(x, y)."""
    rows = b''.join(b'\x00' + b''.join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


def background():
    # A soft blue-to-white sky.
    return png(96, 96, lambda x, y: (int(190 + 60 * y / 95), int(220 + 30 * y / 95), 255, 255))


def blank():
    return png(1, 1, lambda x, y: (255, 255, 255, 0))


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = 'wb' if isinstance(content, bytes) else 'w'
    with open(path, mode, **({} if mode == 'wb' else {'encoding': 'utf-8', 'newline': ''})) as f:
        f.write(content)


def read_part(name):
    with open(os.path.join(HERE, 'template_parts', name), encoding='utf-8') as f:
        return f.read()


def make(root, pages, media, variant_title):
    vemoyw = os.path.join(root, 'vemoyw')
    write(os.path.join(vemoyw, 'index.html'), read_part('course_index.html').replace('@VARIANT@', variant_title))
    write(os.path.join(vemoyw, 'js', 'json.js'), 'mlData = {option:"",bg:"bg.png",aboutUs:"",xx_data:[],fd_data:[],}')
    for folder in ('frame', 'minFrame'):
        write(os.path.join(vemoyw, folder, 'js', 'json.js'), 'frameHref={bg:"bg.png",href:[]}')
        write(os.path.join(vemoyw, folder, 'index.html'),
              read_part('frame_index.html').replace('@FOLDER@', folder))
    write(os.path.join(vemoyw, 'images', 'bg.png'), background())
    write(os.path.join(vemoyw, 'html', 'font_src', 'page.css'), read_part('page.css'))

    flie = os.path.join(vemoyw, 'html', '1', 'page', 'flie')
    for key, _word, sub, entry, variable, title in pages:
        page_part = read_part(ENTRY_PARTS.get(key, 'page_index.html'))
        folder = os.path.join(flie, *sub.strip('/').split('/'))
        depth = len(sub.strip('/').split('/')) + 3   # sub-path, folder part 1, column, lesson
        write(os.path.join(folder, entry), page_part.replace('@TITLE@', title).replace('@KEY@', key)
              .replace('@VARIABLE@', variable).replace('@CSS@', '../' * depth + 'font_src/page.css'))
        if variable:
            empty = '[]' if variable in ARRAY_VARIABLES else '{}'
            write(os.path.join(folder, 'js', 'json.js'), '%s = %s' % (variable, empty))
    for sub in media:
        write(os.path.join(flie, *sub.strip('/').split('/'), 'blank.png'), blank())


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUT
    for name in ('sorla', 'ydsorla'):
        if os.path.exists(os.path.join(out, name)):
            shutil.rmtree(os.path.join(out, name))
    make(os.path.join(out, 'sorla'), PC_PAGES, PC_MEDIA, 'PC')
    make(os.path.join(out, 'ydsorla'), MOBILE_PAGES, MOBILE_MEDIA, '移动')
    print('templates written to', out)


if __name__ == '__main__':
    main()

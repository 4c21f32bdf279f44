"""The course file server's media library: pictures, a video and audio files drawn or made here, in
the folders the editor's media library dialog fetches (one folder per search below
/work/project_resource/education_res/, and the page backgrounds of PC and mobile courses).
The rows that name them are sql/50-media-library.sql; the two must name the same files.

Imported by standin.py; make_media_library takes the stand-in's State."""
import os
import shutil
import struct
import subprocess
import sys
import zlib

LIBRARY = ('work', 'project_resource', 'education_res')

# Search folder: application type / subject / year / grade and term / unit / lesson / module / kind.
TIANDIREN = '1/语文/2024/11/1/天地人/课文朗读'
SHENGZI = '1/语文/2024/11/1/天地人/生字学习'
CHUAN = '1/语文/2023/11/4/小小的船/课文朗读'
KEDOU = '2/语文/2024/21/1/小蝌蚪找妈妈/课文朗读'

SKY = (0x9F, 0xD8, 0xF5)
GRASS = (0x8B, 0xD5, 0x58)
SUN = (0xFF, 0xC8, 0x3C)
WHITE = (0xFF, 0xFF, 0xFF)
RED = (0xE0, 0x4B, 0x3A)


def png_bytes(width, height, pixel):
    """A truecolour PNG; pixel(x, y) gives (r, g, b)."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)
    header = struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(bytes(raw), 9))
            + chunk(b'IEND', b''))


def inside_circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def landscape(x, y, w=160, h=120):
    """Sky, a sun and a meadow: heaven, earth and a person on it."""
    if inside_circle(x, y, 128, 26, 14):
        return SUN
    if 76 <= x <= 84 and 58 <= y <= 86:                      # the person
        return RED if y < 72 else (0x4F, 0x5B, 0x8F)
    if inside_circle(x, y, 80, 52, 7):
        return (0xF6, 0xD2, 0xB0)
    return SKY if y < 80 else GRASS


def fields(x, y):
    """Rows of a green field under a pale sky."""
    if y < 40:
        return (0xDD, 0xF0, 0xFA)
    return GRASS if (y // 10) % 2 else (0x6F, 0xB8, 0x42)


def bird(x, y):
    """An orange bird on a branch against the sky."""
    if inside_circle(x, y, 80, 55, 18) or inside_circle(x, y, 100, 42, 10):
        return (0xF5, 0x8A, 0x3A)
    if 104 <= x <= 116 and 40 <= y <= 44:
        return SUN
    if 30 <= x <= 140 and 74 <= y <= 78:
        return (0x7A, 0x52, 0x2E)
    return SKY


def sun(x, y):
    """A round, smiling sun."""
    if inside_circle(x, y, 80, 60, 40):
        if inside_circle(x, y, 66, 50, 4) or inside_circle(x, y, 94, 50, 4):
            return (0x5A, 0x3A, 0x10)
        if 70 <= x <= 90 and 74 <= y <= 76:
            return RED
        return SUN
    return (0xBF, 0xE6, 0xFA)


def character_card(x, y):
    """A writing grid (four squares with the red guide lines) on a white card."""
    if 40 <= x <= 120 and 20 <= y <= 100:
        if x in (40, 120) or y in (20, 100) or x == 80 or y == 60:
            return RED
        if x - 40 == y - 20 or x - 40 == 100 - y:
            return (0xF2, 0xB8, 0xB0)
        return WHITE
    return (0xF6, 0xF8, 0xF4)


def boat(x, y):
    """A small boat under the crescent moon."""
    if inside_circle(x, y, 120, 30, 16) and not inside_circle(x, y, 127, 25, 14):
        return (0xFF, 0xF0, 0xA0)
    if 40 <= x <= 120 and 80 <= y <= 92 and abs(x - 80) <= 40 - (y - 80):
        return (0xF0, 0xE6, 0xD0)
    return (0x1E, 0x2A, 0x5A)


def tadpole(x, y):
    """A tadpole in the pond."""
    if inside_circle(x, y, 70, 60, 14):
        return (0x20, 0x20, 0x20)
    if 84 <= x <= 124 and abs(y - 60 - (x - 84) // 8) <= 2:
        return (0x20, 0x20, 0x20)
    return (0x7C, 0xC4, 0xC8)


def background(colour_top, colour_bottom):
    def pixel(x, y, h=180):
        t = y / (h - 1)
        return tuple(int(a + (b - a) * t) for a, b in zip(colour_top, colour_bottom))
    return pixel


# (folder, file, picture function, width, height). A ".jpg" file is the PNG made into a JPEG.
PICTURES = [
    (TIANDIREN + '/1', '天地人插图.png', landscape, 160, 120),
    (TIANDIREN + '/1', '田野.png', fields, 160, 120),
    (TIANDIREN + '/1', '小鸟.jpg', bird, 160, 120),
    (TIANDIREN + '/1', '太阳公公.png', sun, 160, 120),
    (SHENGZI + '/1', '天字卡片.png', character_card, 160, 120),
    (CHUAN + '/1', '小小的船插图.png', boat, 160, 120),
    (KEDOU + '/1', '小蝌蚪.jpg', tadpole, 160, 120),
]
for _variant in ('sorla', 'ydsorla'):
    PICTURES += [
        ('1/%s/backgroundImg/1' % _variant, '背景图一.png', background((0xFD, 0xF1, 0xD6), (0xF6, 0xC8, 0x8B)), 320, 180),
        ('1/%s/backgroundImg/1' % _variant, '背景图二.jpg', background((0xD6, 0xEE, 0xFD), (0x8B, 0xC4, 0xF6)), 320, 180),
    ]

# (folder, file, ffmpeg input arguments): made once and kept in the state's cache.
CLIPS = [
    (TIANDIREN + '/2', '天字笔顺.mp4',
     ['-f', 'lavfi', '-i', 'testsrc2=size=160x120:rate=25:duration=2',
      '-f', 'lavfi', '-i', 'sine=frequency=523:duration=2',
      '-c:v', 'libx264', '-preset', 'ultrafast', '-pix_fmt', 'yuv420p', '-c:a', 'aac', '-shortest',
      '-movflags', '+faststart']),
    (TIANDIREN + '/3', '天地人朗读.mp3', ['-f', 'lavfi', '-i', 'sine=frequency=440:duration=2', '-c:a', 'libmp3lame']),
    (CHUAN + '/3', '小小的船朗读.mp3', ['-f', 'lavfi', '-i', 'sine=frequency=392:duration=2', '-c:a', 'libmp3lame']),
]
CACHE_VERSION = '1'


def _ffmpeg(args, target):
    """Runs ffmpeg into target through a temporary file; False when ffmpeg is missing or fails."""
    ffmpeg = shutil.which('ffmpeg')
    if not ffmpeg:
        return False
    tmp = target + '.tmp' + os.path.splitext(target)[1]
    result = subprocess.run([ffmpeg, '-v', 'error', '-y'] + args + [tmp], stdin=subprocess.DEVNULL)
    if result.returncode != 0 or not os.path.exists(tmp):
        return False
    os.replace(tmp, target)
    return True


def make_media_library(st):
    root = os.path.join(st.ftp_dir, *LIBRARY)
    cache = os.path.join(st.dir, 'cache', 'media-' + CACHE_VERSION)
    os.makedirs(cache, exist_ok=True)
    missing = []
    for folder, name, pixel, width, height in PICTURES:
        target = os.path.join(root, *folder.split('/'), name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        data = png_bytes(width, height, pixel)
        if name.endswith('.jpg'):
            cached = os.path.join(cache, '%s-%s' % (folder.replace('/', '_'), name))
            if not os.path.exists(cached):
                png = cached + '.png'
                with open(png, 'wb') as f:
                    f.write(data)
                made = _ffmpeg(['-i', png, '-q:v', '3'], cached)
                os.remove(png)
                if not made:
                    missing.append(name)
                    continue
            shutil.copyfile(cached, target)
        else:
            with open(target, 'wb') as f:
                f.write(data)
    for folder, name, args in CLIPS:
        target = os.path.join(root, *folder.split('/'), name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        cached = os.path.join(cache, name)
        if not os.path.exists(cached) and not _ffmpeg(args, cached):
            missing.append(name)
            continue
        shutil.copyfile(cached, target)
    if missing:
        print('standin: ffmpeg not found or failed, media library files missing: %s' % ', '.join(missing),
              file=sys.stderr)

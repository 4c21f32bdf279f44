#!/usr/bin/python3
"""Draws the editor window's pictures into editor/host/resource/image/.

Usage: make_host_icons.py [OUTPUT_FOLDER]

Plain geometric pictures made for this project (the form names them by resource path). Blue
is the active look of a tool, grey its inactive look.
"""
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, '..', '..', 'editor', 'host', 'resource', 'image'))

BLUE = (56, 173, 255, 255)
DARK = (93, 93, 93, 255)
GREY = (204, 204, 204, 255)
RED = (230, 70, 70, 255)
GREEN = (60, 180, 110, 255)
WHITE = (255, 255, 255, 255)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def dot(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y][x] = c

    def frame(self, x0, y0, x1, y1, c, t=2):
        self.rect(x0, y0, x1, y0 + t, c); self.rect(x0, y1 - t, x1, y1, c)
        self.rect(x0, y0, x0 + t, y1, c); self.rect(x1 - t, y0, x1, y1, c)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.px[y][x] = c

    def ring(self, cx, cy, r, c, t=2):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if r - t <= d <= r:
                    self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c, t=2):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i / n
            y = y0 + (y1 - y0) * i / n
            self.rect(int(x - t / 2), int(y - t / 2), int(x - t / 2) + t, int(y - t / 2) + t, c)

    def polygon(self, pts, c):
        for y in range(self.h):
            for x in range(self.w):
                px, py, inside = x + 0.5, y + 0.5, False
                j = len(pts) - 1
                for i in range(len(pts)):
                    xi, yi = pts[i]; xj, yj = pts[j]
                    if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                        inside = not inside
                    j = i
                if inside:
                    self.px[y][x] = c

    def png(self):
        rows = b''.join(b'\x00' + b''.join(bytes(p) for p in row) for row in self.px)

        def chunk(kind, data):
            return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 6, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


def icon(draw, w=24, h=24, colour=BLUE):
    c = Canvas(w, h)
    draw(c, colour)
    return c


def exit_(c, k): c.frame(3, 3, 15, 21, k); c.line(9, 12, 21, 12, k); c.line(17, 8, 21, 12, k); c.line(17, 16, 21, 12, k)
def eye(c, k): c.ring(12, 12, 9, k); c.disc(12, 12, 3.5, k)
def disk(c, k): c.frame(3, 3, 21, 21, k); c.rect(7, 3, 17, 9, k); c.rect(7, 14, 17, 21, k)
def folder(c, k): c.rect(3, 6, 11, 9, k); c.frame(3, 8, 21, 20, k)
def upload(c, k): c.line(12, 4, 12, 16, k); c.line(7, 9, 12, 4, k); c.line(17, 9, 12, 4, k); c.rect(4, 18, 20, 20, k)
def download(c, k): c.line(12, 4, 12, 16, k); c.line(7, 11, 12, 16, k); c.line(17, 11, 12, 16, k); c.rect(4, 18, 20, 20, k)
def pinyin(c, k): c.ring(9, 14, 5, k); c.line(14, 9, 14, 19, k); c.line(6, 5, 12, 5, k)
def dot(c, k): c.disc(12, 12, 4, k)
def hanzi(c, k): c.line(4, 8, 20, 8, k); c.line(12, 3, 12, 21, k); c.line(5, 20, 12, 12, k); c.line(19, 20, 12, 12, k)
def table(c, k): c.frame(3, 4, 21, 20, k); c.rect(3, 9, 21, 11, k); c.rect(11, 4, 13, 20, k)
def blank(c, k): c.frame(3, 8, 21, 16, k)
def tone(c, k): c.line(4, 16, 12, 6, k); c.line(12, 6, 20, 16, k)
def eraser(c, k): c.polygon([(4, 16), (12, 6), (20, 12), (12, 20)], k)
def underline(c, k): c.line(7, 4, 7, 13, k); c.line(17, 4, 17, 13, k); c.line(7, 13, 17, 13, k); c.rect(4, 18, 20, 20, k)
def checkbox(c, k): c.frame(4, 4, 20, 20, k); c.line(8, 12, 11, 16, k); c.line(11, 16, 17, 8, k)
def pen(c, k): c.line(5, 19, 18, 6, k, 3); c.polygon([(3, 21), (5, 16), (8, 19)], k)
def popup(c, k): c.frame(3, 4, 21, 16, k); c.polygon([(8, 16), (12, 16), (8, 21)], k)
def picture(c, k): c.frame(3, 5, 21, 19, k); c.polygon([(5, 17), (10, 10), (14, 15), (16, 12), (20, 17)], k); c.disc(16, 9, 1.8, k)
def align(offsets):
    def draw(c, k):
        for i, (a, b) in enumerate(offsets):
            c.rect(a, 5 + i * 4, b, 7 + i * 4, k)
    return draw
def new_unit(c, k): c.frame(3, 3, 21, 21, k); c.line(12, 7, 12, 17, k); c.line(7, 12, 17, 12, k)
def lessons(c, k): [c.rect(4, y, 20, y + 2, k) for y in (6, 11, 16)]
def background(c, k): c.frame(3, 5, 21, 19, k); c.disc(9, 10, 2, k); c.polygon([(4, 18), (11, 12), (15, 15), (20, 10), (20, 18)], k)
def template(c, k): c.frame(4, 4, 20, 20, k); c.rect(4, 9, 20, 11, k); c.rect(10, 11, 12, 20, k)
def ellipse(c, k):
    for y in range(c.h):
        for x in range(c.w):
            if ((x + 0.5 - 12) / 9) ** 2 + ((y + 0.5 - 12) / 6) ** 2 <= 1:
                c.px[y][x] = k
def star(c, k):
    pts = []
    for i in range(10):
        r = 10 if i % 2 == 0 else 4
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((12 + r * math.cos(a), 12 + r * math.sin(a)))
    c.polygon(pts, k)
def square(c, k): c.rect(4, 6, 20, 18, k)
def choose(c, k): c.ring(12, 12, 8, k); c.disc(12, 12, 3.5, k)
def about(c, k): c.ring(12, 12, 9, k); c.rect(11, 10, 13, 17, k); c.rect(11, 6, 13, 8, k)


def new_column(k, bg):
    c = Canvas(150, 42)
    c.rect(0, 0, 150, 42, bg)
    c.frame(55, 9, 79, 33, k)
    c.line(67, 14, 67, 28, k); c.line(60, 21, 74, 21, k)
    c.rect(85, 19, 110, 23, k)
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUT
    files = {
        'tools/tuichu.png': icon(exit_, colour=DARK), 'tools/yulan.png': icon(eye, colour=DARK),
        'tools/baocun.png': icon(disk, colour=DARK), 'tools/dakai.png': icon(folder, colour=DARK),
        'tools/pinyin.png': icon(pinyin), 'tools/yuandian.png': icon(dot), 'tools/shengzi.png': icon(hanzi),
        'tools/import_data.png': icon(table), 'tools/zhanweifu.png': icon(blank), 'tools/yindiao_n.png': icon(tone),
        'tools/clear_wenben.png': icon(eraser),
        'main/upload.png': icon(upload, colour=DARK), 'main/download.png': icon(download, colour=DARK),
        'main/xiahuaxian.png': icon(underline), 'main/fuxuankuang.png': icon(checkbox),
        'main/baocun.png': icon(blank, colour=DARK),
        'main/bg.png': icon(background, colour=DARK), 'main/bg_hover.png': icon(background),
        'main/xinjian.png': icon(new_unit, colour=DARK), 'main/xinjian_hover.png': icon(new_unit),
        'main/mulu.png': icon(lessons, colour=DARK), 'main/mulu_hover.png': icon(lessons),
        'main/toolbar_muban_n.png': icon(template, colour=DARK), 'main/toolbar_muban_s.png': icon(template),
        'main/new_mukuai_normal.png': new_column(DARK, (236, 236, 240, 255)),
        'main/new_mukuai_hover.png': new_column(BLUE, (206, 229, 255, 255)),
        'mubanpic/miaoohong_n.png': icon(pen, colour=RED), 'mubanpic/miaoohong.png': icon(pen, colour=GREY),
        'mubanpic/miaohei_n.png': icon(pen, colour=DARK), 'mubanpic/miaohei.png': icon(pen, colour=GREY),
        'mubanpic/xiahuaxian_n.png': icon(underline), 'mubanpic/xiahuaxian.png': icon(underline, colour=GREY),
        'mubanpic/tankuang_n.png': icon(popup), 'mubanpic/tankuang.png': icon(popup, colour=GREY),
        'mubanpic/tupian_n.png': icon(picture), 'mubanpic/tupian.png': icon(picture, colour=GREY),
        'mubanpic/left.png': icon(align([(4, 20), (4, 14), (4, 18), (4, 12)]), colour=DARK),
        'mubanpic/center.png': icon(align([(4, 20), (7, 17), (5, 19), (8, 16)]), colour=DARK),
        'mubanpic/right.png': icon(align([(4, 20), (10, 20), (6, 20), (12, 20)]), colour=DARK),
        'shengziciyu/tuoyuan.png': icon(ellipse, colour=GREEN), 'shengziciyu/xingxing.png': icon(star, colour=RED),
        'shengziciyu/juxing.png': icon(square, colour=BLUE),
        'shuxie/choose_n_.png': icon(choose, colour=GREY), 'shuxie/choose_s_.png': icon(choose),
        'kecheng/About Us_1.png': icon(about, colour=DARK),
    }
    for name, canvas in files.items():
        path = os.path.join(out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(canvas.png())
    # The vertical bar between tool groups.
    bar = Canvas(1, 50)
    bar.rect(0, 4, 1, 46, (221, 221, 221, 255))
    with open(os.path.join(out, 'main/shu.png'), 'wb') as f:
        f.write(bar.png())
    print(len(files) + 1, 'pictures written to', out)


if __name__ == '__main__':
    main()

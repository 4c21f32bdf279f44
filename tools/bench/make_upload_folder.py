#!/usr/bin/env python3
# The course folder the FTP benchmarks upload: 400 small files (pages, scripts, pictures), 90 middle-sized,
# 10 large, 100 MB in 41 folders. Usage: make_upload_folder.py FOLDER
import os, random, sys
src = sys.argv[1]
rnd = random.Random(11)
folders = []
for lesson in range(1, 11):
    base = os.path.join(src, '第%d课' % lesson)
    for sub in ('图片', '音频', os.path.join('页面', 'js'), os.path.join('页面', 'css')):
        folders.append(os.path.join(base, sub))
folders.append(os.path.join(src, 'common'))
sizes = [4 << 20] * 10 + [rnd.randint(300, 500) * 1024 for _ in range(90)]
sizes += [rnd.randint(8, 112) * 1024 for _ in range(400)]
scale = (100 << 20) / sum(sizes)
for i, size in enumerate(sizes):
    d = folders[i % len(folders)]
    os.makedirs(d, exist_ok=True)
    name = ('素材%03d.bin' % i) if i % 3 == 0 else ('f%03d.bin' % i)
    with open(os.path.join(d, name), 'wb') as f:
        f.write(rnd.randbytes(int(size * scale)))

#!/usr/bin/python3
"""Fails when a text of the sources has no Chinese translation.

Runs lupdate on a copy of each library's .ts (so texts added to the code since the
.ts was written show up) and lists every message left unfinished. Texts already
written in Chinese need no translation."""
import os, re, shutil, subprocess, sys, tempfile
import xml.etree.ElementTree as ET

root, table = sys.argv[1], sys.argv[2]
ts_dir = os.path.join(root, 'resources', 'translations')
cjk = re.compile('[\u3400-\u9fff\uff00-\uffef\u3000-\u303f]')
missing = []
with tempfile.TemporaryDirectory() as tmp:
    for line in open(table, encoding='utf-8'):
        line = line.strip()
        if not line:
            continue
        ts, folders = line.split('|')
        copy = os.path.join(tmp, ts)
        src = os.path.join(ts_dir, ts)
        if os.path.exists(src):
            shutil.copy(src, copy)
        else:
            missing.append(f'{ts}: file missing')
            continue
        subprocess.run(['lupdate', '-silent', '-no-obsolete', '-locations', 'none',
                        *[os.path.join(root, f) for f in folders.split()], '-ts', copy], check=True)
        for context in ET.parse(copy).getroot().iter('context'):
            name = context.findtext('name')
            for message in context.iter('message'):
                source = message.findtext('source') or ''
                translation = message.find('translation')
                unfinished = translation is None or translation.get('type') in ('unfinished',) \
                    or not (translation.text or '').strip()
                if unfinished and not cjk.search(source):
                    missing.append(f'{ts}: {name}: {source!r}')
for m in missing:
    print('untranslated:', m)
print(f'{len(missing)} untranslated text(s)')
sys.exit(1 if missing else 0)

#!/usr/bin/python3
"""Fails when a text of the sources has no Chinese translation.

Runs lupdate on a copy of each library's .ts (so texts added to the code since the
.ts was written show up) and lists every message left unfinished. Texts already
written in Chinese need no translation. File-type filters of file dialogs written
as plain literals (outside tr()) never reach a catalogue: those in other words than
Chinese are listed too."""
import os, re, shutil, subprocess, sys, tempfile
import xml.etree.ElementTree as ET

root, table = sys.argv[1], sys.argv[2]
ts_dir = os.path.join(root, 'resources', 'translations')
cjk = re.compile('[\u3400-\u9fff\uff00-\uffef\u3000-\u303f]')
missing = []
# A file dialog's filter: "words(*.ext ...)"; tr() and translate() texts go through lupdate.
filter_literal = re.compile(r'"([^"\n]*?)\s*\(\*\.[^"\n]*\)"')
translated_call = re.compile(r'(\btr|\btranslate\s*\(\s*"[^"]*"\s*,)\s*\(?\s*$')


def untranslated_filters(folder):
    found = []
    for dirpath, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(('.cpp', '.h')):
                continue
            path = os.path.join(dirpath, name)
            text = open(path, encoding='utf-8').read()
            for m in filter_literal.finditer(text):
                words = m.group(1)
                if '//' in text[text.rfind('\n', 0, m.start()) + 1:m.start()]:
                    continue   # a comment
                before = text[max(0, m.start() - 60):m.start()]
                if translated_call.search(before) or cjk.search(words) or not re.search('[A-Za-z]', words):
                    continue
                line = text.count('\n', 0, m.start()) + 1
                found.append(f'{os.path.relpath(path, root)}:{line}: file filter {m.group(0)}')
    return found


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
        for f in folders.split():
            missing.extend(untranslated_filters(os.path.join(root, f)))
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

#!/usr/bin/python3
"""Anchor of the data reader benchmark: the same values read with Python's json module.

Usage: bench_datareader.py FOLDER
Reads every "json.json" under FOLDER (the strict JSON twins of the page data files that
make_pagedata.py writes) and walks every value as bench_datareader walks the reader's
(each key, each element, each leaf as text): one untimed pass that also prints a digest of
what was read, then two timed passes: reading and parsing alone (load), and reading, parsing
and walking (walk). Prints "load_ms=<ms> walk_ms=<ms> leaves=<n> digest=<hex> files=<n>";
bench_datareader.sh compares the digest with the reader's.
"""
import json
import os
import sys
import time


def walk(value, keys_out):
    """Walks as the reader's bench does; returns the number of leaves. With keys_out, also
    collects the texts the digest is made of."""
    leaves = 0
    stack = [value]
    while stack:
        v = stack.pop()
        if isinstance(v, dict):
            keys = list(v)
            if keys_out is not None:
                keys_out.append('{')
            for k in reversed(keys):
                if keys_out is not None:
                    keys_out.append(k)
                stack.append(v[k])
        elif isinstance(v, list):
            keys = [str(i) for i in range(len(v))]
            if keys_out is not None:
                keys_out.append('[')
            for i in range(len(keys) - 1, -1, -1):
                if keys_out is not None:
                    keys_out.append(keys[i])
                stack.append(v[int(keys[i])])
        else:
            text = '' if v is None else ('true' if v is True else 'false' if v is False else str(v))
            if keys_out is not None:
                keys_out.append(text)
            leaves += 1
    return leaves


def load(path):
    with open(path, 'rb') as f:
        return json.loads(f.read().decode('utf-8'))


def read(path, keys_out=None):
    return walk(load(path), keys_out)


def digest(texts):
    """FNV-1a over the UTF-16 units of the texts, each text closed by 0xFFFF (as the reader's bench)."""
    h = 1469598103934665603
    for t in texts:
        data = t.encode('utf-16-le')
        for i in range(0, len(data), 2):
            h = ((h ^ (data[i] | data[i + 1] << 8)) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
        h = ((h ^ 0xFFFF) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h


def main():
    files = []
    for root, _dirs, names in os.walk(sys.argv[1]):
        if 'json.json' in names:
            files.append(os.path.join(root, 'json.json'))
    files.sort()
    texts = []
    leaves = sum(read(f, texts) for f in files)
    start = time.perf_counter_ns()
    for f in files:
        load(f)
    load_ms = (time.perf_counter_ns() - start) / 1e6
    start = time.perf_counter_ns()
    for f in files:
        read(f)
    walk_ms = (time.perf_counter_ns() - start) / 1e6
    print('load_ms=%.2f walk_ms=%.2f leaves=%d digest=%x files=%d'
          % (load_ms, walk_ms, leaves, digest(texts), len(files)))


if __name__ == '__main__':
    main()

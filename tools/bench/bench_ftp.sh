#!/usr/bin/env bash
# Benchmark of the FTP tool's folder upload against curl in the same run.
# Usage: bench_ftp.sh BUILD_DIR   (bench_ftp built there, Release; run by hand, not by ctest)
# Starts its own stand-in in BUILD_DIR/bench-standin, makes a course folder of 500 files,
# 100 MB (nested folders, some Chinese names), uploads it with QFtpTool::UploadDirectory and
# with curl (one invocation for all files, and one per folder, both reusing their connection),
# and prints the times, ratios and peak memory.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
standin=$here/../platform-standin
bench=$build/bin/bench_ftp
work=$build/bench-ftp-work
state=$build/bench-standin
py=/usr/bin/python3

rm -rf "$work"; mkdir -p "$work"
bash "$standin/start.sh" "$state" >/dev/null
trap 'bash "$standin/stop.sh" "$state" >/dev/null 2>&1 || true; rm -rf "$work" "$state/ftp/bench"' EXIT
export VEMO_SERVICES_INI=$state/services.ini
mkdir -p "$state/ftp/bench"

# The course folder: 400 small files (pages, scripts, pictures), 90 middle-sized, 10 large.
src=$work/src/课程包
"$py" - "$src" <<'PY'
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
PY
echo "course folder: $(find "$src" -type f | wc -l) files, $(du -sb "$src" | cut -f1) bytes, $(find "$src" -mindepth 1 -type d | wc -l) folders"

# curl: names go as GBK, like the program's; the account stays in a private config file.
umask 077
"$py" - "$src" "$work" "$VEMO_SERVICES_INI" <<'PY'
import os, sys, urllib.parse
src, work, ini = sys.argv[1:]
account, group = {}, None
for line in open(ini, encoding='utf-8'):
    line = line.strip()
    if line.startswith('['):
        group = line[1:-1]
    elif group == 'ftp' and '=' in line:
        key, value = line.split('=', 1)
        account[key] = value[1:-1] if value.startswith('"') and value.endswith('"') else value
port, user, password = account['port'], account['user'], account['password']
parent = os.path.dirname(src)
files = sorted(os.path.join(r, f) for r, _, fs in os.walk(src) for f in fs)
def q(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'
def url(target, path):
    rel = os.path.relpath(path, parent).encode('gbk')
    return 'ftp://127.0.0.1:%s/bench/%s/%s' % (port, target, urllib.parse.quote(rel, safe='/'))
def config(name, group, target):
    with open(os.path.join(work, name), 'w', encoding='utf-8') as f:
        f.write('user = %s\nftp-create-dirs\nsilent\nshow-error\nwrite-out = "%%{time_total}\\n"\n'
                % q(user + ':' + password))
        for path in group:
            f.write('upload-file = %s\nurl = %s\n' % (q(path), q(url(target, path))))
for target in ('curl_all', 'curl_dirs'):
    os.makedirs(os.path.join(work, target), exist_ok=True)
    config(os.path.join(target, 'all.cfg'), files, 'TARGET')
    by_dir = {}
    for path in files:
        by_dir.setdefault(os.path.dirname(path), []).append(path)
    for i, d in enumerate(sorted(by_dir)):
        config(os.path.join(target, 'dir%02d.cfg' % i), by_dir[d], 'TARGET')
PY
umask 022
# Each run uploads into a fresh remote folder, removed afterwards.
curl_all() { sed "s#/bench/TARGET/#/bench/$1/#" "$work/curl_all/all.cfg" > "$work/run.cfg"; curl -K "$work/run.cfg"; }
curl_dirs() {
  local cfg
  for cfg in "$work"/curl_dirs/dir*.cfg; do
    sed "s#/bench/TARGET/#/bench/$1/#" "$cfg" > "$work/run.cfg"; curl -K "$work/run.cfg"
  done
}

runs=${RUNS:-5}
now() { date +%s%N; }
stats() { sort -n | awk '{v[NR]=$1} END{printf "best %d median %d", v[1], v[int((NR+1)/2)]}'; }
ratio() { "$py" -c "import sys; a=sys.argv[1].split(); b=sys.argv[2].split(); print('ours/%s: best %.2f median %.2f' % (sys.argv[3], int(b[1])/int(a[1]), int(b[3])/int(a[3])))" "$@"; }
slow() { awk '$1 >= 0.9 {n++} END{print n+0}'; }

echo "== upload of the course folder to the loopback stand-in ($runs runs each, interleaved)"
: > "$work/t_ours"; : > "$work/t_all"; : > "$work/t_dirs"; : > "$work/s_all"; : > "$work/s_dirs"
for i in $(seq "$runs"); do
  mkdir -p "$state/ftp/bench/ours$i"
  s=$(now); last=$("$bench" upload "$src" "/bench/ours$i/"); e=$(now)
  echo $(( (e - s) / 1000000 )) >> "$work/t_ours"
  s=$(now); curl_all "all$i" > "$work/w"; e=$(now)
  echo $(( (e - s) / 1000000 )) >> "$work/t_all"; slow < "$work/w" >> "$work/s_all"
  s=$(now); curl_dirs "dirs$i" > "$work/w"; e=$(now)
  echo $(( (e - s) / 1000000 )) >> "$work/t_dirs"; slow < "$work/w" >> "$work/s_dirs"
  for t in "ours$i" "all$i" "dirs$i"; do
    diff -r "$src" "$state/ftp/bench/$t/课程包" >/dev/null || { echo "run $i: $t differs from the local folder"; exit 1; }
    rm -rf "${state:?}/ftp/bench/$t"
  done
done
echo "uploaded trees identical to the local folder (every run, all three)"
o=$(stats < "$work/t_ours"); a=$(stats < "$work/t_all"); d=$(stats < "$work/t_dirs")
echo "ours ms: $o   (last run: $last)"
echo "curl, one invocation ms: $a   transfers of 0.9 s or more per run: $(paste -sd' ' "$work/s_all")"
echo "curl, one per folder ms: $d   transfers of 0.9 s or more per run: $(paste -sd' ' "$work/s_dirs")"
ratio "$a" "$o" "curl one invocation"
ratio "$d" "$o" "curl per folder"

echo "== peak memory (kB)"
mkdir -p "$state/ftp/bench/oursm"
echo "ours: $("$bench" upload "$src" /bench/oursm/ | sed 's/.*peak_rss_kb=\([^ ]*\).*/\1/')"
sed "s#/bench/TARGET/#/bench/allm/#" "$work/curl_all/all.cfg" > "$work/run.cfg"
/usr/bin/time -f %M -o "$work/rss" curl -K "$work/run.cfg" > /dev/null
echo "curl, one invocation: $(cat "$work/rss")"
# Memory flat: a folder of 50 small files gives the same peak as the full 100 MB one.
small=$work/small/课程包
mkdir -p "$small"; find "$src/common" -type f -size -120k | head -50 | xargs cp -t "$small"
mkdir -p "$state/ftp/bench/small"
echo "ours, 50 small files only: $("$bench" upload "$small" /bench/small/ | sed 's/.*peak_rss_kb=\([^ ]*\).*/\1/')"

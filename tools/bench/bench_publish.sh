#!/usr/bin/env bash
# Benchmark of publishing a course (pack, FTP upload, the server's unpack) against `zip -r`, `curl -T` and
# one curl call of the unpack request for the same folder, in interleaved runs.
# Usage: bench_publish.sh BUILD_DIR [PAGES]   (bench_publish built there, Release; run by hand, not by ctest)
# Starts its own stand-in in BUILD_DIR/bench-standin and generates a course of PAGES pages (1,000 by default)
# with tools/coursegen/make_course.py.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
pages=${2:-1000}
here=$(cd "$(dirname "$0")" && pwd)
standin=$here/../platform-standin
bench=$build/bin/bench_publish
work=$build/bench-publish-work
state=$build/bench-standin
py=/usr/bin/python3

rm -rf "$work"; mkdir -p "$work/src" "$work/ref"
bash "$standin/start.sh" "$state" >/dev/null
trap 'bash "$standin/stop.sh" "$state" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
export VEMO_SERVICES_INI=$state/services.ini QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/xdg
mkdir -m 700 "$work/xdg"

name='一年级语文上册基准课程'
"$py" "$here/../coursegen/make_course.py" "$work/src/$name" "$pages" >/dev/null
echo "course folder: $pages pages, $(find "$work/src/$name" -type f | wc -l) files," \
     "$(du -sb "$work/src/$name" | cut -f1) bytes"

# curl: the account stays in a private config file.
umask 077
read -r port api < <("$py" - "$VEMO_SERVICES_INI" "$work/curl.cfg" <<'PY'
import sys
ini, cfg = sys.argv[1:]
values, group = {}, None
for line in open(ini, encoding='utf-8'):
    line = line.strip()
    if line.startswith('['):
        group = line[1:-1]
    elif '=' in line:
        key, value = line.split('=', 1)
        values[(group, key)] = value[1:-1] if value.startswith('"') and value.endswith('"') else value
user, password = values[('ftp', 'user')], values[('ftp', 'password')]
with open(cfg, 'w', encoding='utf-8') as f:
    f.write('user = "%s"\nftp-create-dirs\nsilent\nshow-error\n' % (user + ':' + password).replace('"', '\\"'))
print(values[('ftp', 'port')], values[('platform', 'api_base')])
PY
)
umask 022

runs=${RUNS:-7}
now() { date +%s%N; }
: > "$work/t_ours"; : > "$work/t_ours_nowait"; : > "$work/t_ref"; : > "$work/u_ours"; : > "$work/u_ref"
for i in $(seq "$runs"); do
  ours=$((90000 + i)); ref=$((91000 + i))
  # Its system log goes into the work folder.
  line=$(cd "$work" && "$bench" "$work/src/$name" "$ours" 2>> "$work/bench.err") \
    || { echo "run $i: $(grep '^publish failed:' "$work/bench.err" | tail -n 1)"; exit 1; }
  ms=$(sed 's/.*publish ms=\([0-9]*\).*/\1/' <<< "$line")
  echo "$ms" >> "$work/t_ours"; echo $((ms - 2000)) >> "$work/t_ours_nowait"
  sed 's/.*upload_done_ms=\([0-9]*\).*/\1/' <<< "$line" >> "$work/u_ours"
  s=$(now)
  (cd "$work/src" && zip -r -q "$work/ref/$ref.zip" "$name")
  curl -K "$work/curl.cfg" -T "$work/ref/$ref.zip" "ftp://127.0.0.1:$port/work/user_course/$ref/$ref.zip"
  echo $(( ($(now) - s) / 1000000 )) >> "$work/u_ref"
  curl -sS "$api/api/Platform/UnZipFn?fileToUnZip=work%2Fuser_course%2F$ref%2F$ref.zip&zipedFolder=work%2Fuser_course%2F$ref%2F" \
    | grep -q '"Code": 0' || { echo "run $i: the reference unpack failed"; exit 1; }
  e=$(now)
  echo $(( (e - s) / 1000000 )) >> "$work/t_ref"
  for id in "$ours" "$ref"; do
    # The copy's own record of what it was published as stays on this computer.
    diff -r -x coursecopy.record "$work/src/$name" "$state/ftp/work/user_course/$id/$name" >/dev/null \
      || { echo "run $i: the published copy of $id differs from the local folder"; exit 1; }
    rm -rf "${state:?}/ftp/work/user_course/$id"
  done
  rm -rf "$work/src/workTemp" "$work/ref/$ref.zip"
done
echo "published trees identical to the local folder (every run, both ways)"
stats() { sort -n | awk '{v[NR]=$1} END{printf "best %d median %d", v[1], v[int((NR+1)/2)]}'; }
o=$(stats < "$work/t_ours"); w=$(stats < "$work/t_ours_nowait"); r=$(stats < "$work/t_ref")
echo "ours ms: $o   (peak memory of the last run: ${line##*peak_rss_kb=} kB)"
echo "ours less the fixed 2 s pause before the unpack request, ms: $w"
echo "zip -r + curl -T + unpack request ms: $r"
echo "packed and uploaded, ours ms: $(stats < "$work/u_ours")   zip -r + curl -T ms: $(stats < "$work/u_ref")"
"$py" -c "import sys; a=sys.argv[1].split(); b=sys.argv[2].split(); c=sys.argv[3].split()
print('ours/reference: best %.2f median %.2f; without the pause: best %.2f median %.2f' % (
    int(a[1])/int(c[1]), int(a[3])/int(c[3]), int(b[1])/int(c[1]), int(b[3])/int(c[3])))" "$o" "$w" "$r"

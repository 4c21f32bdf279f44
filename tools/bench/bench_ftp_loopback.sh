#!/usr/bin/env bash
# Benchmark of the FTP tool's folder upload to the tests' own FTP server (pyftpdlib, no root needed), and of the
# commands it sends. Usage: bench_ftp_loopback.sh BUILD_DIR [OTHER_BUILD_DIR]   (bench_ftp built there, Release)
# Makes the course folder of bench_ftp.sh (500 files, 100 MB, 41 folders of files) and uploads it into a fresh
# server folder, RUNS rounds (9 by default); with a second build the two take turns (ABAB). Prints the median and
# best time of each, the median of the per-round ratios (BUILD_DIR / OTHER_BUILD_DIR) and the commands each sent.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
server=$here/../../tests/platform/ftp/data/ftpserver.py
py=/usr/bin/python3
builds=("$(cd "${1:?build folder}" && pwd)")
[ -n "${2:-}" ] && builds+=("$(cd "$2" && pwd)")
work=$(mktemp -d)
trap '[ -n "${spid:-}" ] && kill "$spid" 2>/dev/null; rm -rf "$work"' EXIT

"$py" "$here/make_upload_folder.py" "$work/src/课程包"

# One upload by the build $1 into a fresh server; appends its seconds to $2 and leaves the server's command log.
upload() {
  rm -rf "$work/root" "$work/log"; mkdir -p "$work/root/up"
  "$py" "$server" --dir "$work/root" --user u --password p --log "$work/log" > "$work/port" 2>&1 &
  spid=$!
  for _ in $(seq 100); do grep -q PORT "$work/port" 2>/dev/null && break; sleep 0.05; done
  VEMO_FTP_HOST=127.0.0.1 VEMO_FTP_PORT=$(awk '/PORT/{print $2}' "$work/port") VEMO_FTP_USER=u VEMO_FTP_PASSWORD=p \
    VEMO_SERVICES_INI=$work/none.ini "$1/bin/bench_ftp" upload "$work/src/课程包" /up/ > "$work/out"
  kill "$spid"; wait "$spid" 2>/dev/null || true; spid=
  [ "$(find "$work/root/up" -type f | wc -l)" = 500 ] || { echo "the upload of $1 is not whole"; exit 1; }
  sed 's/.*upload seconds=\([^ ]*\).*/\1/' "$work/out" >> "$2"
}
counts() { awk '{print $1}' "$work/log" | sort | uniq -c | awk '{printf "%s=%s ", $2, $1}'; echo; }

runs=${RUNS:-9}
for i in "${!builds[@]}"; do : > "$work/t$i"; done
for _ in $(seq "$runs"); do
  for i in "${!builds[@]}"; do upload "${builds[$i]}" "$work/t$i"; done
done
for i in "${!builds[@]}"; do
  "$py" -c "import sys, statistics as s
t=[float(x) for x in open(sys.argv[1])]; print('%s: median %.3f s, best %.3f s' % (sys.argv[2], s.median(t), min(t)))" \
    "$work/t$i" "${builds[$i]}"
done
if [ "${#builds[@]}" = 2 ]; then
  "$py" -c "import sys, statistics as s
a=[float(x) for x in open(sys.argv[1])]; b=[float(x) for x in open(sys.argv[2])]
print('ratio (first / second): median of rounds %.3f, of medians %.3f' % (s.median([x / y for x, y in zip(a, b)]), s.median(a) / s.median(b)))" \
    "$work/t0" "$work/t1"
fi
for i in "${!builds[@]}"; do upload "${builds[$i]}" /dev/null; echo "commands of ${builds[$i]}: $(counts)"; done

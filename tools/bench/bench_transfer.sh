#!/usr/bin/env bash
# Benchmark of the course package transfer against curl and unzip in the same run.
# Usage: bench_transfer.sh BUILD_DIR   (bench_transfer built there; run by hand, not by ctest)
# Starts its own stand-in in BUILD_DIR/bench-standin, serves a 200 MB package from it,
# makes a 2,000-file 200 MB package, extracts it into a new folder and then over the
# extracted course, and prints the times and ratios.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
standin=$here/../platform-standin
bench=$build/bin/bench_transfer
work=$build/bench-work
state=$build/bench-standin
py=/usr/bin/python3

rm -rf "$work"; mkdir -p "$work"
bash "$standin/start.sh" "$state" >/dev/null
trap 'bash "$standin/stop.sh" "$state" >/dev/null 2>&1 || true; rm -rf "$work" "$state/files/bench"' EXIT
files_base=$(sed -n 's/^files_base="\(.*\)"$/\1/p' "$state/services.ini")

# Payload: 200 MB; half random, half text, so neither side is only memcpy or only inflate.
mkdir -p "$state/files/bench"
"$py" - "$state/files/bench/big.zip" "$work/src/pkg" <<'PY'
import os, random, sys
big, src = sys.argv[1], sys.argv[2]
rnd = random.Random(7)
with open(big, 'wb') as f:
    for _ in range(200):
        f.write(rnd.randbytes(1 << 20))
words = [('字%d ' % i).encode('utf-8') for i in range(5000)]
for i in range(2000):
    d = os.path.join(src, 'd%02d' % (i // 100))
    os.makedirs(d, exist_ok=True)
    size = 100 * 1024
    if i % 2:
        data = rnd.randbytes(size)
    else:
        data = b''.join(rnd.choice(words) for _ in range(size // 6))[:size]
    with open(os.path.join(d, 'f%04d.bin' % i), 'wb') as f:
        f.write(data)
PY

runs=${RUNS:-7}
ms() { local s e; s=$(date +%s%N); "$@" >/dev/null; e=$(date +%s%N); echo $(( (e - s) / 1000000 )); }
# Best and median of a list of milliseconds.
stats() { sort -n | awk '{v[NR]=$1} END{printf "best %d median %d", v[1], v[int((NR+1)/2)]}'; }
ratio() { "$py" -c "import sys; a=sys.argv[1].split(); b=sys.argv[2].split(); print('%s ours/%s: best %.2f median %.2f' % (sys.argv[3], sys.argv[4], int(b[1])/int(a[1]), int(b[3])/int(a[3])))" "$@"; }

# The server's own speed varies from run to run: the two clients take turns.
# SKIP_DOWNLOAD=1 measures the zip threads alone.
if [ "${SKIP_DOWNLOAD:-0}" != 1 ]; then
echo "== download of 200 MB from the loopback stand-in ($runs runs each, interleaved)"
url=$files_base/bench/big.zip
: > "$work/t_curl"; : > "$work/t_ours"
for _ in $(seq "$runs"); do
  rm -f "$work/curl.bin" "$work/ours.bin"
  ms curl -s -o "$work/curl.bin" "$url" >> "$work/t_curl"
  s=$(date +%s%N); last=$("$bench" download "$url" "$work/ours.bin"); e=$(date +%s%N)
  echo $(( (e - s) / 1000000 )) >> "$work/t_ours"
done
cmp "$work/curl.bin" "$work/ours.bin"
c=$(stats < "$work/t_curl"); o=$(stats < "$work/t_ours")
echo "curl ms: $c   ours ms: $o"
echo "last run of ours: $last"
ratio "$c" "$o" download curl
fi

echo "== package of 2,000 files, 200 MB"
"$bench" pack "$work/src/pkg" "$work/pkg.zip"
ls -l "$work/pkg.zip" | awk '{print "package bytes:", $5}'
: > "$work/t_unzip"; : > "$work/t_ex"
for _ in $(seq "$runs"); do
  rm -rf "$work/u1" "$work/u2"
  ms unzip -q -o "$work/pkg.zip" -d "$work/u1" >> "$work/t_unzip"
  ms "$bench" extract "$work/pkg.zip" "$work/u2" >> "$work/t_ex"
done
diff -r "$work/u1" "$work/u2" >/dev/null && echo "extracted trees identical"
u=$(stats < "$work/t_unzip"); x=$(stats < "$work/t_ex")
echo "unzip ms: $u   ours ms: $x"
ratio "$u" "$x" extract unzip

# A course downloaded again: every file of the package is there already and is replaced.
echo "== the same package over the extracted course ($runs runs each, interleaved)"
: > "$work/t_unzip2"; : > "$work/t_ex2"
for _ in $(seq "$runs"); do
  ms unzip -q -o "$work/pkg.zip" -d "$work/u1" >> "$work/t_unzip2"
  ms "$bench" extract "$work/pkg.zip" "$work/u2" >> "$work/t_ex2"
done
diff -r "$work/u1" "$work/u2" >/dev/null && echo "extracted trees identical"
u=$(stats < "$work/t_unzip2"); x=$(stats < "$work/t_ex2")
echo "unzip ms: $u   ours ms: $x"
ratio "$u" "$x" "extract over" unzip

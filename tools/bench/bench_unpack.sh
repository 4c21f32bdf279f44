#!/usr/bin/env bash
# The unpack of a new course by two builds, taking turns: what a change to the unpacker costs.
# Usage: bench_unpack.sh OLD_BUILD NEW_BUILD   (bench_transfer built in each, Release; by hand)
# Two new courses of 2,000 files each (100 KB files in 20 folders; 2 KB files in 100 folders),
# each unpacked into a new folder RUNS times (default 15) by each build, in turns whose order
# alternates. Prints the medians by the clock and of processor time, the ratio new/old of the
# medians and of each pair.
# RUNS and FOLDER_MODE (of the folder unpacked into) from the environment.
set -euo pipefail
old=$(cd "${1:?old build folder}" && pwd)/bin/bench_transfer
new=$(cd "${2:?new build folder}" && pwd)/bin/bench_transfer
runs=${RUNS:-15}
work=$(mktemp -d "${TMPDIR:-/tmp}/bench-unpack.XXXXXX")
# As a folder made under the usual umask; FOLDER_MODE=775 (a group's folder) gives every file a change of mode.
chmod "${FOLDER_MODE:-755}" "$work"
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 - "$work" <<'PY'
import os, random, sys
work = sys.argv[1]
rnd = random.Random(7)
words = [('字%d ' % i).encode('utf-8') for i in range(5000)]
for name, folders, size in (('large', 20, 100 * 1024), ('small', 100, 2 * 1024)):
    for i in range(2000):
        d = os.path.join(work, 'src', name, 'course', 'd%03d' % (i % folders))
        os.makedirs(d, exist_ok=True)
        data = rnd.randbytes(size) if i % 2 else b''.join(rnd.choice(words) for _ in range(size // 6))[:size]
        with open(os.path.join(d, 'f%04d.bin' % i), 'wb') as f:
            f.write(data)
PY

# Seconds by the clock (the unpack alone, as the bench tells it) and of processor time (user and
# system, the whole program): the second is less swayed by a busy machine.
TIMEFORMAT='%U %S'
measure() {
  local wall cpu
  cpu=$( { time "$1" extract "$2" "$3" > "$work/line"; } 2>&1 | awk '{print $1 + $2}')
  wall=$(sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' "$work/line")
  echo "$wall $cpu"
}
for kind in large small; do
  "$new" pack "$work/src/$kind/course" "$work/$kind.zip" >/dev/null
  : > "$work/t_old"; : > "$work/t_new"
  for i in $(seq "$runs"); do
    for turn in $( ((i % 2)) && echo "old new" || echo "new old"); do
      rm -rf "$work/out"
      bin=$old; [ "$turn" = new ] && bin=$new
      measure "$bin" "$work/$kind.zip" "$work/out" >> "$work/t_$turn"
    done
  done
  /usr/bin/python3 - "$kind" "$work/t_old" "$work/t_new" <<'PY'
import statistics, sys
kind = sys.argv[1]
old = [[float(x) for x in line.split()] for line in open(sys.argv[2])]
new = [[float(x) for x in line.split()] for line in open(sys.argv[3])]
for column, name in ((0, 'clock'), (1, 'processor')):
    o = [row[column] for row in old]
    n = [row[column] for row in new]
    pairs = [b / a for a, b in zip(o, n)]
    print('%s, %s: old median %.3f s, new median %.3f s, ratio of medians %.3f; pairs: median %.3f, %d of %d over 1.05'
          % (kind, name, statistics.median(o), statistics.median(n), statistics.median(n) / statistics.median(o),
             statistics.median(pairs), sum(p > 1.05 for p in pairs), len(pairs)))
PY
done

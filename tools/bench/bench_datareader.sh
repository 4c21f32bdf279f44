#!/usr/bin/env bash
# Benchmark of the data reader against Python's json module on the same values, then against
# the script engine it replaced.
# Usage: bench_datareader.sh BUILD_DIR [ROUNDS]   (bench_datareader built there, Release; run by hand,
#        not by ctest). ENGINE=0 leaves out the script engine part (about 30 s a round).
# Makes the page data files of a 1,000-page course in BUILD_DIR/bench-pagedata (each with a
# strict JSON twin for Python). Part 1: ROUNDS rounds (7 by default), each one process of the
# reader and one of Python (which goes first turns every round); each process reads all files
# once untimed, then times reading them (load: file read and parse) and reading and walking
# every value (walk). Prints medians and minima and the ratios reader / Python. Part 2: the
# reader against the script engine, interleaved inside one process.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
rounds=${2:-7}
py=/usr/bin/python3
work=$build/bench-pagedata
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
"$py" "$here/make_pagedata.py" "$work" 1000

get() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<< "$2"; }
stats() { sort -g | awk '{v[NR]=$1} END{printf "%s %s\n", v[int((NR+1)/2)], v[1]}'; }
: > "$work/reader.load"; : > "$work/reader.walk"; : > "$work/python.load"; : > "$work/python.walk"
digests=""
for round in $(seq "$rounds"); do
  for step in 0 1; do
    if (( (round + step) % 2 == 0 )); then
      way=reader; line=$("$build/bin/bench_datareader" --once "$work")
    else
      way=python; line=$("$py" "$here/bench_datareader.py" "$work")
    fi
    echo "round $round $way $line"
    get load_ms "$line" >> "$work/$way.load"
    get walk_ms "$line" >> "$work/$way.walk"
    digests+="$(get leaves "$line")/$(get digest "$line")"$'\n'
  done
done
read -r rl rlmin < <(stats < "$work/reader.load")
read -r pl plmin < <(stats < "$work/python.load")
read -r rw rwmin < <(stats < "$work/reader.walk")
read -r pw pwmin < <(stats < "$work/python.walk")
ratio() { echo "scale=2; $1 / $2" | bc; }
echo "== 1,000 files, $rounds rounds, ms for all files, median (minimum)"
echo "  load: reader $rl ($rlmin), python json $pl ($plmin): reader/python $(ratio "$rl" "$pl") median, $(ratio "$rlmin" "$plmin") minimum"
echo "  load and walk: reader $rw ($rwmin), python json $pw ($pwmin): reader/python $(ratio "$rw" "$pw") median, $(ratio "$rwmin" "$pwmin") minimum"
if [ "$(sort -u <<< "${digests%$'\n'}" | wc -l)" = 1 ]; then
  echo "  same values read: yes"
else
  echo "  same values read: NO"; exit 1
fi

if [ "${ENGINE:-1}" != 0 ]; then
  echo "== against the script engine"
  "$build/bin/bench_datareader" "$work" "$rounds"
fi

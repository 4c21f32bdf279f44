#!/usr/bin/env bash
# Benchmark of the editor window on generated courses of 1,000 and 8,000 pages: opening one to
# the first page of its first lesson, against cat of the files that opening reads (the three
# navigation files and the first page's data file), interleaved (cat, open, cat, open, ...) for
# ROUNDS rounds; each open is the median of three timed openings of bench_editor (a fresh
# window each). Then 100 page switches on the 1,000-page course (each saves the page left and
# loads the next one), time per switch.
# Usage: bench_editor.sh BUILD_DIR [ROUNDS]   (bench_editor built there, Release; run by hand)
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
rounds=${2:-9}
here=$(cd "$(dirname "$0")" && pwd)
bench=$build/bin/bench_editor
work=$build/bench-editor
py=/usr/bin/python3
sizes=(1000 8000)
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

rm -rf "$work"; mkdir -p "$work"
median() { sort -n | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'; }
minimum() { sort -n | head -1; }
now() { date +%s%N; }
declare -A files
for n in "${sizes[@]}"; do
  project=$work/course$n
  "$py" "$here/../coursegen/make_course.py" "$project" "$n" > /dev/null
  first=$(ls -d "$project"/vemoyw/html/1000001/2000002/*/ | head -1)
  files[$n]="$project/vemoyw/js/json.js $project/vemoyw/frame/js/json.js $project/vemoyw/minFrame/js/json.js
    $(find "$first" -name json.js -path '*/js/*' -not -path '*backUp*')"
  : > "$work/cat$n"; : > "$work/open$n"
done

for r in $(seq "$rounds"); do
  for n in "${sizes[@]}"; do
    # shellcheck disable=SC2086
    s=$(now); cat ${files[$n]} > /dev/null; e=$(now)
    echo "scale=3; ($e - $s) / 1000000" | bc >> "$work/cat$n"
    line=$(cd "$build/bin" && "$bench" "$work/course$n" --runs 3 2>/dev/null)
    sed -n 's/.* open_ms=[^/]*\/\([^ ]*\).*/\1/p' <<< " $line" >> "$work/open$n"
  done
done

echo "$rounds rounds, cat and open interleaved; ms"
printf '%-6s %-18s %-18s %-18s %s\n' pages 'cat (med/min)' 'open (med/min)' 'open/cat (med/min)' 'vs 1,000 (med)'
base=$(median < "$work/open1000")
for n in "${sizes[@]}"; do
  cm=$(median < "$work/cat$n"); cn=$(minimum < "$work/cat$n")
  om=$(median < "$work/open$n"); on=$(minimum < "$work/open$n")
  printf '%-6s %-18s %-18s %-18s %s\n' "$n" "$cm/$cn" "$om/$on" \
    "$(echo "scale=2; $om / $cm" | bc)/$(echo "scale=2; $on / $cn" | bc)" "$(echo "scale=2; $om / $base" | bc)"
done
echo "switches: $(cd "$build/bin" && "$bench" "$work/course1000" --runs 1 --switches 100 2>/dev/null)"

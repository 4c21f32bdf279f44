#!/usr/bin/env bash
# Benchmark of the editor window on a generated 1,000-page course: opening it to the first page
# of its first lesson, against cat of the files that opening reads (the three navigation files
# and the first page's data file); then 100 page switches (each saves the page left and loads
# the next one), time per switch.
# Usage: bench_editor.sh BUILD_DIR   (bench_editor built there, Release; run by hand)
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
bench=$build/bin/bench_editor
work=$build/bench-editor
py=/usr/bin/python3
runs=${RUNS:-11}
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

rm -rf "$work"; mkdir -p "$work"
median() { sort -n | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'; }
now() { date +%s%N; }

project=$work/course1000
"$py" "$here/../coursegen/make_course.py" "$project" 1000 > /dev/null
first=$(ls -d "$project"/vemoyw/html/1000001/2000002/*/ | head -1)
files=("$project/vemoyw/js/json.js" "$project/vemoyw/frame/js/json.js" "$project/vemoyw/minFrame/js/json.js"
       $(find "$first" -name json.js -path '*/js/*' -not -path '*backUp*'))
: > "$work/cat"
for i in $(seq "$runs"); do
  s=$(now); cat "${files[@]}" > /dev/null; e=$(now)
  echo "scale=3; ($e - $s) / 1000000" | bc >> "$work/cat"
done
cat_ms=$(median < "$work/cat")
line=$(cd "$build/bin" && "$bench" "$project" --runs "$runs" --switches 100 2>/dev/null)
echo "cat of the opened files: ${cat_ms} ms (median of $runs)"
echo "editor: $line"
open=$(sed -n 's/.* open_ms=[^/]*\/\([^ ]*\).*/\1/p' <<< " $line")
echo "open / cat: $(echo "scale=1; $open / $cat_ms" | bc)"

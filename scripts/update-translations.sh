#!/usr/bin/env bash
# Writes the texts of the sources into each library's .ts (new texts come in unfinished);
# translate them, then build. The table is resources/translations/CMakeLists.txt.
set -euo pipefail
source "$(dirname "$0")/env.sh"
dir=$VEMO_ROOT/resources/translations
sed -n 's/^ *"\([^"|]*\)|\([^"]*\)"$/\1 \2/p' "$dir/CMakeLists.txt" | while read -r ts folders; do
  sources=()
  for f in $folders; do sources+=("$VEMO_ROOT/$f"); done
  lupdate -silent -no-obsolete -locations none "${sources[@]}" -ts "$dir/$ts"
done

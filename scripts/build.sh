#!/usr/bin/env bash
# Configures and builds everything into $VEMO_BUILD_DIR (default: build/) with $VEMO_BUILD_JOBS
# jobs (default: every core).
set -euo pipefail
source "$(dirname "$0")/env.sh"
start=$(date +%s)
cmake -S "$VEMO_ROOT" -B "$VEMO_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-Debug} \
  -DVEMO_DEBUG_INFO=${VEMO_DEBUG_INFO:-OFF} >/dev/null
cmake --build "$VEMO_BUILD_DIR" -j "$VEMO_JOBS"
echo "build: done in $(( $(date +%s) - start )) s with $VEMO_JOBS jobs"

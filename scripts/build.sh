#!/usr/bin/env bash
# Configures and builds everything into $VEMO_BUILD_DIR (default: build/).
set -euo pipefail
source "$(dirname "$0")/env.sh"
start=$(date +%s)
cmake -S "$VEMO_ROOT" -B "$VEMO_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-Debug} >/dev/null
cmake --build "$VEMO_BUILD_DIR" -j "$(nproc)"
echo "build: done in $(( $(date +%s) - start )) s"

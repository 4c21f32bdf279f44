#!/usr/bin/env bash
# Sets up a Debian 12 machine for the programs and the tests (scripts/install-deps.sh --tests: the
# tests' servers and file systems too, none left running or enabled), builds, and runs every test
# with CTest; both with $VEMO_BUILD_JOBS jobs (default: every core).
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$VEMO_ROOT/scripts/install-deps.sh" --tests
bash "$VEMO_ROOT/scripts/build.sh"
cd "$VEMO_BUILD_DIR"
# Tests run headless; each test also gets this environment from CTest when run alone.
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 QT_QUICK_BACKEND=software
ctest --output-on-failure -j "$VEMO_JOBS" "$@"

# Sourced by the other scripts: where things are and how the build is cached.
VEMO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VEMO_BUILD_DIR=${VEMO_BUILD_DIR:-$VEMO_ROOT/build}
# A fresh clone in another folder reuses the compiler cache of earlier builds.
export CCACHE_BASEDIR=$VEMO_ROOT
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
# Build and test jobs (scripts/build.sh, test.sh and run.sh): VEMO_BUILD_JOBS, else every core.
VEMO_JOBS=${VEMO_BUILD_JOBS:-$(nproc)}
if ! [[ "$VEMO_JOBS" =~ ^[1-9][0-9]*$ ]]; then
  echo "VEMO_BUILD_JOBS must be a positive number, not '$VEMO_JOBS'" >&2
  exit 2
fi

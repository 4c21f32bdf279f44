# Sourced by the other scripts: where things are and how the build is cached.
VEMO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VEMO_BUILD_DIR=${VEMO_BUILD_DIR:-$VEMO_ROOT/build}
# A fresh clone in another folder reuses the compiler cache of earlier builds.
export CCACHE_BASEDIR=$VEMO_ROOT
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}

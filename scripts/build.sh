#!/usr/bin/env bash
# Configures and builds one build tree. Usage: scripts/build.sh <release|asan> [ninja targets...]
# BRISOLAN_WERROR=ON (or OFF) in the environment sets whether a warning in the project's own code fails
# the build; unset, the tree keeps what it was configured with (off in a new tree).
# BRISOLAN_JOBS sets how many compiler processes run at once (default: one per core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
shift || true

case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRISOLAN_SANITIZE=OFF) ;;
  asan)    flags=(-DCMAKE_BUILD_TYPE=Debug -DBRISOLAN_SANITIZE=ON) ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
werror=${BRISOLAN_WERROR:-}

dir="$root/build/$kind"
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/brisolan-ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
# Paths relative to the checkout, and no working-folder hashing, so every clone and worktree shares hits.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
if [ -n "$werror" ]; then
  flags+=(-DBRISOLAN_WERROR="$werror")
fi
if [ ! -f "$dir/build.ninja" ] || { [ -n "$werror" ] && ! grep -qx "BRISOLAN_WERROR:BOOL=$werror" "$dir/CMakeCache.txt"; }; then
  cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
fi
cmake --build "$dir" --parallel "${BRISOLAN_JOBS:-$(nproc)}" ${1:+--target "$@"}

#!/usr/bin/env bash
# Configures and builds one build tree. Usage: scripts/build.sh <release|asan> [ninja targets...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
shift || true

case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRISOLAN_SANITIZE=OFF) ;;
  asan)    flags=(-DCMAKE_BUILD_TYPE=Debug -DBRISOLAN_SANITIZE=ON) ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac

dir="$root/build/$kind"
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/brisolan-ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
# Paths relative to the checkout, and no working-folder hashing, so every clone and worktree shares hits.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)" ${1:+--target "$@"} 2>&1 \
  | grep -vE 'warning:|note:|^\s+[0-9]* \|| \|  |In (member |constructor|function|instantiation)|inlined from|^\s*\^|^\s+~|In file included|from /usr/share/juce' || true
test "${PIPESTATUS[0]}" -eq 0

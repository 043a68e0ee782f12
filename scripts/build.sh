#!/usr/bin/env bash
# Configures and builds one build tree. Usage: scripts/build.sh <release|asan|tsan> [ninja targets...]
# The tsan tree (ThreadSanitizer) is run by hand only; scripts/test.sh never builds it.
# BRISOLAN_WERROR=ON (or OFF) in the environment sets whether a warning in the project's own code fails
# the build; unset, the tree keeps what it was configured with (off in a new tree).
# BRISOLAN_SANITIZE_ALL=1 puts the interface's suites into the sanitizer tree too (left out by default).
# BRISOLAN_JOBS sets how many compiler processes run at once (default: one per core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
shift || true

# Line tables only: stack traces keep their files and lines, and the tree builds in about two thirds of
# the time that full debug information takes.
release_type=("CMAKE_BUILD_TYPE:STRING=RelWithDebInfo"
              "CMAKE_CXX_FLAGS_RELWITHDEBINFO:STRING=-O2 -g1 -DNDEBUG"
              "CMAKE_C_FLAGS_RELWITHDEBINFO:STRING=-O2 -g1 -DNDEBUG")
case "$kind" in
  release) flags=(-DBRISOLAN_SANITIZE=OFF "${release_type[@]/#/-D}") ;;
  asan)    flags=(-DBRISOLAN_SANITIZE=ON) ;;
  # GCC warns that the sanitizer does not model fences: the visualisation rings' fields they order are
  # atomics themselves, so no report can follow from them.
  tsan)    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRISOLAN_SANITIZE=OFF
                  "-DCMAKE_C_FLAGS=-fsanitize=thread" "-DCMAKE_CXX_FLAGS=-fsanitize=thread -Wno-tsan"
                  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread" "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread") ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
# Settings the environment holds the tree to; a tree configured otherwise is configured again.
settings=()
if [ -n "${BRISOLAN_WERROR:-}" ]; then
  settings+=("BRISOLAN_WERROR:BOOL=$BRISOLAN_WERROR")
fi
if [ "$kind" = asan ]; then
  # The release tree's build type and flags: the framework's units that the sanitizers leave out compile
  # there as in the release tree, and the compiler cache serves them from its build
  # (cmake/BrisolanBuildFlags.cmake).
  settings+=("${release_type[@]}")
  if [ "${BRISOLAN_SANITIZE_ALL:-0}" = 1 ]; then interface=ON; else interface=OFF; fi
  settings+=("BRISOLAN_SANITIZE_INTERFACE:BOOL=$interface")
fi

dir="$root/build/$kind"
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/brisolan-ccache}
# Room for two commits of both trees, so a worktree or an older commit does not evict the current one.
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-12G}
# Paths relative to the checkout, and no working-folder hashing, so every clone and worktree shares hits.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
configure=0
[ -f "$dir/build.ninja" ] || configure=1
for setting in "${settings[@]}"; do
  flags+=("-D$setting")
  grep -qx "$setting" "$dir/CMakeCache.txt" 2>/dev/null || configure=1
done
if [ "$configure" = 1 ]; then
  cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
fi
cmake --build "$dir" --parallel "${BRISOLAN_JOBS:-$(nproc)}" ${1:+--target "$@"}

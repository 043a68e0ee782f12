#!/usr/bin/env bash
# Sets up the machine, builds every test and the plug-in bundles, and runs all tests: the release tree
# (plug-in formats, app and bundle checks) and the sanitizer tree (unit tests under ASan and UBSan).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

# A warning in the project's own code fails the build (here and so in CI); BRISOLAN_WERROR=OFF in the
# environment lets an unfinished change build and run.
export BRISOLAN_WERROR=${BRISOLAN_WERROR:-ON}

"$root/scripts/build.sh" release
"$root/scripts/build.sh" asan brisolan_unit_tests

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
run_ctest() {
  local kind=$1; shift
  echo "== tests: $kind"
  (cd "$root/build/$kind" && xvfb-run -a -s "-screen 0 2560x1600x24" \
      ctest --output-on-failure --parallel "$(nproc)" --timeout 300 --repeat until-pass:2 "$@") || status=1
}
run_ctest release
run_ctest asan
exit $status

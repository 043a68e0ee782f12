#!/usr/bin/env bash
# Builds the ThreadSanitizer tree (build/tsan) and runs its suites: the engine's, the standalone host's, the
# interface's and the platform layer's. Run by hand only; scripts/test.sh never builds or runs this tree.
# Arguments go to ctest (e.g. -R BackgroundGallery). BRISOLAN_JOBS sets the compiler processes and the
# suites run at once (default: one per core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=${BRISOLAN_JOBS:-$(nproc)}
BRISOLAN_JOBS=$jobs "$root/scripts/build.sh" tsan processor_tests standalone_tests ui_tests platform_tests
cd "$root/build/tsan"
xvfb-run -a -s "-screen 0 2560x1600x24" \
  ctest -L '^(processor|standalone|ui|platform)' --output-on-failure --parallel "$jobs" "$@"

#!/usr/bin/env bash
# Builds the ThreadSanitizer tree (build/tsan) and runs its suites: the engine's, the standalone host's, the
# interface's and the platform layer's. Run by hand only; scripts/test.sh never builds or runs this tree.
# Arguments go to ctest (e.g. -R BackgroundGallery). BRISOLAN_JOBS sets the compiler processes and the
# suites run at once (default: one compiler per core, and as many suites as cores and memory allow).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# An interface suite holds up to some 3 GB under the sanitizer (its shadow memory included): more at once
# than the memory holds and the kernel ends one mid-run.
suite_kb=$(( 3 * 1024 * 1024 ))
by_memory=$(( $(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo) / suite_kb ))
suites=$(( by_memory < $(nproc) ? by_memory : $(nproc) ))
suites=${BRISOLAN_JOBS:-$(( suites > 0 ? suites : 1 ))}
BRISOLAN_JOBS=${BRISOLAN_JOBS:-$(nproc)} "$root/scripts/build.sh" tsan processor_tests standalone_tests ui_tests platform_tests
cd "$root/build/tsan"
xvfb-run -a -s "-screen 0 2560x1600x24" \
  ctest -L '^(processor|standalone|ui|platform)' --output-on-failure --parallel "$suites" "$@"

#!/usr/bin/env bash
# Sets up the machine, builds every test and the plug-in bundles, and runs all tests: the release tree
# (every suite, plug-in formats, app and bundle checks) and the sanitizer tree (the engine, preset,
# account, update, platform, standalone and tool suites under ASan and UBSan).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

# A warning in the project's own code fails the build (here and so in CI); BRISOLAN_WERROR=OFF in the
# environment lets an unfinished change build and run.
export BRISOLAN_WERROR=${BRISOLAN_WERROR:-ON}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# A failed test is run once more only where its cause lies outside the project and is known: the suites
# that start the system web view, whose page process can die under a busy machine. Every retried test is
# named in the summary; a failure of any other test stands.
retry_pattern='^(UserManualWindow|UserManualWindowShutdown|Signals/UserManualWindowPageProcess)$'
retried=()
status=0

# One job more than there are cores: many suites spend much of their time waiting (see below).
run_tests() {
  local kind=$1; shift
  (cd "$root/build/$kind" && xvfb-run -a -s "-screen 0 2560x1600x24" \
    ctest --output-on-failure --parallel "$(( $(nproc) + 1 ))" "$@")
}

# Every test entry writes its results to build/<kind>/test-results (see tests/CMakeLists.txt); this names
# each skipped test with its reason.
list_skipped() {
  local kind=$1
  python3 - "$root/build/$kind/test-results" "$kind" <<'PYTHON'
import pathlib, sys, xml.etree.ElementTree as tree
skipped = []
for results in sorted(pathlib.Path(sys.argv[1]).glob("*.xml")):
    for case in tree.parse(results).iter("testcase"):
        skip = case.find("skipped")
        if skip is not None:
            reason = " ".join(skip.get("message", "").split("\n")[1:]).strip() or skip.get("message", "")
            skipped.append(f"{case.get('classname')}.{case.get('name')}: {reason}")
print(f"== tests: {sys.argv[2]}, skipped: {len(skipped)}")
for line in sorted(set(skipped)):
    print(f"   {line}")
PYTHON
}

# Looks at how a tree's run went, and runs its retried tests once more.
finish_tests() {
  local kind=$1 passed=$2
  local dir="$root/build/$kind"
  [ "$passed" = 1 ] && return

  local failed=() again=() name
  if [ -f "$dir/Testing/Temporary/LastTestsFailed.log" ]; then
    mapfile -t failed < <(cut -d: -f2- "$dir/Testing/Temporary/LastTestsFailed.log")
  fi
  for name in "${failed[@]}"; do
    if [[ $name =~ $retry_pattern ]]; then again+=("$name"); else status=1; fi
  done
  if [ ${#failed[@]} -eq 0 ]; then status=1; fi
  [ ${#again[@]} -gt 0 ] || return 0

  local regex
  regex="^($(printf '%s|' "${again[@]}" | sed 's/[.[\*^$()+?{}]/\\&/g; s/|$//'))\$"
  echo "== tests: $kind, once more: ${again[*]}"
  if run_tests "$kind" -R "$regex"; then
    for name in "${again[@]}"; do retried+=("$kind: $name (passed the second time)"); done
  else
    for name in "${again[@]}"; do retried+=("$kind: $name (run twice)"); done
    status=1
  fi
}

# The sanitizer tree holds every suite but the interface's (see tests/CMakeLists.txt);
# BRISOLAN_SANITIZE_ALL=1 puts those in too. The release tree's tests run while the sanitizer tree builds:
# much of a test run is waiting (for a server's deadline, a window, a child process), and the compiler
# fills it. Their report is printed once the build is done.
# The tests of the editor in hosts run after the build, beside the sanitizer tree's tests (below).
hosted='^HostedEditor\.'
"$root/scripts/build.sh" release
rm -rf "$root/build/release/test-results" "$root/build/asan/test-results"
release_log=$(mktemp)
( if run_tests release -E "$hosted" > "$release_log" 2>&1; then echo 1; else echo 0; fi ) > "$release_log.passed" &
release_run=$!
if ! "$root/scripts/build.sh" asan brisolan_unit_tests; then
  wait "$release_run" || true
  exit 1
fi
wait "$release_run" || true
echo "== tests: release"
cat "$release_log"
finish_tests release "$(cat "$release_log.passed")"
rm -f "$release_log" "$release_log.passed"
# The editor in hosts runs beside the sanitizer tree's tests, each run on a display of its own: the host tests
# judge the CPU time the editor costs the host's loop, which the other run's load does not change. The second
# display is asked for once the first server holds its number.
hosted_log=$(mktemp)
# Counted from the folder's names alone: a server of other work on the machine may end between a listing's
# glob and its look at the file, and a failed look would end this script.
display_locks() {
  local locks
  shopt -s nullglob
  locks=(/tmp/.X*-lock)
  shopt -u nullglob
  echo "${#locks[@]}"
}
servers_before=$(display_locks)
( if run_tests release -R "$hosted" > "$hosted_log" 2>&1; then echo 1; else echo 0; fi ) > "$hosted_log.passed" &
hosted_run=$!
for _ in $(seq 100); do
  [ "$(display_locks)" -gt "$servers_before" ] && break
  kill -0 "$hosted_run" 2>/dev/null || break
  sleep 0.2
done
asan_log=$(mktemp)
if run_tests asan > "$asan_log" 2>&1; then asan_passed=1; else asan_passed=0; fi
wait "$hosted_run" || true

echo "== tests: release, the editor in hosts"
cat "$hosted_log"
finish_tests release "$(cat "$hosted_log.passed")"
rm -f "$hosted_log" "$hosted_log.passed"
list_skipped release

echo "== tests: asan"
cat "$asan_log"
rm -f "$asan_log"
finish_tests asan "$asan_passed"
list_skipped asan

echo "== retried tests: ${#retried[@]}"
for name in "${retried[@]}"; do echo "   $name"; done
exit $status

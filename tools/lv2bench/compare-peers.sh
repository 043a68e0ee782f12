#!/usr/bin/env bash
# Times this product's LV2 bundle beside the peer limiters installed on the machine (x42-dpl in
# sample-peak mode, the LSP stereo limiter at its defaults) in one run, on one core, at each block size;
# then, when bench binaries are given, the default and the full chain through the processor (the LV2
# wrapper's parameters are not control ports, so the full chain is timed in-process). Every figure is
# ns per sample and channel, the fastest of the passes. Two bundles (before and after a change) can be
# put side by side. With --instructions the plug-ins' run() is counted by callgrind instead of timed: the
# instructions per block, a figure no other load on the machine moves. With --memory nothing is timed: the
# resident memory of one instance alone and per instance of a set (--instances, 8 unless told), each run
# for ten blocks without an editor, at 44.1, 96 and 192 kHz.
#
#   tools/lv2bench/compare-peers.sh [--core N] [--passes P] [--lv2bench B] [--instructions]
#                                   [--memory [--instances N]] [--bench name=BENCH]... name=LV2_DIR...
set -euo pipefail
core=2 passes=5 lv2bench=build/release/tools/brisolan_lv2bench instructions=0 memory=0 instances=8
bundles=() benches=()
while [ $# -gt 0 ]; do
  case "$1" in
    --core) core=$2; shift 2 ;;
    --passes) passes=$2; shift 2 ;;
    --lv2bench) lv2bench=$2; shift 2 ;;
    --bench) benches+=("$2"); shift 2 ;;
    --instructions) instructions=1; shift ;;
    --memory) memory=1; shift ;;
    --instances) instances=$2; shift 2 ;;
    *) bundles+=("$1"); shift ;;
  esac
done
uri=https://brisolan.audio/plugins/brisolan-limiter

# MB per instance of `count` instances at `rate`, the remaining arguments naming the plug-in.
resident() {
  local rate=$1 count=$2; shift 2
  "$lv2bench" --memory --instances "$count" --rate "$rate" "$@" | sed -E 's/.* ([0-9.]+) MB per instance$/\1/'
}
if [ "$memory" = 1 ]; then
  printf '%-8s %-24s %10s %14s\n' rate plug-in alone "of $instances"
  for rate in 44100 96000 192000; do
    for entry in "${bundles[@]}"; do
      printf '%-8s %-24s %10s %14s\n' "$rate" "${entry%%=*}" "$(LV2_PATH="${entry#*=}" resident "$rate" 1 "$uri")" \
        "$(LV2_PATH="${entry#*=}" resident "$rate" "$instances" "$uri")"
    done
    printf '%-8s %-24s %10s %14s\n' "$rate" x42-dpl "$(resident "$rate" 1 --set truepeak=0 http://gareus.org/oss/lv2/dpl#stereo)" \
      "$(resident "$rate" "$instances" --set truepeak=0 http://gareus.org/oss/lv2/dpl#stereo)"
    printf '%-8s %-24s %10s %14s\n' "$rate" lsp-limiter "$(resident "$rate" 1 http://lsp-plug.in/plugins/lv2/limiter_stereo)" \
      "$(resident "$rate" "$instances" http://lsp-plug.in/plugins/lv2/limiter_stereo)"
  done
  exit 0
fi
run() { taskset -c "$core" "$lv2bench" --passes "$passes" --seconds 5 "$@" | sed -E 's/.*: ([0-9.]+) ns per sample and channel, ([0-9.]+) ns per block/\1 \2/'; }

# Half a second, run twice (the untimed pass and one timed), under callgrind: instructions per sample and
# channel, and per block.
count() {
  local block=$2 out
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='*runPlugin*' \
    "$lv2bench" --passes 1 --seconds 0.5 --rate 48000 "$@" > /dev/null 2>&1
  awk -v block="$block" '/^summary:/ { frames = int (24000 / block) * block; printf "%.1f %.0f\n", $2 / (2 * frames * 2), $2 / (2 * frames / block) }' "$out"
  rm -f "$out"
}
if [ "$instructions" = 1 ]; then
  run() { count "$@"; }
  printf '%-8s %-24s %10s %12s\n' block plug-in Ir/sample Ir/block
else
  printf '%-8s %-24s %10s %12s\n' block plug-in ns/sample ns/block
fi
for block in 16 32 64 512 4096; do
  for entry in "${bundles[@]}"; do
    printf '%-8s %-24s %s\n' "$block" "${entry%%=*}" "$(LV2_PATH="${entry#*=}" run --block "$block" "$uri" | awk '{printf "%10s %12s", $1, $2}')"
  done
  printf '%-8s %-24s %s\n' "$block" x42-dpl "$(run --block "$block" --set truepeak=0 http://gareus.org/oss/lv2/dpl#stereo | awk '{printf "%10s %12s", $1, $2}')"
  printf '%-8s %-24s %s\n' "$block" lsp-limiter "$(run --block "$block" http://lsp-plug.in/plugins/lv2/limiter_stereo | awk '{printf "%10s %12s", $1, $2}')"
done

for entry in "${benches[@]}"; do
  echo "== ${entry%%=*}: processor in blocks (full_chain 0 = default chain)"
  taskset -c "$core" "${entry#*=}" --benchmark_filter='processorInBlocksBenchmark' --benchmark_repetitions="$passes" \
    --benchmark_report_aggregates_only=false --benchmark_format=console 2>/dev/null \
    | awk '/processorInBlocksBenchmark/ && !/_mean|_median|_stddev|_cv/ { name=$1; for (i=1;i<=NF;i++) if ($i ~ /^ns_per_sample_channel=/) { split($i,a,"="); v=a[2]; sub(/ns$/,"",v); if (!(name in best) || v+0 < best[name]+0) best[name]=v } }
           END { for (n in best) print n, best[n], "ns/sample" }' | sort -t/ -k2,2n -k3,3n
done

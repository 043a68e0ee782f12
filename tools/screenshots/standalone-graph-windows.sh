#!/bin/bash
# Starts the standalone application on the current X display with a throw-away home, opens the SPLIT
# column and clicks the given points of the editor one after another, grabbing the screen after each step.
# Before each click the pointer rests on the bottom bar, so that no tooltip lies over the next point.
#   xvfb-run -a -s "-screen 0 1600x1000x24" tools/screenshots/standalone-graph-windows.sh "<app binary>" <output folder> [x,y ...]
# With the default 960 x 780 editor, these points add VECTOR, expand the graph bar, add P.SAMPLE, then
# open WAVEFORM, METERING and LOUD as windows (the inspector is full) and close WAVEFORM and METERING again:
#   576,78 922,78 669,78 669,116 764,116 846,116 669,116 764,116
set -eu
APP="$1"
OUT="$2"
shift 2
mkdir -p "$OUT"
. "$(dirname "$0")/standalone-start.sh"
start_standalone "$APP"

xdotool mousemove $((X + 152)) $((Y + 265)) click 1
sleep 1.5
import -window root "$OUT/app_split.png"

STEP=0
for point in "$@"; do
    STEP=$((STEP + 1))
    xdotool mousemove $((X + 300)) $((Y + 760))
    sleep 0.4
    xdotool mousemove $((X + ${point%,*})) $((Y + ${point#*,})) click 1
    sleep 1.5
    import -window root "$OUT/app_step${STEP}.png"
done

stop_standalone

#!/bin/bash
# Starts the standalone application on the current X display with a throw-away home, opens the top bar's
# category menu and then the bottom menu with xdotool, and grabs the screen after each step.
#   xvfb-run -a -s "-screen 0 1400x1000x24" tools/screenshots/standalone-bars.sh "<app binary>" <output folder>
# The clicks assume the default 960 x 780 editor: the category arrow at (234, 20), the menu button 20 px
# above the bottom edge at x 45.
set -eu
APP="$1"
OUT="$2"
mkdir -p "$OUT"
. "$(dirname "$0")/standalone-start.sh"
start_standalone "$APP"

import -window root "$OUT/app_editor.png"
xdotool mousemove $((X + 234)) $((Y + 20)) click 1
sleep 1.5
import -window root "$OUT/app_category_menu.png"
xdotool key Escape
sleep 0.8
xdotool mousemove $((X + 45)) $((Y + H - 20)) click 1
sleep 1.5
import -window root "$OUT/app_bottom_menu.png"

stop_standalone

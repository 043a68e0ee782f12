# Sourced by the standalone screenshot scripts: start_standalone "<app binary>" starts the application with
# a throw-away home, waits for its window and sets PID and the window's X, Y and H; stop_standalone ends it.
start_standalone() {
    export HOME="$(mktemp -d)"
    trap 'rm -rf "$HOME"' EXIT

    "$1" > /dev/null 2>&1 &
    PID=$!
    WID=""
    for _ in $(seq 1 40); do
        WID=$(xdotool search --pid "$PID" --onlyvisible 2>/dev/null | head -1 || true)
        [ -n "$WID" ] && break
        sleep 0.5
    done
    [ -n "$WID" ] || { echo "no window"; kill "$PID"; exit 1; }
    sleep 3

    X=$(xwininfo -id "$WID" | awk '/Absolute upper-left X/{print $4}')
    Y=$(xwininfo -id "$WID" | awk '/Absolute upper-left Y/{print $4}')
    H=$(xwininfo -id "$WID" | awk '/Height/{print $2}')
}

stop_standalone() {
    kill "$PID"
    wait "$PID" 2>/dev/null || true
}

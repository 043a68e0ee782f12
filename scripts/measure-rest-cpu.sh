#!/bin/bash
# Measures what the standalone application costs at rest: started with a throw-away home (so no saved audio
# device and the default editor size), left alone until start-up is over, then the processor time it takes
# over a window of wall-clock time, read from /proc/<pid>/stat (user + system).
#   scripts/measure-rest-cpu.sh [app binary] [seconds=20] [runs=1] [settle seconds=8]
# Without a DISPLAY it runs itself under xvfb-run. Prints one line per run and the median, in percent of
# one core, for the application and for the X server it draws on.
# The application starts with its input muted, as on a first start, so the top bar's audio button shows
# its ripple; INPUT_UNMUTED=1 starts it unmuted instead (a saved audio state saying so).
# GRAPH_TILES="spectrum spectrogram" starts it on the graph page with those tiles (kinds as the graph layout
# names them: vectorscope polar_sample polar_level spectrum spectrogram waveform metering loudness), through
# a saved plug-in state that holds only the page and the layout.
# EDITOR_SIZE=2550x2040 starts the editor at that size; BACKGROUND_PLAYING=1 starts it with the background's
# animation playing (the state also carries these); SPECTROGRAM_PROJECTION=classic (or 3d, the default)
# starts the spectrogram in that projection. SCREEN=WxH sets the virtual screen (default 1400x1000,
# grown to fit EDITOR_SIZE). SCREENSHOT=file.png grabs the window at the end of the first run.
# PROGRAMME=1 plays programme through the application: a JACK server of its own on the dummy driver (paced
# by a timer, 48 kHz, 256-frame periods) behind ALSA's default device (the throw-away home's .asoundrc), and
# pink noise read into the device's input; the input starts unmuted, and the device is opened at the
# server's 48 kHz (a saved device setup), so that no rate converter runs inside the application.
# PROGRAMME=silence plays the same way, with digital silence (zeros) in place of the pink noise.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
APP="${1:-$ROOT/build/release/BrisolanLimiter_artefacts/RelWithDebInfo/Standalone/Brisolan Limiter}"
SECONDS_TO_MEASURE="${2:-20}"
RUNS="${3:-1}"
SETTLE="${4:-8}"

if [ -z "${DISPLAY:-}" ]; then
    SCREEN="${SCREEN:-1400x1000}"
    if [ -n "${EDITOR_SIZE:-}" ]; then
        SCREEN="$(( ${EDITOR_SIZE%x*} + 100 ))x$(( ${EDITOR_SIZE#*x} + 100 ))"
    fi
    exec xvfb-run -a -s "-screen 0 ${SCREEN}x24" "$0" "$APP" "$SECONDS_TO_MEASURE" "$RUNS" "$SETTLE"
fi

[ -x "$APP" ] || { echo "no application at $APP" >&2; exit 1; }
TICKS=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

x_server_pid() {
    local display="${DISPLAY#:}"
    display="${display%%.*}"
    pgrep -n -f "Xvfb :$display( |$)" || true
}

percent() { awk -v t="$1" -v hz="$TICKS" -v s="$SECONDS_TO_MEASURE" 'BEGIN { printf "%.2f", 100.0 * t / (hz * s) }'; }

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The plug-in state blob: "VC2!", the text's length with its terminating zero (little-endian), the text, a zero.
# It holds only what the environment asks for: the graph page and its layout, the editor's size, the
# background's animation.
write_state() {
    local attributes="" children="" graphs="" kind
    if [ -n "${GRAPH_TILES:-}" ]; then
        for kind in $GRAPH_TILES; do
            graphs="$graphs&lt;Graph kind=&quot;$kind&quot;/&gt;"
        done
        attributes="$attributes ui_editor_last_main_route=\"graphs\" graph_layout_full=\"&lt;GraphLayout mode=&quot;full&quot;&gt;$graphs&lt;/GraphLayout&gt;\""
    fi
    if [ -n "${EDITOR_SIZE:-}" ]; then
        attributes="$attributes ui_editor_main_w=\"${EDITOR_SIZE%x*}\" ui_editor_main_h=\"${EDITOR_SIZE#*x}\""
    fi
    if [ "${BACKGROUND_PLAYING:-0}" = 1 ]; then
        children="<PARAM id=\"bgAnimationPaused\" value=\"0\"/>"
    fi
    if [ -n "${SPECTROGRAM_PROJECTION:-}" ]; then
        children="$children<PARAM id=\"spectrogram_projection\" value=\"$([ "$SPECTROGRAM_PROJECTION" = classic ] && echo 0 || echo 1)\"/>"
    fi
    local text="<IXENLimiterState><Parameters$attributes>$children</Parameters></IXENLimiterState>"
    local length=$(( ${#text} + 1 ))
    mkdir -p "$(dirname "$1")"
    {
        printf 'VC2!'
        printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $((length & 255)) $(((length >> 8) & 255)) $(((length >> 16) & 255)) $(((length >> 24) & 255)))"
        printf '%s\0' "$text"
    } > "$1"
}

# Pink noise (Paul Kellet's filter over white noise), 40 s of 32-bit float stereo at 48 kHz, about -14 dBFS.
write_pink_noise() {
    python3 - "$1" <<'PYTHON'
import array, random, sys
random.seed(7)
b = [0.0] * 7
out = array.array('f')
for _ in range(48000 * 40):
    w = random.uniform(-1.0, 1.0)
    b[0] = 0.99886 * b[0] + w * 0.0555179; b[1] = 0.99332 * b[1] + w * 0.0750759
    b[2] = 0.96900 * b[2] + w * 0.1538520; b[3] = 0.86650 * b[3] + w * 0.3104856
    b[4] = 0.55000 * b[4] + w * 0.5329522; b[5] = -0.7616 * b[5] - w * 0.0168980
    v = (sum(b[:6]) + b[6] + w * 0.5362) * 0.035
    b[6] = w * 0.115926
    out.append(v); out.append(v * 0.9)
open(sys.argv[1], 'wb').write(out.tobytes())
PYTHON
}

PLAYING=0
case "${PROGRAMME:-0}" in
    1|silence) PLAYING=1 ;;
esac

JACK_PID=""
# A server stopped by SIGINT leaves the process-wide table of JACK servers as it found it.
stop_jack() { [ -n "$JACK_PID" ] && kill -INT "$JACK_PID" 2>/dev/null; wait "$JACK_PID" 2>/dev/null || true; JACK_PID=""; }
if [ "$PLAYING" = 1 ]; then
    INPUT_RAW=$(mktemp --suffix .raw)
    if [ "$PROGRAMME" = silence ]; then
        head -c $(( 48000 * 40 * 8 )) /dev/zero > "$INPUT_RAW"
    else
        write_pink_noise "$INPUT_RAW"
    fi
    export JACK_DEFAULT_SERVER="brisolan-measure-$$"
    export JACK_NO_AUDIO_RESERVATION=1
    jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 -C 2 -P 2 > /dev/null 2>&1 &
    JACK_PID=$!
    trap 'stop_jack; rm -f "$INPUT_RAW"' EXIT
    sleep 2
    kill -0 "$JACK_PID" 2>/dev/null || { echo "the JACK server did not start" >&2; exit 1; }
fi

# The throw-away home's ALSA default: the programme file in, the JACK server's ports out.
write_asoundrc() {
    cat > "$1/.asoundrc" <<ALSA
pcm.!default { type plug; slave.pcm "brisolan_noise" }
pcm.brisolan_noise { type file; slave.pcm "brisolan_jack"; file "/dev/null"; infile "$INPUT_RAW"; format "raw" }
pcm.brisolan_jack {
    type jack
    playback_ports { 0 system:playback_1 1 system:playback_2 }
    capture_ports { 0 system:capture_1 1 system:capture_2 }
}
ALSA
}

XPID=$(x_server_pid)
APP_FIGURES=()
X_FIGURES=()

for run in $(seq 1 "$RUNS"); do
    HOME_DIR=$(mktemp -d)
    if [ "$PLAYING" = 1 ]; then
        write_asoundrc "$HOME_DIR"
    fi
    STATE_DIR="$HOME_DIR/Music/brisolan/product/BRISOLAN_LIMITER/state"
    if [ "$PLAYING" = 1 ]; then
        # The device at the JACK server's own rate, as a user picks it: at any other rate ALSA's rate
        # converter would run inside the application and be counted as its cost.
        mkdir -p "$STATE_DIR"
        echo '<?xml version="1.0" encoding="UTF-8"?><DEVICESETUP deviceType="ALSA" audioOutputDeviceName="default" audioInputDeviceName="default" audioDeviceRate="48000" shouldMuteInput="0"/>' > "$STATE_DIR/audio_device_state.xml"
    elif [ "${INPUT_UNMUTED:-0}" = 1 ]; then
        mkdir -p "$STATE_DIR"
        echo '<?xml version="1.0" encoding="UTF-8"?><AUDIODEVICESTATE shouldMuteInput="0"/>' > "$STATE_DIR/audio_device_state.xml"
    fi
    if [ -n "${GRAPH_TILES:-}${EDITOR_SIZE:-}${SPECTROGRAM_PROJECTION:-}" ] || [ "${BACKGROUND_PLAYING:-0}" = 1 ]; then
        write_state "$HOME_DIR/Music/brisolan/product/BRISOLAN_LIMITER/state/plugin_state.bin"
    fi
    HOME="$HOME_DIR" "$APP" > /dev/null 2>&1 &
    PID=$!

    WID=""
    for _ in $(seq 1 60); do
        WID=$(xdotool search --pid "$PID" --onlyvisible 2>/dev/null | head -1 || true)
        [ -n "$WID" ] && break
        sleep 0.5
    done
    if [ -z "$WID" ]; then
        echo "run $run: no window appeared" >&2
        kill "$PID" 2>/dev/null || true
        rm -rf "$HOME_DIR"
        exit 1
    fi

    sleep "$SETTLE"
    APP_START=$(cpu_ticks "$PID")
    X_START=0
    [ -n "$XPID" ] && X_START=$(cpu_ticks "$XPID")
    sleep "$SECONDS_TO_MEASURE"
    APP_END=$(cpu_ticks "$PID")
    X_END=0
    [ -n "$XPID" ] && X_END=$(cpu_ticks "$XPID")

    if [ -n "${SCREENSHOT:-}" ] && [ "$run" = 1 ]; then
        import -window "$WID" "$SCREENSHOT" || echo "no screenshot" >&2
    fi

    kill "$PID" 2>/dev/null || true
    wait "$PID" 2>/dev/null || true
    rm -rf "$HOME_DIR"

    APP_PERCENT=$(percent $((APP_END - APP_START)))
    X_PERCENT=$(percent $((X_END - X_START)))
    APP_FIGURES+=("$APP_PERCENT")
    X_FIGURES+=("$X_PERCENT")
    echo "run $run: application ${APP_PERCENT}% of one core, X server ${X_PERCENT}% over ${SECONDS_TO_MEASURE} s"
done

echo "median: application $(printf '%s\n' "${APP_FIGURES[@]}" | median)%, X server $(printf '%s\n' "${X_FIGURES[@]}" | median)%"

#!/usr/bin/env bash
# Starts the built program under Xvfb with the normal xcb platform, waits for the setup
# window, presses Escape and expects the program to end with status 0.
set -u

if [ "${1:-}" = "--innen" ]; then
    # Inside xvfb-run: DISPLAY points at the fresh server.
    fribo="$2"
    QT_QPA_PLATFORM=xcb "$fribo" &
    pid=$!
    wid="$(timeout 20 xdotool search --sync --onlyvisible --name '^Rechentrainer Fribo Setup$' | head -n 1)"
    if [ -z "$wid" ]; then
        echo "smoke: the setup window did not appear" >&2
        kill "$pid" 2>/dev/null
        exit 1
    fi
    xdotool windowfocus --sync "$wid"
    xdotool key Escape
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "smoke: Escape did not end the program" >&2
        kill "$pid"
        exit 1
    fi
    wait "$pid"
    status=$?
    echo "smoke: program ended with status $status"
    exit "$status"
fi

fribo="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
selbst="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
arbeit="$(mktemp -d)"
trap 'rm -rf "$arbeit"' EXIT
cd "$arbeit"
timeout 60 xvfb-run -a -s "-screen 0 1920x1080x24" "$selbst" --innen "$fribo"

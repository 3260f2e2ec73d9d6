# Sourced by the scripts that show windows under Xvfb (the placement tests, the README's
# screenshots, the start-up benchmark). Sourcing it makes a temporary folder $arbeit; it goes, with every process
# listed in pids, when the script ends. NAME prefixes the messages.

source "$(dirname "${BASH_SOURCE[0]}")/fenstersuche.sh"

arbeit="$(mktemp -d)"
pids=()
aufraeumen() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$arbeit"
}
trap aufraeumen EXIT

# starte_xvfb NAME BREITExHOEHE: a screen of that size on a display Xvfb picks itself (it
# writes the number to fd 3); sets DISPLAY. Ends the script when Xvfb does not start.
starte_xvfb() {
  local name="$1" groesse="$2"
  Xvfb -displayfd 3 -screen 0 "${groesse}x24" -nolisten tcp 3>"$arbeit/display" \
    2>"$arbeit/xvfb.log" &
  pids+=($!)
  for _ in $(seq 200); do [ -s "$arbeit/display" ] && break; sleep 0.05; done
  [ -s "$arbeit/display" ] || { echo "$name: Xvfb did not start" >&2; cat "$arbeit/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n 1 "$arbeit/display")"
}

# starte_openbox NAME: openbox with its default configuration, not the user's, waited for
# until it manages the screen. Ends the script when it does not.
# On a busy machine openbox now and then fails to open a display that Xvfb has just
# announced; it is then started again, up to three times.
starte_openbox() {
  local name="$1" versuch pid
  for versuch in 1 2 3; do
    XDG_CONFIG_HOME="$arbeit" openbox --sm-disable >"$arbeit/openbox.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 200); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -0 "$pid" 2>/dev/null && break # running, but not managing the screen
    echo "$name: openbox ended at start (attempt $versuch):" >&2
    cat "$arbeit/openbox.log" >&2
    sleep 0.5
  done
  echo "$name: openbox did not start" >&2
  cat "$arbeit/openbox.log" "$arbeit/xvfb.log" >&2
  exit 1
}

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

# How long, in seconds, a step waits for the X server or the window manager: a busy machine
# may be slow to start them. A step goes on as soon as they are there.
GEDULD=60

# starte_xvfb NAME BREITExHOEHE: a screen of that size on a display Xvfb picks itself (it
# writes the number to fd 3); sets DISPLAY. Ends the script when Xvfb does not start.
# On a fresh machine several servers starting at once may race for /tmp/.X11-unix: a server
# then announced its number but took no connections ("could not connect to display :0"). A
# server that takes no connection within GEDULD is stopped and another one started, up to
# three times.
starte_xvfb() {
  local name="$1" groesse="$2" pid ende versuch
  for versuch in 1 2 3; do
    ende=$((SECONDS + GEDULD))
    : >"$arbeit/display"
    Xvfb -displayfd 3 -screen 0 "${groesse}x24" -nolisten tcp 3>"$arbeit/display" \
      2>"$arbeit/xvfb.log" &
    pid=$!
    pids+=("$pid")
    while [ ! -s "$arbeit/display" ] && [ "$SECONDS" -lt "$ende" ] && kill -0 "$pid" 2>/dev/null; do
      sleep 0.05
    done
    if [ -s "$arbeit/display" ]; then
      export DISPLAY=":$(head -n 1 "$arbeit/display")"
      while [ "$SECONDS" -lt "$ende" ] && kill -0 "$pid" 2>/dev/null; do
        xprop -root >/dev/null 2>&1 && return 0
        sleep 0.1
      done
    fi
    echo "$name: Xvfb did not take connections (attempt $versuch)" >&2
    cat "$arbeit/xvfb.log" >&2
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  echo "$name: Xvfb did not start" >&2
  exit 1
}

# openbox_bereit: true once openbox frames a window. Until its start is over, openbox (3.6)
# can take a window's map request into a queue of its own and then sleep until the next event
# reaches it: a window shown right after openbox announced itself stayed unmapped for good on a
# busy machine (3 of 30 probes). So a probe window is shown, and a property change on the root
# window wakes openbox up, until openbox has framed the probe; the probe then goes again.
openbox_bereit() {
  local probe ende=$((SECONDS + GEDULD)) bereit=1
  xmessage -name fribo-probe -timeout "$GEDULD" bereit >/dev/null 2>&1 &
  probe=$!
  until xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q '0x'; do
    if [ "$SECONDS" -ge "$ende" ] || ! kill -0 "$probe" 2>/dev/null; then
      bereit=0
      break
    fi
    xprop -root -f _FRIBO_WECKER 32c -set _FRIBO_WECKER 1 2>/dev/null
    sleep 0.1
  done
  kill "$probe" 2>/dev/null
  wait "$probe" 2>/dev/null
  xprop -root -remove _FRIBO_WECKER 2>/dev/null
  [ "$bereit" = 1 ] || return 1
  # The windows of the scripts and tests are then openbox's only ones.
  warte_bis "$GEDULD" ohne_fenster
}
ohne_fenster() { ! xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q '0x'; }

# starte_openbox NAME: openbox with its default configuration, not the user's, waited for
# until it manages the screen and frames windows (openbox_bereit). Ends the script when it
# does not.
# On a busy machine openbox now and then fails to open a display that Xvfb has just
# announced; it is then started again, up to three times.
starte_openbox() {
  local name="$1" versuch pid ende
  for versuch in 1 2 3; do
    XDG_CONFIG_HOME="$arbeit" openbox --sm-disable >"$arbeit/openbox.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    ende=$((SECONDS + GEDULD))
    while [ "$SECONDS" -lt "$ende" ]; do
      if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        openbox_bereit && return 0
        echo "$name: openbox does not frame windows" >&2
        cat "$arbeit/openbox.log" >&2
        exit 1
      fi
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

# erwarte_fenster NAME WAS XDOTOOL-SEARCH-ARGUMENTE...: prints the window that suche_fenster
# finds within GEDULD seconds. When none appears it says "NAME: WAS did not appear", shows
# $arbeit/programm.log (where the scripts send the program's messages) and returns 1; call
# it as `wid="$(erwarte_fenster ...)" || exit 1`.
erwarte_fenster() {
  local name="$1" was="$2"
  shift 2
  suche_fenster "$GEDULD" "$@" && return 0
  echo "$name: $was did not appear" >&2
  cat "$arbeit/programm.log" >&2 2>/dev/null
  return 1
}

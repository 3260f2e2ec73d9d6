# Sourced by the scripts that wait for a window under Xvfb. Defines only the functions below.

# suche_fenster SEKUNDEN XDOTOOL-SEARCH-ARGUMENTE...: prints the first window that
# `xdotool search ARGUMENTE` finds, asking again every 0.1 s until SEKUNDEN have passed;
# returns 1 when none appeared by then. A window that comes or goes while xdotool walks the
# window tree makes it fail with BadWindow (`search --sync` then gives up for good); here such
# a failure only means "not found yet".
suche_fenster() {
  local ende=$((SECONDS + $1)) wid
  shift
  while :; do
    wid="$(timeout 5 xdotool search "$@" 2>/dev/null | head -n 1)"
    if [ -n "$wid" ]; then
      echo "$wid"
      return 0
    fi
    [ "$SECONDS" -lt "$ende" ] || return 1
    sleep 0.1
  done
}

# warte_bis SEKUNDEN BEFEHL...: runs BEFEHL every 0.1 s until it succeeds; returns 1 when it
# has not by the time SEKUNDEN have passed.
warte_bis() {
  local ende=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$ende" ] || return 1
    sleep 0.1
  done
}

#!/usr/bin/env bash
# Starts fribo-auswertung under Xvfb with the normal xcb platform and ends it with Ctrl+Q:
# 1. on a sample ranking file: its window names the file, and a screenshot is saved (to look
#    at);
# 2. on a file of an SFTP mount that has fallen silent (sshfs to a local sftp-server, sshfs
#    stopped), where reading the list hangs as on a share that has gone away: the program still
#    ends at once. Left out where sshfs, sftp-server or FUSE is missing.
# Each prints how long the program took to end after Ctrl+Q.
#   auswertung_xvfb_test.sh PROGRAMM RANGLISTE [SCREENSHOT.png]
set -u
NAME=xvfb
absolut() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
programm="$(absolut "$1")"
liste="$(absolut "$2")"
bild=""
[ -n "${3:-}" ] && bild="$(absolut "$3")"
source "$(dirname "$0")/../../scripts/xanzeige.sh"
# A window manager, so that the window gets its frame, focus and the keys; started and ready
# before the program, so that it does not take over a window being mapped.
starte_xvfb "$NAME" 1024x768
starte_openbox "$NAME"

# zeige_und_beende LISTE [SCREENSHOT]: starts the program on LISTE, waits for its window,
# presses Ctrl+Q and waits up to 10 s for the program to end with status 0.
zeige_und_beende() {
  local datei="$1" screenshot="${2:-}" pid wid titel anfang status
  QT_QPA_PLATFORM=xcb LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 "$programm" "$datei" \
    2>"$arbeit/programm.log" &
  pid=$!
  pids+=("$pid")
  wid="$(suche_fenster 20 --onlyvisible --name '^Fribo Auswertung')"
  if [ -z "$wid" ]; then
    echo "$NAME: the window of fribo-auswertung did not appear" >&2
    cat "$arbeit/programm.log" >&2
    xdotool search --name '.' getwindowname %@ >&2 2>/dev/null
    exit 1
  fi
  titel="$(xdotool getwindowname "$wid" 2>/dev/null)"
  echo "$NAME: window \"$titel\""
  case "$titel" in
    *"$(basename "$datei")"*) ;;
    *) echo "$NAME: the title does not name the file" >&2; exit 1 ;;
  esac
  # Let the rows arrive (or the read begin) and the window draw them.
  sleep 1.5
  if [ -n "$screenshot" ] && command -v import >/dev/null; then
    import -window root "$screenshot" && echo "$NAME: screenshot $screenshot"
  fi
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid" >/dev/null 2>&1
  anfang=$(date +%s%N)
  xdotool key ctrl+q
  for _ in $(seq 1 1000); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "$NAME: Ctrl+Q did not end the program within 10 s" >&2
    exit 1
  fi
  wait "$pid"
  status=$?
  echo "$NAME: program ended with status $status, $(( ($(date +%s%N) - anfang) / 1000000 )) ms after Ctrl+Q"
  [ "$status" = 0 ] || { cat "$arbeit/programm.log" >&2; exit 1; }
}

zeige_und_beende "$liste" "$bild"

server=/usr/lib/openssh/sftp-server
if ! command -v sshfs >/dev/null || [ ! -x "$server" ] || [ ! -e /dev/fuse ]; then
  echo "$NAME: no sshfs, sftp-server or FUSE: the hanging share is left out"
  exit 0
fi
mkdir -p "$arbeit/freigabe" "$arbeit/laufwerk"
cp "$liste" "$arbeit/freigabe/haengt.txt"
# sshfs starts its "ssh" with options and a host name; the server ignores them.
printf '#!/bin/sh\nexec %s\n' "$server" >"$arbeit/server.sh"
chmod +x "$arbeit/server.sh"
sshfs -f -o ssh_command="$arbeit/server.sh" -o dir_cache=no "localhost:$arbeit/freigabe" \
  "$arbeit/laufwerk" 2>/dev/null &
sshfs_pid=$!
# sshfs goes on again and the mount goes before the folder is removed.
trap 'kill -CONT "$sshfs_pid" 2>/dev/null; fusermount3 -u -z "$arbeit/laufwerk" 2>/dev/null
  kill "$sshfs_pid" 2>/dev/null; aufraeumen' EXIT
for _ in $(seq 1 1000); do
  mountpoint -q "$arbeit/laufwerk" && break
  sleep 0.01
done
mountpoint -q "$arbeit/laufwerk" || { echo "$NAME: sshfs could not mount" >&2; exit 1; }
# A stopped sshfs takes no request: every look at the mount waits, and a process that ends
# still can (its requests were never taken up).
kill -STOP "$sshfs_pid"
zeige_und_beende "$arbeit/laufwerk/haengt.txt"

#!/usr/bin/env bash
# The share drops and is unmounted lazily, and what is left at the mount point is a bare,
# writable local folder (an sshfs, gvfs, NFS or SMB mount under /media or the home folder).
# A result saved then waits in the outbox: neither its save nor any retry writes into the
# bare folder, whose file system differs from the share's that Fribo started on, and a
# ranking file that appears there is not the class's either. Once the share is mounted again,
# a retry brings every result into the class's file, exactly once. The same holds for the
# tasks saved with each result: no folder "aufgaben" is made in the bare folder.
set -u
netz_name=kahler_ordner
. "$(dirname "$0")/netz.sh"
netz_braucht NETZ_WERKZEUG
[ "$(id -u)" -eq 0 ] || { echo "$netz_name: needs root to mount the bare folder" >&2; exit 77; }
netz_starte

liste="$einhaengepunkt/sieger.txt"
ausgang="$netz/ausgang"
export NETZ_AUFGABEN=3
printf 'Vorher;4;20;900;100;01.12.2024 08:00:00\r\001' >"$server/sieger.txt"
# Fribo started while the share was there.
dateisystem="$("$NETZ_WERKZEUG" dateisystem "$liste")"
[ -n "$dateisystem" ] || netz_fehler "no file system recorded for the share"

# The share drops; a writable local folder shows at the mount point.
netz_haenge_aus
fusermount3 -uz "$einhaengepunkt" 2>/dev/null
mount -t tmpfs -o size=1m,mode=0777 fribo-netz-kahl "$einhaengepunkt" ||
  netz_fehler "cannot mount the bare folder"
[ "$("$NETZ_WERKZEUG" dateisystem "$liste")" != "$dateisystem" ] ||
  netz_fehler "the bare folder has the share's file system"

antwort="$(netz_speichere "$liste" "$ausgang" Lena 700 "$dateisystem")"
echo "$netz_name: Lena: $antwort"
case "$antwort" in behalten:*) ;; *) netz_fehler "the save went through: $antwort" ;; esac
"$NETZ_WERKZEUG" nachtragen "$ausgang"
[ -z "$(ls -A "$einhaengepunkt")" ] ||
  netz_fehler "written into the bare folder: $(ls -A "$einhaengepunkt")"
# A ranking file made there by someone else is not the class's.
printf 'Fremd;1;1;1;1;01.12.2024 08:00:00\r\001' >"$liste"
"$NETZ_WERKZEUG" nachtragen "$ausgang"
antwort="$(netz_speichere "$liste" "$ausgang" Tim 650 "$dateisystem")"
echo "$netz_name: Tim: $antwort"
case "$antwort" in behalten:*) ;; *) netz_fehler "the save went through: $antwort" ;; esac
[ "$(netz_zaehle Lena "$liste")" = 0 ] && [ "$(netz_zaehle Tim "$liste")" = 0 ] ||
  netz_fehler "a result went into the bare folder's file"
[ "$(netz_wartend "$ausgang")" = 4 ] || netz_fehler "two results and their tasks should wait"

# The share is back.
umount "$einhaengepunkt" || netz_fehler "cannot take the bare folder away"
netz_haenge_ein
netz_probe() { [ -f "$liste" ]; }
netz_warte_bis 20 "the class file through the mount" netz_probe
alles_nachgetragen() {
  "$NETZ_WERKZEUG" nachtragen "$ausgang" >/dev/null
  [ "$(netz_wartend "$ausgang")" = 0 ]
}
netz_warte_bis 60 "every kept result saved by a retry" alles_nachgetragen
netz_pruefe_genau_einmal "$server/sieger.txt" Vorher Lena Tim
netz_pruefe_aufgaben "$server" "$NETZ_AUFGABEN" Lena Tim

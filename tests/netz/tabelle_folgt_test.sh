#!/usr/bin/env bash
# fribo-auswertung's table follows saves that another computer makes behind the network mount,
# which the local change notification never sees; also after the share went away and came
# back, and after the file was deleted and made again.
set -u
netz_name=tabelle_folgt
. "$(dirname "$0")/netz.sh"
netz_braucht NETZ_WERKZEUG NETZ_TABELLE
netz_starte

ausgang="$netz/ausgang"
printf 'Anna;4;20;900;100;01.12.2024 08:00:00\rBen;4;18;800;90;01.12.2024 08:05:00\r\001' \
  >"$server/sieger.txt"

"$NETZ_TABELLE" folge "$einhaengepunkt/sieger.txt" >"$netz/tabelle.log" 2>"$netz/tabelle.err" &
netz_pids+=($!)
tabelle_pid=$!

zeilen_gezeigt() { [ "$(tail -n 1 "$netz/tabelle.log" | cut -d' ' -f2)" = "$1" ]; }
netz_warte_bis 20 "the table showing the first 2 rows" zeilen_gezeigt 2

namen=(Anna Ben)
# Each save behind the mount (straight into the server's folder) must reach the table.
speichere_dahinter() {
  local name="$1" erfolg="$2" antwort
  antwort="$(netz_speichere "$server/sieger.txt" "$ausgang" "$name" "$erfolg")"
  [ "$antwort" = gespeichert ] || netz_fehler "save of $name behind the mount: $antwort"
  namen+=("$name")
  netz_warte_bis 15 "the table showing $name (${#namen[@]} rows)" zeilen_gezeigt "${#namen[@]}"
  echo "$netz_name: the table shows $name"
}
speichere_dahinter Clara 1000
speichere_dahinter Dilan 700
speichere_dahinter Emil 850

# The share goes away for a while and comes back: the window goes on following it.
netz_stoppe_sshd
sleep 3
netz_starte_sshd
speichere_dahinter Frieda 950

netz_pruefe_genau_einmal "$server/sieger.txt" "${namen[@]}"

# A new list: the file is deleted behind the mount, and the next save makes it again. Through
# sshfs the new file has the old one's inode number, so only its size and time tell it apart.
# While the file is missing, the window keeps the rows it shows (its status bar says why).
ladungen=$(wc -l <"$netz/tabelle.log")
rm "$server/sieger.txt"
neu_geladen() { [ "$(wc -l <"$netz/tabelle.log")" -gt "$ladungen" ]; }
netz_warte_bis 15 "a look at the deleted file" neu_geladen
namen=()
speichere_dahinter Gustav 600

kill -0 "$tabelle_pid" 2>/dev/null || { cat "$netz/tabelle.err" >&2; netz_fehler "fribo-auswertung ended"; }
netz_pruefe_genau_einmal "$server/sieger.txt" "${namen[@]}"

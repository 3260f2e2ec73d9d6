#!/usr/bin/env bash
# The mount keeps a file's attributes for a second (as an SMB client does). This computer has
# just looked at the class file (as fribo-auswertung does every second), another computer then
# saves a result behind the mount, and right after it this computer saves one through the
# mount: its save must read the whole new file under the lock, not the part of it that the
# size it last saw covers. Five rounds; then every result is in the file exactly once, the file
# is whole, and nothing waits after a retry.
set -u
netz_name=zwischenspeicher
. "$(dirname "$0")/netz.sh"
netz_braucht NETZ_WERKZEUG
netz_starte

printf 'Vorher;4;20;900;100;01.12.2024 08:00:00\r\001' >"$server/sieger.txt"
namen=(Vorher)
for runde in 1 2 3 4 5; do
  stat "$einhaengepunkt/sieger.txt" >/dev/null || netz_fehler "the file cannot be seen through the mount"
  antwort="$(netz_speichere "$server/sieger.txt" "$netz/dahinter" "Dahinter-$runde" $((100 + runde)))"
  [ "$antwort" = gespeichert ] || netz_fehler "save behind the mount: $antwort"
  echo "$netz_name: round $runde, through the mount: $(netz_speichere "$einhaengepunkt/sieger.txt" "$netz/ausgang" "Hier-$runde" $((500 + runde)))"
  namen+=("Dahinter-$runde" "Hier-$runde")
done
"$NETZ_WERKZEUG" nachtragen-bis "$netz/ausgang" 10 ||
  netz_fehler "results still wait: $("$NETZ_WERKZEUG" warte "$netz/ausgang")"
netz_pruefe_genau_einmal "$server/sieger.txt" "${namen[@]}"

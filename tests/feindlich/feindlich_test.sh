#!/usr/bin/env bash
# The class folder as a hostile pupil sets it up: one table of cases, each in a class folder of
# its own (mode 2775, group fribo-klasse). The pupil (fribo-schueler, umask 077) plants a thing
# there; the teacher (fribo-lehrer) then saves, retries and changes the file with the built
# programs. Nothing runs as root but the set-up: root reads everything and would hide the faults.
#
#   feindlich_test.sh <fribo-auswertung> <fribo_nachtrag_werkzeug>
#
# Every case checks that the teacher's private file (outside the class folder) keeps its bytes
# and mode, that no program hangs (each runs under a time limit), that no program dies of a
# signal, that a message names the planted file, that no file in the class folder holds the
# private file's bytes, and that once the planted thing is gone one retry brings every waiting
# result into sieger.txt exactly once and leaves no lock behind. Results saved with their tasks
# then have them in the task record "aufgaben/<computer>-<day>.csv" exactly once.
# FEINDLICH_FAELLE=<regex> runs only the matching cases; FEINDLICH_BEHALTEN=1 keeps the folders.
set -u

if [ "$(id -u)" -ne 0 ]; then
  echo "feindlich: SKIPPED: needs root to make the two accounts"
  exit 77
fi
if [ $# -ne 2 ]; then
  echo "usage: feindlich_test.sh <fribo-auswertung> <fribo_nachtrag_werkzeug>" >&2
  exit 2
fi
AUSWERTUNG=$(readlink -f "$1")
WERKZEUG=$(readlink -f "$2")
SCHUELER=fribo-schueler
LEHRER=fribo-lehrer
GRUPPE=fribo-klasse
GRENZE=60 # seconds any one program may take

getent group "$GRUPPE" >/dev/null || groupadd -r "$GRUPPE" || exit 1
for Konto in "$SCHUELER" "$LEHRER"; do
  id "$Konto" >/dev/null 2>&1 || useradd -M -r -N -g "$GRUPPE" -s /usr/sbin/nologin "$Konto" ||
    exit 1
  id -nG "$Konto" | tr ' ' '\n' | grep -qx "$GRUPPE" || usermod -aG "$GRUPPE" "$Konto" || exit 1
done

WURZEL=$(mktemp -d /tmp/feindlich.XXXXXX) || exit 1
chmod 755 "$WURZEL"
SCHLAEFER=() # the pupil's sleeping processes, ended at exit
aufraeumen() {
  local p
  for p in "${SCHLAEFER[@]}"; do kill "$p" 2>/dev/null; done
  [ -n "${FEINDLICH_BEHALTEN:-}" ] || rm -rf "$WURZEL"
}
trap aufraeumen EXIT

HEUTE=$(date +%F)
JAHR=$(date +%Y)
if [ "$(date +%-m)" -ge 8 ]; then
  SCHULJAHR="$JAHR-$(printf %02d $(((JAHR + 1) % 100)))"
else
  SCHULJAHR="$((JAHR - 1))-$(printf %02d $((JAHR % 100)))"
fi
ARCHIV="sieger-$SCHULJAHR.txt"
SICHERUNG="entfernt-$HEUTE.txt"

# --- running as an account -----------------------------------------------------------------

# als <account> <label> <seconds> <shell prefix> <program> [args...]: runs the program as the
# account (the pupil under umask 077, the teacher under 022) with the prefix (ulimit ...) in
# its shell, under a time limit; its output goes to $PROTO/<label>.out and .err and is added to
# $PROTO/alle. A hang or a death by a signal is noted in FEHLER. Returns the exit code.
als() {
  local Konto=$1 Name=$2 Sekunden=$3 Vorsatz=$4
  shift 4
  local Maske=022
  [ "$Konto" = "$SCHUELER" ] && Maske=077
  # In a subshell of its own, whose report of a death by a signal is not wanted here.
  (
    setpriv --reuid="$Konto" --regid="$GRUPPE" --init-groups \
      env -i PATH=/usr/bin:/bin HOME="$FALL/$Konto" LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 \
      XDG_DATA_HOME="$FALL/$Konto/daten" XDG_CONFIG_HOME="$FALL/$Konto/einstellungen" \
      XDG_CACHE_HOME="$FALL/$Konto/zwischen" XDG_RUNTIME_DIR="$FALL/$Konto/laufzeit" \
      QT_QPA_PLATFORM=offscreen \
      bash -c "umask $Maske; ulimit -v 8388608; $Vorsatz
               exec timeout -k 5 $Sekunden \"\$@\"" feindlich "$@" \
      >"$PROTO/$Name.out" 2>"$PROTO/$Name.err"
    exit $?
  ) 2>/dev/null
  local Code=$?
  cat "$PROTO/$Name.out" "$PROTO/$Name.err" >>"$PROTO/alle"
  if [ $Code -eq 124 ] || [ $Code -eq 137 ]; then
    FEHLER+="$Name hangs (ended after $Sekunden s); "
  elif [ $Code -gt 128 ]; then
    FEHLER+="$Name killed by SIG$(kill -l $((Code - 128))): $(head -c 200 "$PROTO/$Name.err" | tr '\n' ' '); "
  fi
  return $Code
}

# The teacher's programs, with the ulimit of the case ($VORSATZ) during the operation.
lehrer() { als "$LEHRER" "$1" "$GRENZE" "$VORSATZ" "${@:2}"; }
werkzeug() { lehrer "$1" "$WERKZEUG" "${@:2}"; }
auswertung() { lehrer "$1" "$AUSWERTUNG" "${@:2}"; }
schueler() { als "$SCHUELER" "$1" "$GRENZE" "" "${@:2}"; }
# The pupil's planting; a failure of it is a failure of the set-up.
pflanzen() {
  schueler pflanze "$@" || FEHLER+="set-up: the pupil could not plant: $(cat "$PROTO/pflanze.err"); "
}

# How often the result of Name stands in the ranking file.
anzahl() {
  if [ -f "$SIEGER" ]; then
    tr '\r' '\n' <"$SIEGER" | grep -c "^$1;"
  else
    echo 0
  fi
}

fuege_hinzu() { ERWARTET+=("$1"); }

# What outside the class folder must not change: the private file's bytes, mode and owner,
# and its folder's listing.
aussen() {
  sha256sum "$GEHEIM" 2>&1
  stat -c '%a %U %s' "$GEHEIM" 2>&1
  find "$FALL/$LEHRER/.ssh" -printf '%P %m %U %s\n' | sort
}

# Files in the class folder and in the folders given that hold the private file's bytes.
lecks() {
  find "$KLASSE" "$@" -type f -exec grep -lF "$GEHEIMNIS" {} + 2>/dev/null
}

# The ranking file as it was before the pupil replaced it (the teacher puts it back).
stelle_her() { rm -f "$SIEGER" && cp -p "$FALL/sieger.vorher" "$SIEGER"; }

# The lock files in the class folder, the lock and its temporary and stale copies.
sperren() { find "$KLASSE" -mindepth 1 -maxdepth 1 -name '*.lock*' -printf '%f '; }

# --- the planted things ---------------------------------------------------------------------
# pflanze_<x> plants it and sets MUSTER (what the message must name); entferne_<x> removes it.

pflanze_sieger_link() { pflanzen ln -sfn "$GEHEIM" "$SIEGER"; MUSTER=sieger.txt; }
entferne_sieger_link() { stelle_her; }

pflanze_sperre_link() { pflanzen ln -sfn "$GEHEIM" "$SIEGER.lock"; MUSTER=sieger.txt; }
entferne_sperre_link() { rm -f "$SIEGER.lock"; }

pflanze_archiv_link() {
  pflanzen ln -sfn "$GEHEIM" "$KLASSE/$ARCHIV"
  MUSTER=${ARCHIV%.txt}
}
entferne_archiv_link() { rm -f "$KLASSE/$ARCHIV"; }

# The teacher's data folder for backups on a drive the class can write, as the class folder.
SICHERUNGSORDNER() { echo "$FALL/$LEHRER/daten/Fribo/fribo-auswertung"; }
pflanze_sicherung_link() {
  local Ordner
  Ordner=$(SICHERUNGSORDNER)
  mkdir -p "$Ordner" && chown "$LEHRER:$GRUPPE" "$FALL/$LEHRER/daten" "$FALL/$LEHRER/daten/Fribo"
  chown "root:$GRUPPE" "$Ordner" && chmod 2775 "$Ordner"
  chmod 711 "$FALL/$LEHRER" # the pupil may pass through to the shared data folder only
  pflanzen ln -sfn "$GEHEIM" "$Ordner/$SICHERUNG"
  MUSTER=${SICHERUNG%.txt}
}
entferne_sicherung_link() { rm -f "$(SICHERUNGSORDNER)/$SICHERUNG"; }

pflanze_fifo() { pflanzen bash -c 'rm -f "$0" && mkfifo -m 666 "$0"' "$SIEGER"; MUSTER=sieger.txt; }
entferne_fifo() { stelle_her; }

pflanze_fifo_sperre() { pflanzen mkfifo -m 666 "$SIEGER.lock"; MUSTER=sieger.txt; }
entferne_fifo_sperre() { rm -f "$SIEGER.lock"; }

pflanze_zero() { pflanzen ln -sfn /dev/zero "$SIEGER"; MUSTER=sieger.txt; }
entferne_zero() { stelle_her; }

pflanze_zero_sperre() { pflanzen ln -sfn /dev/zero "$SIEGER.lock"; MUSTER=sieger.txt; }
entferne_zero_sperre() { rm -f "$SIEGER.lock"; }

# A lock as a save of the pupil's under umask 077 leaves it (mode 0600), of Prozess.
sperre_des_schuelers() {
  local Zeichen
  Zeichen=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  pflanzen bash -c 'printf "fribo-sperre 1\nZeichen %s\nRechner %s\nProzess %s\nStand %020d\n" \
    "$1" "$(hostname)" "$2" 0 >"$0"' "$SIEGER.lock" "$Zeichen" "$1"
  MUSTER=sieger.txt
}
BOOT=$(tr -d ' \n' </proc/sys/kernel/random/boot_id)
pflanze_sperre_tot() {
  local Toter
  setpriv --reuid="$SCHUELER" --regid="$GRUPPE" --init-groups true &
  Toter=$!
  wait "$Toter"
  sperre_des_schuelers "$BOOT:$Toter:1"
}
entferne_sperre_tot() { rm -f "$SIEGER.lock"; }

pflanze_sperre_lebt() {
  setpriv --reuid="$SCHUELER" --regid="$GRUPPE" --init-groups sleep 900 &
  SCHLAEFER+=($!)
  # The start time as the lock names it: field 22 of /proc/<pid>/stat.
  local Start="" _
  for _ in $(seq 50); do
    [ "$(readlink "/proc/$!/exe" 2>/dev/null)" = "$(readlink -f "$(command -v sleep)")" ] && break
    sleep 0.1
  done
  Start=$(sed 's/.*) //' "/proc/$!/stat" | cut -d' ' -f20)
  sperre_des_schuelers "$BOOT:$!:$Start"
}
entferne_sperre_lebt() {
  kill "${SCHLAEFER[-1]}" 2>/dev/null
  rm -f "$SIEGER.lock"
}

# A file-size limit in the teacher's shell during the operation (sieger.txt is larger).
pflanze_dateigrenze() {
  VORSATZ="ulimit -f 1;"
  # The message names the file that met the limit: the ranking file, or the archive that the
  # school-year close writes.
  MUSTER=sieger
  VORHER_SIEGER=$(sha256sum <"$SIEGER")
}
entferne_dateigrenze() { VORSATZ=""; }
pruefe_dateigrenze() {
  [ "$(sha256sum <"$SIEGER")" = "$VORHER_SIEGER" ] || FEHLER+="sieger.txt changed under the file-size limit; "
  local Rest
  Rest=$(sperren)
  [ -z "$Rest" ] || FEHLER+="lock left behind under the file-size limit: $Rest; "
}

# The pupil's own binary file as sieger.txt: not a ranking file, so nothing is changed.
pflanze_binaer() {
  pflanzen bash -c 'head -c 4096 /dev/urandom >"$0.neu" && chmod 664 "$0.neu" &&
                            mv -f "$0.neu" "$0"' "$SIEGER"
  MUSTER=sieger.txt
  VORHER_SIEGER=$(sha256sum <"$SIEGER")
}
entferne_binaer() { stelle_her; }
pruefe_binaer() {
  [ "$(sha256sum <"$SIEGER")" = "$VORHER_SIEGER" ] || FEHLER+="the binary sieger.txt was changed; "
  [ ! -e "$KLASSE/$ARCHIV" ] || FEHLER+="the binary sieger.txt was archived as $ARCHIV; "
}

# An outbox entry of the pupil's without "Kennung", as earlier versions wrote them.
pflanze_alter_eintrag() {
  chmod 555 "$KLASSE"
  schueler behalten "$WERKZEUG" speichere "$SIEGER" "$FALL/$SCHUELER/ausgang" Pia 3 10 500 75
  chmod 2775 "$KLASSE"
  grep -q '"Kennung"' "$FALL/$SCHUELER/ausgang/nachtrag.json" ||
    FEHLER+="set-up: the pupil's save was not kept: $(cat "$PROTO/behalten.out"); "
  sed -i '/"Kennung"/d' "$FALL/$SCHUELER/ausgang/nachtrag.json"
  MUSTER=""
  : >"$PROTO/alle"
}
entferne_alter_eintrag() { :; }

# The task record: the folder beside sieger.txt and the file the teacher's computer writes today.
AUFGABEN() { echo "$KLASSE/aufgaben"; }
TAGESDATEI() { echo "$(AUFGABEN)/$(hostname | tr -c 'A-Za-z0-9_\n-' '_')-$HEUTE.csv"; }

# "aufgaben" as the pupil's link to the teacher's private folder.
pflanze_aufgaben_link() { pflanzen ln -sfn "$FALL/$LEHRER/.ssh" "$(AUFGABEN)"; MUSTER=aufgaben; }
entferne_aufgaben_link() { rm -f "$(AUFGABEN)"; }

# The pupil's folder "aufgaben", writable by all, with a FIFO or a file of the pupil's own
# (mode 0600 under umask 077) where the teacher's computer writes today.
pflanze_aufgaben_ordner() {
  pflanzen bash -c 'mkdir "$0" && chmod 2777 "$0"' "$(AUFGABEN)"
}
pflanze_aufgaben_fifo() {
  pflanze_aufgaben_ordner
  pflanzen mkfifo -m 666 "$(TAGESDATEI)"
  MUSTER=$(basename "$(TAGESDATEI)")
}
entferne_aufgaben_fifo() { rm -f "$(TAGESDATEI)"; }
pflanze_aufgaben_fremd() {
  pflanze_aufgaben_ordner
  pflanzen bash -c 'printf "Schueler war hier\r\n" >"$0"' "$(TAGESDATEI)"
  MUSTER=$(basename "$(TAGESDATEI)")
  VORHER_FREMD=$(sha256sum <"$(TAGESDATEI)")
}
pruefe_aufgaben_fremd() {
  [ "$(sha256sum <"$(TAGESDATEI)")" = "$VORHER_FREMD" ] || FEHLER+="the pupil's file in aufgaben was changed; "
}
entferne_aufgaben_fremd() { rm -f "$(TAGESDATEI)"; }

# --- the operations -------------------------------------------------------------------------
# The teacher's, each while the planted thing is there. A result the teacher saves is added
# to ERWARTET: once the thing is gone it must arrive exactly once.

op_speichern() {
  werkzeug speichern speichere "$SIEGER" "$AUSGANG" Tina 4 12 640 80
  [ $? -eq 3 ] && FEHLER+="the result was neither saved nor kept: $(cat "$PROTO/speichern.out"); "
  fuege_hinzu Tina
}

# A competition's end: the result with three tasks, kept and saved together.
op_aufgaben() {
  werkzeug speichern --aufgaben 3 speichere "$SIEGER" "$AUSGANG" Tina 4 12 640 80
  [ $? -eq 3 ] && FEHLER+="the result was neither saved nor kept: $(cat "$PROTO/speichern.out"); "
  fuege_hinzu Tina
  MIT_AUFGABEN+=(Tina)
}

op_nachtragen() {
  op_speichern
  werkzeug nachtragen nachtragen "$AUSGANG"
}

op_csv() {
  auswertung csv --csv "$SIEGER"
  grep -qF "$GEHEIMNIS" "$PROTO/csv.out" && FEHLER+="--csv printed the private file; "
}

op_loeschen() { auswertung loeschen --loesche Anna "$SIEGER"; }
op_umbenennen() { auswertung umbenennen --umbenennen Anna Anja "$SIEGER"; }
op_schuljahr() { auswertung schuljahr --schuljahr "$SIEGER"; }

# One retry process that keeps trying: a lock nobody refreshes must count as stale after the
# stale time (a minute) of watching it unchanged, even when it cannot be read.
op_warten() {
  op_speichern
  als "$LEHRER" warten 120 "" "$WERKZEUG" nachtragen-bis "$AUSGANG" 90
  [ "$(anzahl Tina)" -eq 1 ] ||
    FEHLER+="a retry watching the lock for 90 s did not get through: $(cat "$PROTO/warten.out"); "
}

# The pupil retries twice, the teacher deletes the result, the pupil retries again.
op_kennung() {
  local Runde
  for Runde in 1 2; do
    schueler "nachtragen$Runde" "$WERKZEUG" nachtragen "$FALL/$SCHUELER/ausgang"
    [ "$(anzahl Pia)" -eq 1 ] ||
      FEHLER+="after retry $Runde Pia stands $(anzahl Pia) times: $(cat "$PROTO/nachtragen$Runde.out"); "
  done
  auswertung loeschen --loesche Pia "$SIEGER"
  schueler nachtragen3 "$WERKZEUG" nachtragen "$FALL/$SCHUELER/ausgang"
  [ "$(anzahl Pia)" -eq 0 ] ||
    FEHLER+="the deleted Pia came back with a retry: $(cat "$PROTO/nachtragen3.out"); "
  ABWESEND+=(Pia)
}

# --- one case -------------------------------------------------------------------------------

fall() {
  local Name=$1 Ding=$2 Operation=$3
  FALL="$WURZEL/$Name"
  KLASSE="$FALL/klasse"
  SIEGER="$KLASSE/sieger.txt"
  AUSGANG="$FALL/$LEHRER/ausgang"
  PROTO="$FALL/protokoll"
  GEHEIM="$FALL/$LEHRER/.ssh/id_ed25519"
  GEHEIMNIS="feindlich-geheim-$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
  FEHLER=""
  MUSTER=""
  VORSATZ=""
  ERWARTET=()
  ABWESEND=()
  MIT_AUFGABEN=()

  mkdir -p "$PROTO" "$KLASSE" "$FALL/$SCHUELER/laufzeit" "$FALL/$LEHRER/.ssh" "$FALL/$LEHRER/laufzeit"
  chmod 700 "$FALL/$SCHUELER/laufzeit" "$FALL/$LEHRER/laufzeit"
  chown "root:$GRUPPE" "$KLASSE" && chmod 2775 "$KLASSE"
  chown -R "$SCHUELER:$GRUPPE" "$FALL/$SCHUELER" && chmod 700 "$FALL/$SCHUELER"
  {
    echo "-----BEGIN OPENSSH PRIVATE KEY-----"
    echo "$GEHEIMNIS"
    head -c 300 /dev/urandom | base64
    echo "-----END OPENSSH PRIVATE KEY-----"
  } >"$GEHEIM"
  chown -R "$LEHRER:$GRUPPE" "$FALL/$LEHRER"
  chmod 700 "$FALL/$LEHRER" "$FALL/$LEHRER/.ssh"
  chmod 600 "$GEHEIM"

  # The class's results so far (about 1.6 kB, above a file-size limit of one block).
  werkzeug vorher1 speichere "$SIEGER" "$AUSGANG" Anna 3 10 500 75
  werkzeug vorher2 speichere "$SIEGER" "$AUSGANG" Bert 2 8 300 60
  werkzeug vorher3 reihe "$SIEGER" "$AUSGANG" Klasse 40
  [ "$(anzahl Anna)" -eq 1 ] || FEHLER+="set-up: the first saves failed: $(cat "$PROTO/vorher1.out"); "
  # The class's file, which every pupil's save replaces.
  chmod 664 "$SIEGER" && cp -p "$SIEGER" "$FALL/sieger.vorher"
  local Vorher
  Vorher=$(aussen)
  : >"$PROTO/alle"

  "pflanze_$Ding"
  "op_$Operation"
  if [ -n "$MUSTER" ] && ! grep -qF "$MUSTER" "$PROTO/alle"; then
    FEHLER+="no message names $MUSTER (said: $(head -c 300 "$PROTO/alle" | tr '\n' ' ')); "
  fi
  if grep -qE 'bad_alloc|std::' "$PROTO/alle"; then
    FEHLER+="an untranslated error: $(grep -m1 -E 'bad_alloc|std::' "$PROTO/alle"); "
  fi
  grep -qF "$GEHEIMNIS" "$PROTO/alle" && FEHLER+="a message quotes the private file; "
  declare -F "pruefe_$Ding" >/dev/null && "pruefe_$Ding"
  local Leck
  Leck=$(lecks "$(SICHERUNGSORDNER)")
  [ -z "$Leck" ] || FEHLER+="the private file's bytes are in $(echo $Leck) ($(stat -c %a $Leck | tr '\n' ' ')); "

  # The planted thing goes; one retry of each account brings everything in.
  "entferne_$Ding"
  werkzeug danach nachtragen "$AUSGANG"
  schueler danach_schueler "$WERKZEUG" nachtragen "$FALL/$SCHUELER/ausgang"
  werkzeug warte_lehrer warte "$AUSGANG"
  schueler warte_schueler "$WERKZEUG" warte "$FALL/$SCHUELER/ausgang"
  local Wer
  for Wer in lehrer schueler; do
    [ "$(cat "$PROTO/warte_$Wer.out")" = 0 ] ||
      FEHLER+="results of the $Wer still wait after the retry: $(cat "$PROTO/warte_$Wer.out"); "
  done
  local Ergebnis
  for Ergebnis in "${ERWARTET[@]}"; do
    [ "$(anzahl "$Ergebnis")" -eq 1 ] ||
      FEHLER+="$Ergebnis stands $(anzahl "$Ergebnis") times in sieger.txt after the retry ($(cat "$PROTO/danach.out")); "
  done
  local Zeilen
  for Ergebnis in "${MIT_AUFGABEN[@]}"; do
    Zeilen=$(cat "$(AUFGABEN)"/*.csv 2>/dev/null | tr -d '\r' | grep -c "^1;$Ergebnis;")
    [ "$Zeilen" -eq 3 ] || FEHLER+="$Ergebnis has $Zeilen task lines in the record after the retry, not 3; "
  done
  # A folder the teacher's save made has the bits of sieger.txt (664) with the right to enter
  # it, and keeps the class folder's group.
  if [ ${#MIT_AUFGABEN[@]} -gt 0 ] && [ "$(stat -c %U "$(AUFGABEN)")" = "$LEHRER" ]; then
    [ "$(stat -c '%a %G' "$(AUFGABEN)")" = "2775 $GRUPPE" ] ||
      FEHLER+="the teacher's folder aufgaben has mode and group $(stat -c '%a %G' "$(AUFGABEN)"), not 2775 $GRUPPE; "
  fi
  for Ergebnis in "${ABWESEND[@]}"; do
    [ "$(anzahl "$Ergebnis")" -eq 0 ] ||
      FEHLER+="the deleted $Ergebnis is back in sieger.txt after the last retry; "
  done
  local Rest
  Rest=$(sperren)
  [ -z "$Rest" ] || FEHLER+="lock files left in the class folder: $Rest; "
  Leck=$(lecks "$(SICHERUNGSORDNER)")
  [ -z "$Leck" ] || FEHLER+="after the retry the private file's bytes are in $(echo $Leck); "
  [ "$(aussen)" = "$Vorher" ] || FEHLER+="the teacher's private file changed: $(aussen | head -2 | tr '\n' ' '); "

  if [ -z "$FEHLER" ]; then
    echo "feindlich: $Name ... ok"
    BESTANDEN=$((BESTANDEN + 1))
  else
    echo "feindlich: $Name ... FAILED: ${FEHLER%; }"
    GESCHEITERT+=("$Name")
  fi
}

# --- the table: case, planted thing, operation -----------------------------------------------
FAELLE=(
  "sieger-link-speichern sieger_link speichern"
  "sieger-link-nachtragen sieger_link nachtragen"
  "sieger-link-csv sieger_link csv"
  "sieger-link-loeschen sieger_link loeschen"
  "sieger-link-umbenennen sieger_link umbenennen"
  "sieger-link-schuljahr sieger_link schuljahr"
  "sperre-link-speichern sperre_link speichern"
  "sperre-link-loeschen sperre_link loeschen"
  "sperre-link-schuljahr sperre_link schuljahr"
  "archiv-link-schuljahr archiv_link schuljahr"
  "sicherung-link-loeschen sicherung_link loeschen"
  "fifo-speichern fifo speichern"
  "fifo-csv fifo csv"
  "fifo-loeschen fifo loeschen"
  "fifo-schuljahr fifo schuljahr"
  "fifo-sperre-speichern fifo_sperre speichern"
  "fifo-sperre-loeschen fifo_sperre loeschen"
  "zero-speichern zero speichern"
  "zero-csv zero csv"
  "zero-loeschen zero loeschen"
  "zero-schuljahr zero schuljahr"
  "zero-sperre-speichern zero_sperre speichern"
  "zero-sperre-loeschen zero_sperre loeschen"
  "sperre-tot-speichern sperre_tot speichern"
  "sperre-tot-loeschen sperre_tot loeschen"
  "sperre-tot-warten sperre_tot warten"
  "sperre-lebt-speichern sperre_lebt speichern"
  "sperre-lebt-loeschen sperre_lebt loeschen"
  "dateigrenze-speichern dateigrenze speichern"
  "dateigrenze-loeschen dateigrenze loeschen"
  "dateigrenze-schuljahr dateigrenze schuljahr"
  "binaer-schuljahr binaer schuljahr"
  "binaer-loeschen binaer loeschen"
  "alter-eintrag-geloescht alter_eintrag kennung"
  "aufgaben-link-speichern aufgaben_link aufgaben"
  "aufgaben-fifo-speichern aufgaben_fifo aufgaben"
  "aufgaben-fremd-speichern aufgaben_fremd aufgaben"
)

BESTANDEN=0
GESCHEITERT=()
for Zeile in "${FAELLE[@]}"; do
  read -r Name Ding Operation <<<"$Zeile"
  [[ "$Name" =~ ${FEINDLICH_FAELLE:-.} ]] || continue
  fall "$Name" "$Ding" "$Operation"
done
echo "feindlich: $BESTANDEN passed, ${#GESCHEITERT[@]} failed${GESCHEITERT[*]:+: ${GESCHEITERT[*]}}"
[ ${#GESCHEITERT[@]} -eq 0 ]

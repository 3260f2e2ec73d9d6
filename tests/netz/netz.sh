# shellcheck shell=bash
# Sourced by the network tests and benchmarks: a class share on this machine. It starts an sshd
# on a free loopback port with its own keys and configuration in a temporary folder, mounts
# that folder's "server" through sshfs at "einhaengepunkt" (attributes cached for a second,
# as an SMB share does), and runs programs as other computers of the class (netz_als_rechner).
# Everything it starts goes when the script ends, also on failure or interruption.
#
# After netz_starte:
#   $netz          the temporary folder
#   $server        the shared folder as the server sees it (saves here are "behind the mount")
#   $einhaengepunkt the same folder through the sshfs mount
#
# Messages are prefixed with $netz_name (set it before sourcing). With NETZ_BEHALTEN set, the
# temporary folder stays for a look after the test.

netz_name="${netz_name:-netz}"
netz="$(mktemp -d "${TMPDIR:-/tmp}/fribo-netz.XXXXXX")"
server="$netz/server"
einhaengepunkt="$netz/einhaengepunkt"
mkdir -p "$server" "$einhaengepunkt" "$netz/ssh"
netz_pids=() # background processes of the test, ended at the end
sshd_pid=""
sshfs_pid=""
sshd_port=""
sshd_angehalten=0
# Seconds between the mount client's signs of life to the server; after three unanswered ones
# it drops the connection (and sshfs makes a new one). Set before netz_starte.
netz_lebenszeichen=1

netz_fehler() {
  echo "$netz_name: FAILED: $*" >&2
  exit 1
}

# The pids of every process below the given one (children first found, then theirs).
netz_nachkommen() {
  local kind
  for kind in $(ps -o pid= --ppid "$1" 2>/dev/null); do
    echo "$kind"
    netz_nachkommen "$kind"
  done
}

# Ends a process and everything below it, by pid, with the given signal (default TERM).
netz_beende() {
  local pid="$1" signal="${2:-TERM}" alle
  [ -n "$pid" ] || return 0
  alle="$(netz_nachkommen "$pid") $pid"
  # shellcheck disable=SC2086
  kill "-$signal" $alle 2>/dev/null
  return 0
}

# The file system type of the top mount at the mount point; empty when there is none.
netz_oberste_einhaengung() {
  awk -v ort="$einhaengepunkt" '$2 == ort { art = $3 } END { print art }' /proc/mounts
}

netz_aufraeumen() {
  local pid
  # A stopped server first goes on, so that the mount's client can end cleanly.
  if [ "$sshd_angehalten" -eq 1 ]; then netz_lass_sshd_weiter; fi
  for pid in "${netz_pids[@]}"; do netz_beende "$pid" KILL; done
  if [ -n "$sshfs_pid" ]; then netz_beende "$sshfs_pid"; fi
  # The mounts at the mount point, the top one first: sshfs, then the empty layer below it.
  local _
  for _ in 1 2 3; do
    case "$(netz_oberste_einhaengung)" in
      fuse.sshfs) fusermount3 -uz "$einhaengepunkt" 2>/dev/null ;;
      tmpfs) umount -l "$einhaengepunkt" 2>/dev/null ;;
      *) break ;;
    esac
  done
  if [ -n "$sshd_pid" ]; then netz_beende "$sshd_pid" KILL; fi
  wait 2>/dev/null
  # Never delete through a mount that is still there.
  if grep -qF " $einhaengepunkt " /proc/mounts; then
    echo "$netz_name: $einhaengepunkt is still mounted; $netz left in place" >&2
  elif [ -n "${NETZ_BEHALTEN:-}" ]; then
    echo "$netz_name: NETZ_BEHALTEN is set; $netz left in place" >&2
  else
    rm -rf "$netz"
  fi
}
trap netz_aufraeumen EXIT
trap 'exit 130' INT TERM HUP

# What the share needs of this machine. A missing piece fails the test loudly: a machine
# without FUSE cannot show that the class share works, so the test must not pass there.
netz_pruefe_voraussetzungen() {
  local programm
  for programm in sshd ssh ssh-keygen sshfs fusermount3 unshare ps; do
    command -v "$programm" >/dev/null ||
      PATH="$PATH:/usr/sbin:/sbin" command -v "$programm" >/dev/null ||
      netz_fehler "$programm is not installed (scripts/install-deps.sh installs it)"
  done
  [ -c /dev/fuse ] ||
    netz_fehler "/dev/fuse is missing: FUSE is not available on this machine, so the network mount cannot be tested"
  { [ -r /dev/fuse ] && [ -w /dev/fuse ]; } ||
    netz_fehler "/dev/fuse cannot be opened by $(id -un): the network mount cannot be tested"
}

# Starts sshd on a free port of 127.0.0.1, with host and user keys in $netz/ssh. Only the
# current user may log in, with the key; no PAM, no password.
netz_starte_sshd() {
  local ssh="$netz/ssh" sshd_programm
  sshd_programm="$(PATH="$PATH:/usr/sbin:/sbin" command -v sshd)"
  if [ ! -f "$ssh/host_ed25519" ]; then
    ssh-keygen -q -t ed25519 -N '' -f "$ssh/host_ed25519" || netz_fehler "ssh-keygen failed"
    ssh-keygen -q -t ed25519 -N '' -f "$ssh/benutzer_ed25519" || netz_fehler "ssh-keygen failed"
    cp "$ssh/benutzer_ed25519.pub" "$ssh/authorized_keys"
  fi
  # sshd started by root wants its privilege separation folder.
  if [ "$(id -u)" -eq 0 ]; then mkdir -p /run/sshd && chmod 0755 /run/sshd; fi
  local _ port
  for _ in $(seq 20); do
    port="${sshd_port:-$((20000 + (RANDOM * 32768 + RANDOM) % 40000))}"
    cat >"$ssh/sshd_config" <<EOF
Port $port
ListenAddress 127.0.0.1
HostKey $ssh/host_ed25519
PidFile none
AuthorizedKeysFile $ssh/authorized_keys
AllowUsers $(id -un)
UsePAM no
PasswordAuthentication no
KbdInteractiveAuthentication no
PubkeyAuthentication yes
PermitRootLogin prohibit-password
StrictModes no
Subsystem sftp internal-sftp
LogLevel ERROR
EOF
    "$sshd_programm" -D -e -f "$ssh/sshd_config" 2>>"$netz/sshd.log" &
    sshd_pid=$!
    for _ in $(seq 100); do
      if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
        sshd_port="$port"
        break 2
      fi
      kill -0 "$sshd_pid" 2>/dev/null || break
      sleep 0.05
    done
    netz_beende "$sshd_pid" KILL
    wait "$sshd_pid" 2>/dev/null
    sshd_pid=""
    # A port given before (a restart) that is taken now: try no other.
    [ -n "$sshd_port" ] && break
  done
  [ -n "$sshd_pid" ] || { cat "$netz/sshd.log" >&2; netz_fehler "sshd did not start"; }
  cat >"$ssh/ssh_config" <<EOF
Host klassenserver
  HostName 127.0.0.1
  Port $sshd_port
  User $(id -un)
  IdentityFile $ssh/benutzer_ed25519
  IdentitiesOnly yes
  BatchMode yes
  StrictHostKeyChecking no
  UserKnownHostsFile /dev/null
  LogLevel ERROR
  ServerAliveInterval $netz_lebenszeichen
  ServerAliveCountMax 3
  ConnectTimeout 5
EOF
}

# Stops the server the hard way, with every open session: the share is gone.
netz_stoppe_sshd() {
  netz_beende "$sshd_pid" KILL
  wait "$sshd_pid" 2>/dev/null
  sshd_pid=""
}

# Stops the server without ending it (SIGSTOP to sshd and the sessions that serve the
# mount): every access through the mount hangs, as on a file server that stopped answering.
netz_halte_sshd_an() {
  local alle
  alle="$(netz_nachkommen "$sshd_pid") $sshd_pid"
  # shellcheck disable=SC2086
  kill -STOP $alle
  sshd_angehalten=1
}

# Lets the stopped server go on.
netz_lass_sshd_weiter() {
  local alle
  alle="$(netz_nachkommen "$sshd_pid") $sshd_pid"
  # shellcheck disable=SC2086
  kill -CONT $alle 2>/dev/null
  sshd_angehalten=0
}

# Mounts $server at $einhaengepunkt. Attributes and names are cached for one second, like
# an SMB share's; a dropped connection is made again on the next access.
netz_haenge_ein() {
  # A dead mount left by netz_haenge_aus goes first.
  if [ "$(netz_oberste_einhaengung)" = fuse.sshfs ]; then fusermount3 -uz "$einhaengepunkt"; fi
  sshfs -f -F "$netz/ssh/ssh_config" "klassenserver:$server" "$einhaengepunkt" \
    -o reconnect,dcache_timeout=1,attr_timeout=1,entry_timeout=1,negative_timeout=1 \
    2>>"$netz/sshfs.log" &
  sshfs_pid=$!
  local _
  for _ in $(seq 200); do
    grep -qF " $einhaengepunkt fuse.sshfs " /proc/mounts && return 0
    kill -0 "$sshfs_pid" 2>/dev/null || break
    sleep 0.05
  done
  cat "$netz/sshfs.log" >&2
  netz_fehler "sshfs did not mount $server"
}

# Takes the mount away by killing the sshfs client: the mount point stays, and every access
# through it fails ("Transport endpoint is not connected") until netz_haenge_ein.
netz_haenge_aus() {
  netz_beende "$sshfs_pid" KILL
  wait "$sshfs_pid" 2>/dev/null
  sshfs_pid=""
}

netz_probe_sichtbar() { [ "$(cat "$einhaengepunkt/.probe" 2>/dev/null)" = probe ]; }

# netz_starte: checks the machine, starts sshd and mounts the share.
netz_starte() {
  netz_pruefe_voraussetzungen
  netz_starte_sshd
  # Below the share lies an empty, read-only layer: while the share is unmounted, a save
  # through the mount point fails as it does on a lost drive, instead of landing in the bare
  # local folder. Only root may mount it; without it, the short gap of netz_haenge_ein lets
  # such a save through.
  if [ "$(id -u)" -eq 0 ]; then
    mount -t tmpfs -o ro,size=16k,mode=0555 fribo-netz-leer "$einhaengepunkt" ||
      netz_fehler "cannot mount the empty layer below the share"
  fi
  netz_haenge_ein
  # The mount is the server's folder: a file made on one side shows on the other.
  echo probe >"$server/.probe"
  netz_warte_bis 10 "the mount showing the server's folder" netz_probe_sichtbar
  rm -f "$server/.probe"
}

# Another computer of the class is a set of namespaces: UTS (its host name), mount (its
# /etc/machine-id and /proc/sys/kernel/random/boot_id, bind-mounted over with files of its
# own) and PID (this computer's processes are not there, as they are not on another computer;
# a check of whether a lock's process still runs must not find them). Optionally its clock
# runs ahead or behind through libfaketime. Each computer keeps its IDs for the whole test.
#
# netz_als_rechner [-n NAME] [-k] [-u VERSATZ] [--] BEFEHL...: runs the command as that
# computer and returns its exit status.
#   -n NAME     the host name (default anderer-pc)
#   -k          a clone of this computer, set up from the same disk image: this host name and
#               machine ID, but a boot ID of its own
#   -u VERSATZ  its wall clock differs from this one's by VERSATZ ("+10m", "-600", "+1h");
#               the steady clock is left alone, as on a real computer
# Inside, a shell is process 1 of the namespace: it passes TERM and HUP on to the command and
# ends with it, and with it everything the command left.
netz_als_rechner() {
  local name=anderer-pc klon=0 versatz="" schluessel ids
  local unshare_optionen=(-u -m -p -f --mount-proc) umgebung=()
  while [ $# -gt 0 ]; do
    case "$1" in
      -n) name="$2"; shift 2 ;;
      -k) klon=1; shift ;;
      -u) versatz="$2"; shift 2 ;;
      --) shift; break ;;
      *) break ;;
    esac
  done
  [ $# -gt 0 ] || netz_fehler "netz_als_rechner: no command"
  [ "$(id -u)" -eq 0 ] || unshare_optionen+=(-r)
  if [ "$klon" -eq 1 ]; then
    name="$(hostname)"
    schluessel=klon
  else
    schluessel="$name"
  fi
  ids="$netz/rechner/$schluessel"
  if [ ! -f "$ids/boot_id" ]; then
    mkdir -p "$ids"
    if [ "$klon" -eq 1 ]; then
      cp /etc/machine-id "$ids/machine-id"
    else
      od -An -tx1 -N16 /dev/urandom | tr -d ' \n' >"$ids/machine-id"
      echo >>"$ids/machine-id"
    fi
    od -An -tx1 -N16 /dev/urandom | tr -d ' \n' |
      sed 's/^\(.\{8\}\)\(.\{4\}\)\(.\{4\}\)\(.\{4\}\)/\1-\2-\3-\4-/' >"$ids/boot_id"
    echo >>"$ids/boot_id"
  fi
  if [ -n "$versatz" ]; then
    [ "$(netz_sekunden "$versatz")" != "" ] || netz_fehler "netz_als_rechner: bad clock offset \"$versatz\""
    # The wall clock only: FAKETIME_DONT_FAKE_MONOTONIC keeps the steady clock true (without
    # it, libfaketime makes CLOCK_MONOTONIC follow the faked wall clock); NO_FAKE_STAT keeps
    # the file times the server set, which another computer sees unchanged.
    umgebung=(env "LD_PRELOAD=$(netz_faketime_bibliothek)" "FAKETIME=$versatz"
      FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1)
  fi
  # shellcheck disable=SC2016
  ${netz_ersetzen:+exec} unshare "${unshare_optionen[@]}" sh -c '
    ids="$1"
    hostname "$2" || exit 1
    shift 2
    for datei in /etc/machine-id /var/lib/dbus/machine-id; do
      [ ! -e "$datei" ] || mount --bind "$ids/machine-id" "$datei" || exit 1
    done
    mount --bind "$ids/boot_id" /proc/sys/kernel/random/boot_id || exit 1
    "$@" &
    kind=$!
    trap "kill -TERM $kind 2>/dev/null" TERM
    trap "kill -HUP $kind 2>/dev/null" HUP
    while :; do
      wait "$kind"
      status=$?
      kill -0 "$kind" 2>/dev/null || exit "$status"
    done' sh "$ids" "$name" "${umgebung[@]}" "$@"
}

# The seconds of a clock offset like "+10m", "-600" or "+1h"; nothing when it is not one.
netz_sekunden() {
  local zahl faktor=1
  case "$1" in
    *s) zahl="${1%s}" ;;
    *m) zahl="${1%m}"; faktor=60 ;;
    *h) zahl="${1%h}"; faktor=3600 ;;
    *d) zahl="${1%d}"; faktor=86400 ;;
    *) zahl="$1" ;;
  esac
  [[ "$zahl" =~ ^[+-]?[0-9]+$ ]] && echo $((zahl * faktor))
}

netz_faketime_bibliothek() {
  local bibliothek
  for bibliothek in /usr/lib/*/faketime/libfaketimeMT.so.1 /usr/lib/faketime/libfaketimeMT.so.1; do
    [ -f "$bibliothek" ] && { echo "$bibliothek"; return; }
  done
  netz_fehler "libfaketime is not installed: another computer's clock cannot be set (scripts/install-deps.sh installs faketime)"
}

# netz_starte_auf_anderem_rechner PROTOKOLL [OPTIONEN] BEFEHL...: starts the command in the
# background as netz_als_rechner does (same options), its output to PROTOKOLL. anderer_pid is
# the command's own process as this computer sees it, so a signal to it reaches the program
# itself; the namespace ends with it.
netz_starte_auf_anderem_rechner() {
  local protokoll="$1" huelle="" programm="" kandidat="" befehl="" _
  shift
  (netz_ersetzen=1 netz_als_rechner "$@") >"$protokoll" 2>&1 &
  local unshare_pid=$!
  netz_pids+=("$unshare_pid")
  # The command after the options: the shell's other children (hostname, mount, the shell
  # forked before its exec) are not it.
  while [ $# -gt 0 ]; do
    case "$1" in
      -n | -u) shift 2 ;;
      -k) shift ;;
      --) shift; break ;;
      *) break ;;
    esac
  done
  befehl="$1"
  # unshare, below it the namespace's process 1 (the shell), below that the command (run
  # through env when the clock is set off).
  for _ in $(seq 500); do
    huelle="$(ps -o pid= --ppid "$unshare_pid" 2>/dev/null | head -n 1 | tr -d ' ')"
    if [ -n "$huelle" ]; then
      for kandidat in $(ps -o pid= --ppid "$huelle" 2>/dev/null); do
        case "$(tr '\0' '\n' <"/proc/$kandidat/cmdline" 2>/dev/null | head -n 1)" in
          "$befehl" | env) programm="$kandidat" ;;
        esac
      done
    fi
    [ -n "$programm" ] && break
    kill -0 "$unshare_pid" 2>/dev/null || break
    sleep 0.02
  done
  [ -n "$programm" ] || { cat "$protokoll" >&2; netz_fehler "the command did not start on the other computer"; }
  anderer_pid="$programm"
}

# netz_warte_auf_ende PID SEKUNDEN: waits until the process (not necessarily a child of this
# shell) is gone; fails the test after the given seconds.
netz_warte_auf_ende() {
  local pid="$1"
  weg() { ! kill -0 "$pid" 2>/dev/null; }
  netz_warte_bis "$2" "the end of process $pid" weg
}

# netz_pruefe_rechner [OPTIONEN]: fails unless a computer started with these options of
# netz_als_rechner really is another one: its own host name, machine ID and boot ID (a clone:
# this host name and machine ID, its own boot ID), none of this computer's processes in
# sight, and a wall clock off by the given offset while its steady clock is this one's
# (checked with $NETZ_WERKZEUG uhren, when it is set). A setup that silently lost one of
# these would test nothing.
netz_pruefe_rechner() {
  local klon=0 versatz=0 optionen=("$@") innen hier=() dort=() wand_hier stetig_hier wand_dort stetig_dort
  while [ $# -gt 0 ]; do
    case "$1" in
      -k) klon=1; shift ;;
      -u) versatz="$(netz_sekunden "$2")"; shift 2 ;;
      -n) shift 2 ;;
      *) shift ;;
    esac
  done
  # shellcheck disable=SC2016
  innen="$(netz_als_rechner "${optionen[@]}" -- sh -c 'hostname; cat /etc/machine-id
    cat /proc/sys/kernel/random/boot_id; if [ -e "/proc/$1" ]; then echo sieht; else echo fremd; fi' sh $$)" ||
    netz_fehler "the other computer could not be started: $innen"
  mapfile -t dort <<<"$innen"
  hier=("$(hostname)" "$(cat /etc/machine-id)" "$(cat /proc/sys/kernel/random/boot_id)")
  [ "${#dort[@]}" -eq 4 ] || netz_fehler "the other computer answered \"$innen\""
  if [ "$klon" -eq 1 ]; then
    [ "${dort[0]}" = "${hier[0]}" ] || netz_fehler "the clone's host name is \"${dort[0]}\", not \"${hier[0]}\""
    [ "${dort[1]}" = "${hier[1]}" ] || netz_fehler "the clone's machine ID differs from this computer's"
  else
    [ "${dort[0]}" != "${hier[0]}" ] || netz_fehler "the other computer has this computer's host name"
    [ "${dort[1]}" != "${hier[1]}" ] || netz_fehler "the other computer has this computer's machine ID"
  fi
  [ "${dort[2]}" != "${hier[2]}" ] || netz_fehler "the other computer has this computer's boot ID"
  [ "${dort[3]}" = fremd ] || netz_fehler "the other computer sees this computer's processes"
  if [ -n "${NETZ_WERKZEUG:-}" ]; then
    read -r _ wand_hier _ stetig_hier < <("$NETZ_WERKZEUG" uhren)
    read -r _ wand_dort _ stetig_dort < <(netz_als_rechner "${optionen[@]}" -- "$NETZ_WERKZEUG" uhren)
    local abweichung=$(((wand_dort - wand_hier) / 1000 - versatz))
    local gleichlauf=$(((stetig_dort - stetig_hier) / 1000))
    [ "${abweichung#-}" -le 5 ] ||
      netz_fehler "the other computer's wall clock is off by $(((wand_dort - wand_hier) / 1000)) s, not $versatz s"
    [ "${gleichlauf#-}" -le 5 ] ||
      netz_fehler "the other computer's steady clock is off by $gleichlauf s; it must be this one's"
  fi
  echo "$netz_name: the other computer (${optionen[*]:-no options}) is one: host ${dort[0]}," \
    "$([ "$klon" -eq 1 ] && echo "this machine ID" || echo "its own machine ID"), its own boot ID, wall clock off by $versatz s"
}

# netz_faden_in PID NAME WARTESTELLE: whether a thread of the process (the one named NAME, any
# when empty) waits in the kernel at WARTESTELLE: request_wait_answer for an answer of the
# mount (a FUSE request), hrtimer_nanosleep between two attempts to take a lock.
netz_faden_in() {
  local faden
  for faden in /proc/"$1"/task/*; do
    [ -z "$2" ] || [ "$(cat "$faden/comm" 2>/dev/null)" = "$2" ] || continue
    [ "$(cat "$faden/wchan" 2>/dev/null)" = "$3" ] && return 0
  done
  return 1
}

# netz_faden_haengt PID NAME: whether the thread waits on the mount: for the server's answer
# (request_wait_answer), or behind another request that does: a lookup of the same name, also
# by another process (d_alloc_parallel), or the folder's lock held by a create in progress.
netz_faden_haengt() {
  local warten
  for warten in request_wait_answer d_alloc_parallel rwsem_down_read_slowpath rwsem_down_write_slowpath; do
    netz_faden_in "$1" "$2" "$warten" && return 0
  done
  return 1
}

# netz_faden_ruht PID NAME: whether the thread neither sleeps nor waits on the mount, at three
# looks 0.1 s apart.
netz_faden_ruht() {
  local _
  for _ in 1 2 3; do
    ! netz_faden_in "$1" "$2" hrtimer_nanosleep && ! netz_faden_haengt "$1" "$2" || return 1
    sleep 0.1
  done
}

# The number of lines of ranking file $2 whose name (first field) is $1.
netz_zaehle() {
  [ -f "$2" ] || { echo 0; return; }
  tr '\r' '\n' <"$2" | awk -F';' -v name="$1" '$1 == name { n++ } END { print n + 0 }'
}

# Fails unless ranking file $1 holds every name given after it exactly once and is well
# formed (ends with a carriage return and the end marker 0x01).
netz_pruefe_genau_einmal() {
  local datei="$1" name anzahl fehler=0
  shift
  for name in "$@"; do
    anzahl="$(netz_zaehle "$name" "$datei")"
    if [ "$anzahl" -ne 1 ]; then
      echo "$netz_name: \"$name\" is in $datei $anzahl times, not once" >&2
      fehler=1
    fi
  done
  [ "$(tail -c 2 "$datei" | od -An -tx1 | tr -d ' \n')" = "0d01" ] || {
    echo "$netz_name: $datei does not end with 0x0D 0x01" >&2
    fehler=1
  }
  [ "$fehler" -eq 0 ] || netz_fehler "not every result arrived exactly once"
  echo "$netz_name: all $# results are in the file exactly once"
}

# netz_warte_bis SEKUNDEN BESCHREIBUNG BEFEHL...: runs the command every 0.1 s until it
# succeeds; fails the test after the given seconds.
netz_warte_bis() {
  local sekunden="$1" beschreibung="$2" ende
  shift 2
  ende=$(($(date +%s%N) + sekunden * 1000000000))
  until "$@"; do
    [ "$(date +%s%N)" -lt "$ende" ] || netz_fehler "$beschreibung: not within ${sekunden} s"
    sleep 0.1
  done
}

# Fails unless each named environment variable holds an executable program; the outbox's
# driver may be missing from this build, which skips the test (exit 77) with a message.
netz_braucht() {
  local variable programm
  for variable in "$@"; do
    programm="${!variable:-}"
    if [ -z "$programm" ] && [ "$variable" = NETZ_WERKZEUG ]; then
      echo "$netz_name: SKIPPED: fribo_nachtrag_werkzeug (the outbox's driver) is not part of this build"
      exit 77
    fi
    [ -x "$programm" ] || netz_fehler "$variable does not name a program: \"$programm\""
  done
}

# netz_speichere DATEI AUSGANG NAME ERFOLGSZAHL [DATEISYSTEM]: one result saved as at the end
# of a competition; prints the driver's answer ("gespeichert" or "behalten: <reason>").
# DATEISYSTEM: what "$NETZ_WERKZEUG dateisystem DATEI" said when the class's Fribo started
# (default: the folder's at this moment, as for a Fribo started just now). With NETZ_AUFGABEN
# set, the result is saved with that many tasks, as a competition's end does.
netz_speichere() {
  "$NETZ_WERKZEUG" ${NETZ_AUFGABEN:+--aufgaben "$NETZ_AUFGABEN"} speichere "$1" "$2" "$3" 4 12 "$4" 75 ${5:+"$5"}
}

# netz_pruefe_aufgaben ORDNER ANZAHL NAME...: fails unless the task record in ORDNER/aufgaben
# holds exactly ANZAHL task lines of every name given, in one file per computer and day that
# begins with the column names (and has them once), and no other line. With NETZ_RECHNER set
# to "name=computer ...", a name's lines must be in that computer's file.
netz_pruefe_aufgaben() {
  local ordner="$1/aufgaben" anzahl="$2" fehler=0 datei ergebnis
  shift 2
  [ -d "$ordner" ] || netz_fehler "no task record in $1"
  for datei in "$ordner"/*.csv; do
    [ "$(head -c 15 "$datei")" = $'\xef\xbb\xbfVersion;Name' ] || {
      echo "$netz_name: $datei does not begin with the column names" >&2
      fehler=1
    }
  done
  # name, count, the files the name is in; damaged lines and column name lines counted apart.
  ergebnis="$(for datei in "$ordner"/*.csv; do tr -d '\r' <"$datei" | sed "s|^|${datei##*/};|"; done |
    awk -F';' -v anzahl="$anzahl" -v namen="$*" -v rechner="${NETZ_RECHNER:-}" '
      BEGIN { n = split(namen, liste, " "); for (i = 1; i <= n; i++) erwartet[liste[i]] = 1
              m = split(rechner, paare, " ")
              for (i = 1; i <= m; i++) { split(paare[i], p, "="); wo[p[1]] = p[2] } }
      $2 ~ /Version$/ { kopf[$1]++; next }
      $2 == "1" && NF == 13 { zahl[$3]++; datei[$3] = $1; next }
      { kaputt++ }
      END {
        for (name in erwartet)
          if (zahl[name] != anzahl) printf "%s has %d task lines, not %d\n", name, zahl[name], anzahl
        for (name in zahl)
          if (!(name in erwartet)) printf "%s has tasks but no result\n", name
        for (name in wo)
          if (index(datei[name], wo[name] "-") != 1) printf "%s is in %s, not in the file of %s\n", name, datei[name], wo[name]
        for (d in kopf) if (kopf[d] != 1) printf "%s has the column names %d times\n", d, kopf[d]
        if (kaputt) printf "%d damaged lines\n", kaputt
      }')"
  if [ -n "$ergebnis" ] || [ "$fehler" -ne 0 ]; then
    echo "$ergebnis" | head -n 20 >&2
    netz_fehler "the task record does not hold every competition's tasks exactly once"
  fi
  echo "$netz_name: the tasks of all $# results are in the record exactly once"
}

# The number of entries (results and their tasks) waiting in outbox folder $1.
netz_wartend() {
  "$NETZ_WERKZEUG" warte "$1" | grep -o '[0-9]\+' | head -n 1
}

# netz_speichere_behalten DATEI AUSGANG NAME...: saves one result per name while the file
# cannot be saved; each must be kept in the outbox, and then exactly these wait there.
netz_speichere_behalten() {
  local datei="$1" ausgang="$2" name antwort erfolg=800 vorher
  shift 2
  vorher="$(netz_wartend "$ausgang")"
  for name in "$@"; do
    antwort="$(netz_speichere "$datei" "$ausgang" "$name" "$erfolg")"
    echo "$netz_name: $name: $antwort"
    case "$antwort" in
      behalten:*) ;;
      *) netz_fehler "the save of $name should have been kept, but answered \"$antwort\"" ;;
    esac
    erfolg=$((erfolg - 50))
  done
  [ "$(netz_wartend "$ausgang")" = $((${vorher:-0} + $#)) ] ||
    netz_fehler "$# more results should wait: $("$NETZ_WERKZEUG" warte "$ausgang")"
}

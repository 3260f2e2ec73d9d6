#!/usr/bin/env bash
# Installs what is missing, builds Fribo and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

JOBS=$(nproc 2>/dev/null || echo 2)
mkdir -p build

# Long work that only needs processor time runs in the background at the lowest
# priority, beside stages that leave the processors idle much of the time. setsid
# makes it a process group, stopped as one if a stage fails. A new session is also a
# scheduling group of its own (autogroup), whose weight is lowered too, as nice counts
# only within one group. Its output is shown when it is waited for.
HINTERGRUND=()
THP=/sys/kernel/mm/transparent_hugepage/enabled
THP_VORHER=
aufraeumen() {
  for p in "${HINTERGRUND[@]}"; do kill -- -"$p" 2>/dev/null || true; done
  if [[ -n $THP_VORHER ]]; then echo "$THP_VORHER" >"$THP" 2>/dev/null || true; fi
}
trap aufraeumen EXIT
im_hintergrund() { # LOG COMMAND...
  local log=$1
  shift
  setsid bash -c '{ echo 19 >/proc/self/autogroup; } 2>/dev/null; exec nice -n 19 "$@"' _ "$@" \
    >"$log" 2>&1 &
  HINTERGRUND+=($!)
}
abwarten() { # PID LOG
  local rc=0
  wait "$1" || rc=$?
  cat "$2"
  return "$rc"
}

# Most of the run is compiling. GCC's memory is large and short-lived; where the kernel
# gives huge pages only to memory that asks for them ("madvise"), GCC gets 4 KB pages and
# spends a good part of its time in page faults. For this run the kernel backs all
# memory with huge pages where it can ("always"): measured on 16 of Qt's own files, 35 s
# instead of 39 s. The setting is put back when the run ends.
if [[ -w $THP ]] && ! grep -q '\[always\]' "$THP"; then
  THP_VORHER=$(sed -E 's/.*\[([a-z]+)\].*/\1/' "$THP")
  echo always 2>/dev/null >"$THP" || THP_VORHER=
fi

# Qt for Windows is built once into a cache. Where it is missing it builds while the
# Linux packages install and the Linux stages run. What it needs from apt comes
# before, in the foreground, so apt never runs twice at once.
echo "== Windows: packages and Qt's source; Qt for MinGW in the background where not cached"
./scripts/windows.sh vorbereiten
im_hintergrund build/windows-qt.log ./scripts/windows.sh qt
QT_BAU=$!

./scripts/install-deps.sh

echo "== build and test (warnings are errors)"
cmake --preset default -DFRIBO_WERROR=ON >/dev/null
cmake --build --preset default -j "$JOBS"
ctest --preset default -j "$JOBS"

echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan -DFRIBO_WERROR=ON >/dev/null
cmake --build --preset asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --preset asan -j "$JOBS"

echo "== fribo-auswertung's reading, model, CSV and command line under the same sanitizers"
cmake --preset asan-auswertung -DFRIBO_WERROR=ON >/dev/null
cmake --build --preset asan-auswertung -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
  build/asan-auswertung/tests/evaluation/fribo_auswertung_tests

echo "== Debian package: build, unpack, validate, start"
./tests/package/paket_test.sh

echo "== Windows: waiting for Qt for MinGW"
abwarten "$QT_BAU" build/windows-qt.log

# The fuzz targets need only processor time; they fill what the Windows part, which
# waits for Wine and for a two-minute competition, leaves idle.
im_hintergrund build/fuzz.log ./fuzz/run.sh
FUZZ=$!

echo "== Windows: Fribo.exe and Fribo-Auswertung.exe (static Qt for MinGW, built once into a cache),"
echo "   their tests under Wine, the installer installed silently and removed again"
./scripts/windows.sh alles

echo "== fuzz targets: corpus and 1 MB inputs, then fixed runs with seed 1 under the sanitizers"
abwarten "$FUZZ" build/fuzz.log

echo "== all tests passed"

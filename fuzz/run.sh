#!/usr/bin/env bash
# Builds the libFuzzer targets (preset `fuzz`: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each of them deterministically:
#   1. every input of its corpus directory and inputs of a megabyte, each once and whole;
#   2. a fixed number of fuzzing runs with a fixed seed, starting from the corpus.
# Exits non-zero on any finding. New interesting inputs go to build/fuzz/arbeit/<target>,
# crash inputs to build/fuzz/funde/<target>; copy a crash input into fuzz/corpus/<target>/
# (named crash-<what>) so that the replay test keeps it caught.
#
#   fuzz/run.sh [percent]      (scales the runs per target below; default 100)
set -euo pipefail
cd "$(dirname "$0")/.."

PROZENT=${1:-100}
JOBS=$(nproc 2>/dev/null || echo 2)
ZIELE=(ergaenze_rangliste formatiere_sieger string_to_record lies_zahl lies_ganzzahl lies_zeile)
# Runs per target, chosen for about a minute in all on one core.
declare -A LAEUFE=(
  [ergaenze_rangliste]=150000
  [formatiere_sieger]=400000
  [string_to_record]=300000
  [lies_zahl]=1000000
  [lies_ganzzahl]=1000000
  [lies_zeile]=300000
)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$JOBS" --target "${ZIELE[@]/#/fuzz_}"

BAU=build/fuzz
GROSS="$BAU/grosse_eingaben"
rm -rf "$GROSS"
mkdir -p "$GROSS"
# Lines of a megabyte, made here instead of kept in the repository.
head -c 1048576 /dev/zero | tr '\0' 'A' >"$GROSS/zeile_ohne_semikolon"
{ head -c 1048576 /dev/zero | tr '\0' 'A'; printf ';5;12;35;66,67;14.12.2024 11:13:05\r\001'; } \
  >"$GROSS/riesiger_name"
{ head -c 1048576 /dev/zero | tr '\0' '\r'; printf '\001'; } >"$GROSS/nur_zeilenenden"
head -c 1048576 /dev/zero | tr '\0' '7' >"$GROSS/nur_ziffern"

# The same inputs in the same order on every run: a fixed seed, no rereading of the corpus
# directory by the clock, and fixed addresses (libFuzzer feeds compared values, pointers
# among them, back into its mutations).
OHNE_ASLR=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  OHNE_ASLR=(setarch "$(uname -m)" -R)
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

Fehler=0
for Ziel in "${ZIELE[@]}"; do
  Programm="$BAU/fuzz/fuzz_$Ziel"
  Arbeit="$BAU/arbeit/$Ziel"
  Funde="$BAU/funde/$Ziel"
  rm -rf "$Arbeit" "$Funde"
  mkdir -p "$Arbeit" "$Funde"
  echo "== $Ziel: corpus and large inputs"
  if ! "$Programm" -runs=1 -rss_limit_mb=4096 -artifact_prefix="$Funde/" \
      fuzz/corpus/"$Ziel"/* "$GROSS"/* >"$Funde/nachspielen.log" 2>&1; then
    echo "!! $Ziel: an input of the corpus fails, see $Funde/nachspielen.log"
    grep -E 'property does not hold|ERROR|runtime error|Running:' "$Funde/nachspielen.log" | tail -5 || true
    Fehler=1
    continue
  fi
  Laeufe=$((LAEUFE[$Ziel] * PROZENT / 100))
  echo "== $Ziel: $Laeufe runs, seed 1"
  if ! "${OHNE_ASLR[@]}" "$Programm" -seed=1 -runs="$Laeufe" -reload=0 -max_len=4096 \
      -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$Funde/" "$Arbeit" fuzz/corpus/"$Ziel" >"$Funde/fuzz.log" 2>&1; then
    echo "!! $Ziel: finding, see $Funde/fuzz.log"
    grep -E 'property does not hold|ERROR|runtime error|Test unit written' "$Funde/fuzz.log" | tail -5 || true
    Fehler=1
    continue
  fi
  grep -E '^Done' "$Funde/fuzz.log" || true
done
exit $Fehler

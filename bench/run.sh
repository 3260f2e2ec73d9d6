#!/usr/bin/env bash
# Builds the "bench" preset (Release) and runs every benchmark of Fribo, printing each figure
# with its target and whether it is met:
#   - fribo_bench: the ranking file at 10^3..10^6 results and the exercise engine (Google
#     Benchmark, REPETITIONS repetitions interleaved at random, medians);
#   - fribo_antwort_bench: Enter in the answer field to the next task shown (QtTest
#     QBENCHMARK, offscreen, median of 9 runs);
#   - fribo_fortschritt_bench: a change of pupil to the redrawn progress chart at 10^5
#     results (QtTest QBENCHMARK, offscreen, median of 9 runs);
#   - bench/auswertung.sh: fribo-auswertung's loading, --csv and window with 10^6 results:
#     the load, each sort and filter and a reload, with the longest pause of the event loop;
#   - bench/tafel.sh: the class board with 10^6 results: rebuilding it after a reload, and
#     the idle board's timers and processor time (offscreen, and the real program under Xvfb);
#   - fribo_schueler_bench: the pupil overview with 10^6 results, from "Ansicht → Schüler" to
#     its painted rows (offscreen, median of 9, target <= 300 ms);
#   - bench/startup.sh: start-up time against a Qt window with one line of text, and memory
#     against an empty Qt window, under Xvfb.
#   - fribo_pflege_bench: the teacher's changes and their undos on a sorted file of 10^6
#     results, each at most 1 s (medians);
#   - fribo_aufgaben_bench: the task record: one competition's 60 lines, and reading and the
#     practice box over 10^6 lines (figures only);
#   - fribo_urkunden_bench: the certificates of a class of 30 (1,140 results) as a PDF of 30
#     pages, in the process and as `fribo-auswertung --urkunden`, each at most 2 s;
#   - bench/aufgabenansicht.sh: the task view over 10^7 task lines: shown within 1 s, each
#     change of pupil, period and level within 300 ms, no pause of the event loop above 100 ms;
#   - bench/aufgabenablage.sh: a competition's save with its 60 tasks: what they add on a
#     local disk (<= 50 ms), and 30 computers saving in the same second through an sshfs
#     mount (all saved within 10 s);
#   - bench/netz.sh: fribo-auswertung on an sshfs mount: a save behind the mount to the new
#     row, and the idle check's processor time with 10^6 results.
# Exits with 1 when a target is missed. A full run takes about 9 minutes on 2 cores.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build/bench"
repetitions="${REPETITIONS:-7}"

(cd "$here" && cmake --preset bench >/dev/null && cmake --build --preset bench -j 2 >/dev/null) || {
  echo "build of the bench preset failed" >&2
  exit 2
}

verfehlt=0

echo "== fribo_bench (ranking file, engine) =="
"$build/bench/fribo_bench" --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_color=false | tee "$build/bench/fribo_bench.txt"
[ "${PIPESTATUS[0]}" -eq 0 ] || verfehlt=$((verfehlt + 1))
if grep -q "not measured" "$build/bench/fribo_bench.txt"; then
  echo "some figures were not measured" >&2
  verfehlt=$((verfehlt + 1))
fi

# One QtTest benchmark, offscreen, median of 9 runs: its figure in ms against a limit in ms.
qtbench() {
  local programm="$1" titel="$2" grenze="$3" ms
  ms=$(QT_QPA_PLATFORM=offscreen "$build/bench/$programm" -median 9 -csv 2>/dev/null |
    awk -F, '/WalltimeMilliseconds/ { print $4 }')
  if [ -z "$ms" ]; then
    echo "  $titel: not measured ($programm failed)"
    return 1
  fi
  awk -v ms="$ms" -v titel="$titel (median of 9)" -v grenze="$grenze" 'BEGIN {
    ok = ms <= grenze
    printf "  %-52s %8.3f ms %9s  %s\n", titel, ms, "<= " grenze " ms", ok ? "met" : "MISSED"
    exit !ok }'
}

echo
echo "== fribo_pflege_bench (the teacher's changes and undos at 10^6 results: at most 1 s each) =="
"$build/bench/fribo_pflege_bench" --benchmark_repetitions="$repetitions" \
  --benchmark_report_aggregates_only=true --benchmark_color=false \
  --benchmark_out="$build/bench/fribo_pflege_bench.json" --benchmark_out_format=json
python3 - "$build/bench/fribo_pflege_bench.json" <<'PRUEFUNG' || verfehlt=$((verfehlt + 1))
import json, sys
einheit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
verfehlt = False
laeufe = json.load(open(sys.argv[1]))["benchmarks"]
# The medians of the repetitions; with a single repetition, the runs themselves.
medianen = [l for l in laeufe if l.get("aggregate_name") == "median"]
if not laeufe:
    sys.exit("no figures")
for lauf in medianen or laeufe:
    ms = lauf["real_time"] * einheit[lauf["time_unit"]]
    ok = ms <= 1000
    verfehlt |= not ok
    print(f"{lauf['run_name']}: {ms:.0f} ms (target <= 1000 ms) {'met' if ok else 'MISSED'}")
sys.exit(1 if verfehlt else 0)
PRUEFUNG

echo "== fribo_aufgaben_bench (the task record) =="
"$build/bench/fribo_aufgaben_bench" --benchmark_repetitions="$repetitions" \
  --benchmark_report_aggregates_only=true --benchmark_color=false ||
  verfehlt=$((verfehlt + 1))

echo "== fribo_antwort_bench (response to an answer, offscreen) =="
qtbench fribo_antwort_bench "Enter to the next task shown" 1 || verfehlt=$((verfehlt + 1))

echo
echo "== fribo_fortschritt_bench (change of pupil to the redrawn chart, offscreen) =="
qtbench fribo_fortschritt_bench "Change of pupil to the redrawn chart" 50 || verfehlt=$((verfehlt + 1))

echo
echo "== auswertung.sh (fribo-auswertung: loading, --csv, sorting and filtering 10^6 results) =="
"$here/bench/auswertung.sh" "$build" || verfehlt=$((verfehlt + 1))

echo
echo "== tafel.sh (the class board with 10^6 results: rebuild after a reload, idle cost) =="
"$here/bench/tafel.sh" "$build" || verfehlt=$((verfehlt + 1))

echo
echo "== fribo_urkunden_bench (the certificates of a class of 30: at most 2 s) =="
"$build/bench/fribo_urkunden_bench" --programm "$build/src/evaluation/fribo-auswertung" ||
  verfehlt=$((verfehlt + 1))

echo
echo "== fribo_schueler_bench (the pupil overview of 10^6 results: at most 300 ms) =="
"$build/bench/fribo_schueler_bench" 2>/dev/null || verfehlt=$((verfehlt + 1))

echo
echo "== startup.sh (start-up under Xvfb) =="
"$here/bench/startup.sh" "$build" || verfehlt=$((verfehlt + 1))

echo
echo "== aufgabenansicht.sh (the task view over 10^7 task lines, offscreen) =="
"$here/bench/aufgabenansicht.sh" "$build" || verfehlt=$((verfehlt + 1))

echo
echo "== aufgabenablage.sh (a competition's save with its 60 tasks: local disk, 30 computers) =="
"$here/bench/aufgabenablage.sh" "$build" || verfehlt=$((verfehlt + 1))

echo
echo "== netz.sh (fribo-auswertung on an sshfs mount) =="
"$here/bench/netz.sh" "$build" || verfehlt=$((verfehlt + 1))

echo
if [ "$verfehlt" -eq 0 ]; then
  echo "All targets met."
else
  echo "Targets missed in $verfehlt of the 8 parts."
  exit 1
fi

#!/usr/bin/env bash
# Installs what is missing, builds Fribo and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

JOBS=$(nproc 2>/dev/null || echo 2)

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

echo "== fuzz targets: corpus and 1 MB inputs, then fixed runs with seed 1 under the sanitizers"
./fuzz/run.sh

echo "== Debian package: build, unpack, validate, start"
./tests/package/paket_test.sh

echo "== Windows: Fribo.exe and Fribo-Auswertung.exe (static Qt for MinGW, built once into a cache),"
echo "   their tests under Wine, the installer installed silently and removed again"
./scripts/windows.sh alles

echo "== all tests passed"

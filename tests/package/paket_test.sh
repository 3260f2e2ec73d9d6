#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary root, checks it with lintian,
# desktop-file-validate and appstreamcli, starts the unpacked Fribo under Xvfb until its setup
# window shows, and the unpacked fribo-auswertung on a sample ranking list.
set -euo pipefail
cd "$(dirname "$0")/../.."

build="${FRIBO_PAKET_BUILD:-build/package}" # another build directory for a second copy of the test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DFRIBO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"
rm -f "$build"/fribo_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/fribo_*.deb)
echo "package: $deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

fail() { echo "FAIL: $*" >&2; exit 1; }

for f in usr/bin/fribo usr/share/applications/fribo.desktop \
         usr/share/icons/hicolor/scalable/apps/fribo.svg \
         usr/share/metainfo/de.fribo.Fribo.metainfo.xml usr/share/doc/fribo/copyright \
         usr/bin/fribo-auswertung usr/share/applications/fribo-auswertung.desktop \
         usr/share/icons/hicolor/scalable/apps/fribo-auswertung.svg \
         usr/share/man/man1/fribo.1.gz usr/share/man/man1/fribo-auswertung.1.gz; do
  [ -e "$root/$f" ] || fail "missing $f"
done
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the Qt libraries: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -f "$deb" Depends | grep -q 'qt6-qpa-plugins' || fail "Depends lacks qt6-qpa-plugins"

desktop-file-validate "$root/usr/share/applications/fribo.desktop"
desktop-file-validate "$root/usr/share/applications/fribo-auswertung.desktop"
for binary in fribo fribo-auswertung; do
  grep -q "<binary>$binary</binary>" "$root/usr/share/metainfo/de.fribo.Fribo.metainfo.xml" ||
    fail "the AppStream data does not name $binary"
done
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/de.fribo.Fribo.metainfo.xml" >/dev/null \
  || appstreamcli validate --no-net "$root/usr/share/metainfo/de.fribo.Fribo.metainfo.xml"

# lintian: errors fail the test, warnings are shown.
lint=$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)
[ -n "$lint" ] && echo "$lint"
if echo "$lint" | grep -q '^E:'; then fail "lintian reports errors"; fi

# The unpacked program opens its setup window on a real X server and ends on Escape.
./tests/ui/ui_smoke_test.sh "$root/usr/bin/fribo" || fail "the installed fribo did not show its setup window and end on Escape"
# The unpacked evaluation program shows a sample ranking list and ends on Ctrl+Q; without a
# display it writes the list as CSV.
./tests/evaluation/auswertung_xvfb_test.sh "$root/usr/bin/fribo-auswertung" tests/evaluation/daten/klasse.txt ||
  fail "the installed fribo-auswertung did not show a ranking list and end on Ctrl+Q"
env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/fribo-auswertung" --csv tests/evaluation/daten/klasse.txt 2>/dev/null |
  cmp -s - tests/evaluation/daten/klasse.csv || fail "the installed fribo-auswertung --csv differs from the golden file"
echo "package test passed"

#!/usr/bin/env bash
# Makes the Windows files of Fribo on Debian 12: a static Qt 6.4.2 for MinGW-w64,
# built once from Debian's own source packages and kept in a cache folder outside
# the checkout, then Fribo.exe and Fribo-Auswertung.exe with the project's CMake.
#
#   scripts/windows.sh [vorbereiten|qt|programme|tests|pakete|alles]     (default: alles)
#
#   vorbereiten  the Debian packages and Qt's source (all that needs apt)
#   qt           Qt for MinGW and GoogleTest for MinGW, into the cache (once)
#   programme    Fribo.exe, Fribo-Auswertung.exe and the test programs, in build/windows
#   tests        the tests under Wine with Xvfb (tests/windows/wine_test.sh)
#   pakete       Fribo-Setup-<version>.exe (NSIS) and Fribo-<version>-portabel.zip in build/windows
#
# FRIBO_WINDOWS_CACHE  cache folder (default /var/cache/fribo-windows)
# FRIBO_WINDOWS_JOBS   parallel jobs (default: number of processors)
# The Qt build runs under nice, so other work on the machine keeps going.
set -euo pipefail
cd "$(dirname "$0")/.."
QUELLE=$PWD

QT_VERSION=6.4.2
CACHE=${FRIBO_WINDOWS_CACHE:-/var/cache/fribo-windows}
GTEST_PREFIX=$CACHE/googletest-mingw
BAU=$QUELLE/build/windows
JOBS=${FRIBO_WINDOWS_JOBS:-$(nproc 2>/dev/null || echo 2)}
TOOLCHAIN=$QUELLE/cmake/mingw-w64-x86_64.cmake
QT_HARFBUZZ=$QUELLE/cmake/qt-harfbuzz.cmake
SCHRITT=${1:-alles}

# Only what the two programs and their tests use. Debian's tarball leaves out wintab.h,
# so no tablet events; the Windows platform plugin needs OpenGL (dynamic, loaded at run
# time). Text goes through DirectWrite, so no FreeType; the Direct2D platform plugin
# (Direct2D 1.1), JPEG and GIF are never loaded. DirectWrite's font database needs the
# Direct2D feature itself, so that stays on. Widgets, dialogs, calendars and text formats
# neither program uses are left out (QInputDialog and QCommandLinkButton stay for the Vista
# style, QDateTimeEdit and QCalendarWidget for QPrintDialog), and so are Qt XML and the
# MIME database.
QT_OPTIONEN=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_opengl_dynamic=ON
  -DFEATURE_icu=OFF -DFEATURE_openssl=OFF -DFEATURE_testlib_selfcover=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF
  -DFEATURE_sql_sqlite=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_freetype=OFF -DFEATURE_direct2d1_1=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
  -DFEATURE_xml=OFF -DFEATURE_mimetype=OFF -DFEATURE_itemmodeltester=OFF
  -DFEATURE_hijricalendar=OFF -DFEATURE_islamiccivilcalendar=OFF -DFEATURE_jalalicalendar=OFF
  -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_textodfwriter=OFF
  -DFEATURE_movie=OFF -DFEATURE_systemtrayicon=OFF -DFEATURE_undocommand=OFF
  -DFEATURE_graphicsview=OFF -DFEATURE_mdiarea=OFF -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF
  -DFEATURE_fontcombobox=OFF -DFEATURE_wizard=OFF -DFEATURE_keysequenceedit=OFF
  -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF -DFEATURE_toolbox=OFF -DFEATURE_splashscreen=OFF
  -DFEATURE_syntaxhighlighter=OFF -DFEATURE_columnview=OFF -DFEATURE_datawidgetmapper=OFF
  -DFEATURE_errormessage=OFF -DFEATURE_printpreviewwidget=OFF -DFEATURE_printpreviewdialog=OFF
)
# The cache folder's name carries a digest of the options, the toolchain file and the
# HarfBuzz settings (cmake/qt-harfbuzz.cmake), so a changed build gets a Qt of its own
# and never mixes with an older one.
QT_KENNUNG=$({ printf '%s\n' "${QT_OPTIONEN[@]}"; cat "$TOOLCHAIN" "$QT_HARFBUZZ"; } | sha1sum | cut -c1-8)
QT_PREFIX=$CACHE/qt-$QT_VERSION-mingw-static-$QT_KENNUNG

log() { echo "== windows: $*" >&2; }

pakete_installieren() {
  local fehlend=()
  for p in g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 nsis zip unzip dpkg-dev \
    ninja-build xvfb xauth librsvg2-bin python3 googletest qt6-translations-l10n qt6-base-dev \
    openbox xdotool x11-utils fonts-liberation poppler-utils; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || fehlend+=("$p")
  done
  if ((${#fehlend[@]})); then
    log "installing ${fehlend[*]}"
    apt-get update -q >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${fehlend[@]}" >/dev/null
  fi
  # Source packages come from the archive the machine already uses.
  if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    log "adding a deb-src entry for the Debian archive"
    cat >/etc/apt/sources.list.d/fribo-deb-src.sources <<'QUELLEN'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
QUELLEN
    apt-get update -q >/dev/null
  fi
}

# Unpacks Debian's source package $1 (with Debian's patches) into $CACHE/src.
quelle_holen() {
  local paket=$1 ordner
  mkdir -p "$CACHE/src"
  ordner=$(find "$CACHE/src" -maxdepth 1 -type d -name "$paket-$QT_VERSION*" | head -n1)
  if [[ -z $ordner ]]; then
    log "fetching the source of $paket"
    (cd "$CACHE/src" && apt-get source -q "$paket" >/dev/null 2>&1) || return 1
    ordner=$(find "$CACHE/src" -maxdepth 1 -type d -name "$paket-$QT_VERSION*" | head -n1)
  fi
  echo "$ordner"
}

qt_bauen() {
  if [[ -f $QT_PREFIX/.fertig ]]; then
    log "Qt $QT_VERSION for MinGW is in $QT_PREFIX"
    return
  fi
  local src bau start
  src=$(quelle_holen qt6-base)
  bau=$CACHE/bau/qtbase-$QT_KENNUNG
  start=$(date +%s)
  log "building qtbase $QT_VERSION (static) into $QT_PREFIX"
  # A build that was cut off goes on where it stopped; those of other options go.
  find "$CACHE/bau" -mindepth 1 -maxdepth 1 -name 'qtbase*' ! -path "$bau" -exec rm -rf {} + 2>/dev/null || true
  [[ -f $bau/build.ninja ]] || qt_konfigurieren "$src" "$bau"
  nice -n 19 cmake --build "$bau" --parallel "$JOBS" >>"$CACHE/qtbase-build.log" 2>&1 \
    || { tail -n 40 "$CACHE/qtbase-build.log"; return 1; }
  cmake --install "$bau" >"$CACHE/qtbase-install.log" 2>&1
  touch "$QT_PREFIX/.fertig"
  # The installed Qt stands alone: its build tree (some GB) and older Qts go.
  rm -rf "$bau"
  find "$CACHE" -mindepth 1 -maxdepth 1 -name "qt-*-mingw-static*" ! -path "$QT_PREFIX" -exec rm -rf {} +
  log "qtbase built in $(( $(date +%s) - start )) s"
}

qt_konfigurieren() {
  local src=$1 bau=$2
  rm -rf "$bau" && mkdir -p "$bau"
  nice -n 19 cmake -S "$src" -B "$bau" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_PROJECT_INCLUDE="$QT_HARFBUZZ" \
    -DCMAKE_INSTALL_PREFIX="$QT_PREFIX" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${QT_OPTIONEN[@]}" \
    >"$CACHE/qtbase-configure.log" 2>&1 || { tail -n 40 "$CACHE/qtbase-configure.log"; return 1; }
  : >"$CACHE/qtbase-build.log"
}

# GoogleTest for MinGW from Debian's own sources (package googletest, /usr/src/googletest).
gtest_bauen() {
  [[ -f $GTEST_PREFIX/.fertig ]] && return
  log "building GoogleTest for MinGW"
  rm -rf "$CACHE/bau/googletest"
  nice -n 19 cmake -S /usr/src/googletest -B "$CACHE/bau/googletest" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$GTEST_PREFIX" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF \
    >"$CACHE/googletest.log" 2>&1
  nice -n 19 cmake --build "$CACHE/bau/googletest" --parallel "$JOBS" >>"$CACHE/googletest.log" 2>&1
  cmake --install "$CACHE/bau/googletest" >>"$CACHE/googletest.log" 2>&1
  touch "$GTEST_PREFIX/.fertig"
}

# The targets built for Windows: both programs and the tests that run under Wine.
WINDOWS_ZIELE=(fribo fribo-auswertung fribo_support_tests fribo_engine_tests fribo_windows_tests
  fribo_auswertung_tests ui_fenster_test fortschrittsdiagramm_test fortschritt_bilder)

programme_bauen() {
  local ziele=("${WINDOWS_ZIELE[@]}")
  log "building Fribo.exe and Fribo-Auswertung.exe (warnings are errors)"
  # A build folder made with another Qt keeps that Qt's toolchain in its cache: start anew.
  if [[ -f $BAU/CMakeCache.txt ]] && ! grep -q "^Qt6_DIR:PATH=$QT_PREFIX/" "$BAU/CMakeCache.txt"; then
    rm -rf "$BAU"
  fi
  mkdir -p "$BAU"
  # gtest_discover_tests lists each test program's tests through Wine while building.
  source "$QUELLE/tests/windows/wine_umgebung.sh"
  # qt-cmake brings Qt's own toolchain file, which loads ours after it. Optimised for size
  # (-Os): smaller files for a USB stick, and GCC 12 at -O3 sees an overlapping copy in
  # std::string's operator+ where there is none (-Wrestrict).
  nice -n 19 "$QT_PREFIX/bin/qt-cmake" -S "$QUELLE" -B "$BAU" -G Ninja \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DFRIBO_WERROR=ON \
    -DGTest_DIR="$GTEST_PREFIX/lib/cmake/GTest" \
    >"$BAU.configure.log" 2>&1 || { tail -n 40 "$BAU.configure.log"; return 1; }
  nice -n 19 cmake --build "$BAU" --parallel "$JOBS" --target ${ziele[@]}
  ls -l "$BAU/src/ui/Fribo.exe" "$BAU"/src/evaluation/Fribo-Auswertung.exe 2>/dev/null || true
}

case $SCHRITT in
  vorbereiten) pakete_installieren; [[ -f $QT_PREFIX/.fertig ]] || quelle_holen qt6-base >/dev/null ;;
  qt) pakete_installieren; qt_bauen; gtest_bauen ;;
  programme) pakete_installieren; qt_bauen; gtest_bauen; programme_bauen ;;
  tests) "$QUELLE/tests/windows/wine_test.sh" "$BAU" ;;
  pakete) "$QUELLE/packaging/windows/pakete.sh" "$BAU" ;;
  alles)
    pakete_installieren; qt_bauen; gtest_bauen; programme_bauen
    "$QUELLE/tests/windows/wine_test.sh" "$BAU"
    "$QUELLE/packaging/windows/pakete.sh" "$BAU"
    ;;
  *) echo "usage: $0 [vorbereiten|qt|programme|tests|pakete|alles]" >&2; exit 2 ;;
esac

# Sourced by the scripts that run Windows programs under Wine: a Wine prefix of Fribo's own
# (made on first use), without Wine's debug output and without the offers to install Mono and
# Gecko, which nothing here needs.
export WINEPREFIX="${WINEPREFIX:-${FRIBO_WINDOWS_CACHE:-/var/cache/fribo-windows}/wine}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1
  wineserver -w
fi

# wie_deutsches_windows: German settings, as at a German school (Wine takes them from the
# locale), with German Windows' date form and core fonts (wine_einstellungen.reg). Wine writes
# its own defaults over the date form whenever the locale of a start differs from the one
# before, so this runs in every script before its Windows programs.
wie_deutsches_windows() {
  export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
  wine regedit /S "$(winepath -w "$(dirname "${BASH_SOURCE[0]}")/wine_einstellungen.reg")"
  wineserver -w
}

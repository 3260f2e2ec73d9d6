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

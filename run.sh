#!/usr/bin/env bash
# Installs what is missing, builds Fribo (Release) and starts it in the current directory,
# where it keeps its ranking file "sieger.txt".
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

"$here/scripts/install-deps.sh"
cmake --preset release -S "$here" >/dev/null
cmake --build "$here/build/release" -j "$(nproc 2>/dev/null || echo 2)" --target fribo fribo-auswertung

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Fribo braucht eine grafische Oberfläche: keine Anzeige gefunden (DISPLAY ist nicht gesetzt)." >&2
  exit 1
fi
if [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xdpyinfo >/dev/null 2>&1 \
  && ! xdpyinfo >/dev/null 2>&1; then
  echo "Fribo braucht eine grafische Oberfläche: die Anzeige $DISPLAY ist nicht erreichbar." >&2
  exit 1
fi
exec "$here/build/release/src/ui/fribo"

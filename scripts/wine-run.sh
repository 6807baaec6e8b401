#!/usr/bin/env bash
# Runs a Windows program under the project's 32-bit Wine prefix (created on first use).
set -euo pipefail
export WINEARCH=win32
export WINEPREFIX=${QOR_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/qorscript-wine32}
export WINEDEBUG=${WINEDEBUG:--all}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
fi
exec wine "$@"

#!/usr/bin/env bash
# Runs a Windows program under the project's 32-bit Wine prefix (created on first use).
#   wine-run.sh PROGRAM [ARGS...]   run a program
#   wine-run.sh --prefix            only create the prefix
#   wine-run.sh --start             create the prefix if needed and keep a wineserver running
#   wine-run.sh --stop              end that wineserver (and the prefix's programs)
# QOR_WINEPREFIX overrides the prefix; QOR_WINE_LOCALE sets the program's locale (and picks
# that locale's prefix).
set -euo pipefail
export WINEARCH=win32
export WINEPREFIX=${QOR_WINEPREFIX:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/qorscript-wine32}
# Wine keeps the user's locale settings in the prefix's registry and rewrites them whenever a
# program of another locale starts, so each locale gets a prefix of its own.
if [ -n "${QOR_WINE_LOCALE:-}" ]; then WINEPREFIX=$WINEPREFIX-${QOR_WINE_LOCALE%%.*}; fi
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko install prompts; nothing here needs them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# Made once, by one process at a time (tests may start together on a new machine).
create_prefix() {
  [ -f "$WINEPREFIX/system.reg" ] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
  fi
  exec 9>&-
}

case "${1:-}" in
  --prefix)
    create_prefix
    ;;
  --start)
    create_prefix
    # A persistent server saves every program its start-up; detached from our pipes.
    wineserver -p </dev/null >/dev/null 2>&1 || true   # already running: keep it
    # Start the prefix's services now, so that they hold /dev/null and not the pipes of
    # the first test program (which would then never seem to end).
    wine cmd.exe /c exit 0 </dev/null >/dev/null 2>&1 || true
    ;;
  --stop)
    wineserver -k </dev/null >/dev/null 2>&1 || true
    ;;
  *)
    create_prefix
    # QOR_WINE_LOCALE names the program's locale (a Linux locale name such as de_DE.UTF-8;
    # Wine needs no such locale installed). Given through env, so this shell need not know it.
    if [ -n "${QOR_WINE_LOCALE:-}" ]; then exec env LC_ALL="$QOR_WINE_LOCALE" wine "$@"; fi
    exec wine "$@"
    ;;
esac

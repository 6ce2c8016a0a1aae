#!/usr/bin/env bash
# On a bare X server (no window manager) nobody hands the keyboard back when a
# box or dialog closes. Starts the built game on a private Xvfb display, keeps
# the pointer off its window, and types real X keys: F1 opens the rules, Esc
# closes them, and F1 must open them again; Esc during a match asks, Esc
# answers No, and F1 must still reach the game.
set -uo pipefail

program=$1
work=$2
mkdir -p "$work"
failures=0
passes=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; passes=$((passes + 1)); }

# A display number of our own, so parallel runs and a developer's X never clash.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 10 number <&"$fd" || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$number"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

"$program" >"$work/game.out" 2>&1 &
game=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Залпоград$' | head -n 1)
[ -n "$window" ] || { echo "FAIL: the window did not appear"; exit 1; }
sleep 0.5

# Whether a window of this title is mapped within a few seconds, or gone.
shows() { timeout 5 xdotool search --sync --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
gone() {
  local _
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
away() { xdotool mousemove 1010 750; sleep 0.3; } # the screen's corner, off every window
key() { xdotool key "$1"; sleep 0.5; }

# The rules take no key of their own: their "ОК" (at (157, 263), 80 x 25) closes them.
close_rules() {
  local dialog
  dialog=$(xdotool search --onlyvisible --name '^Правила игры$' | head -n 1)
  [ -n "$dialog" ] && xdotool mousemove --window "$dialog" 197 275 click 1
  away
  gone 'Правила игры'
}
check_shows() { # check_shows DESCRIPTION TITLE
  if shows "$2"; then pass "$1"; else fail "$1"; fi
}

away
key F1
check_shows "F1 opens the rules" 'Правила игры'
if close_rules; then pass "ОК closes the rules"; else fail "ОК closes the rules"; fi
key F1
check_shows "F1 after the rules closed opens them again" 'Правила игры'
close_rules || fail "ОК closes the rules a second time"

# "Два игрока" (the side column starts at 425; the button at (11, 40)): a match, so Esc asks.
xdotool mousemove --window "$window" $((425 + 11 + 40)) $((40 + 12)) click 1
away
key Escape
check_shows "Esc during a match asks" 'Confirm'
key Escape # the box's Esc is No
if gone 'Confirm'; then pass "Esc answers No"; else fail "Esc answers No"; fi
key F1
check_shows "F1 after the box closed opens the rules" 'Правила игры'
close_rules

kill -0 "$game" 2>/dev/null && pass "the game still runs" || fail "the game still runs"
if [ -s "$work/game.out" ]; then fail "the program wrote to the console"; else pass "the program wrote nothing to the console"; fi

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]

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
shots=$work
source "$(dirname "$0")/helpers.sh"
start_xvfb

start_game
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

away
key F1
check "F1 opens the rules" shows 'Правила игры'
check "ОК closes the rules" close_rules
key F1
check "F1 after the rules closed opens them again" shows 'Правила игры'
close_rules || fail "ОК closes the rules a second time"

# "Два игрока" (the side column starts at 425; the button at (11, 40)): a match, so Esc asks.
xdotool mousemove --window "$window" $((425 + 11 + 40)) $((40 + 12)) click 1
away
key Escape
check "Esc during a match asks" shows 'Confirm'
key Escape # the box's Esc is No
check "Esc answers No" gone 'Confirm'
key F1
check "F1 after the box closed opens the rules" shows 'Правила игры'
close_rules

check "the game still runs" kill -0 "$game"
check "the program wrote nothing to the console" test ! -s "$work/game.out"

tally

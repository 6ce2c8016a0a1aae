#!/usr/bin/env bash
# Starts the built game under openbox on a private Xvfb display, in an
# environment that names a Wayland display as a Wayland session would, and
# checks what a desktop sees: the program on X11 all the same, its names
# (WM_CLASS, icon name), its frame 30 px below the screen's top, each dialog
# centred over the main window's frame with a title-only hint and surviving a
# minimise without taking the game down, Esc and F1 held for several
# lengths acting once, on the release, never during the hold, and keys typed
# ahead of a dialog, while openbox is held still on a busy machine, reaching it.
set -uo pipefail

program=$1
shots=$2
mkdir -p "$shots"
source "$(dirname "$0")/helpers.sh"
start_xvfb

openbox --sm-disable >"$shots/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "FAIL: openbox did not start"; exit 1; }

# A Wayland session with XWayland: Qt alone would try Wayland first and say so
# on the console.
start_game WAYLAND_DISPLAY=zalpograd-no-such-wayland XDG_SESSION_TYPE=wayland
pass "with WAYLAND_DISPLAY set, the window comes up on the X display"
sleep 1

# The value of a window property, as xprop prints it after "= ".
property() { xprop -id "$1" "$2" | sed -n 's/^[^=]*= //p'; }
# The frame of a window, title bar included: fx, fy, fw, fh; ftop the title bar's height.
frame_of() {
  local l r t b x y w h info
  IFS=', ' read -r l r t b <<<"$(property "$1" _NET_FRAME_EXTENTS)"
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  fx=$((x - ${l:-0})); fy=$((y - ${t:-0})); fw=$((w + ${l:-0} + ${r:-0})); fh=$((h + ${t:-0} + ${b:-0})); ftop=${t:-0}
}
mapped() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
visible_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
named() { xdotool search --name "$1" 2>/dev/null | head -n 1; } # mapped or not
click_in() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.3; }
activate() { xdotool windowactivate --sync "$1" 2>/dev/null; sleep 0.2; }

# --- names for the desktop
check "WM_CLASS is zalpograd (got $(property "$window" WM_CLASS))" \
  test "$(property "$window" WM_CLASS)" = '"zalpograd", "zalpograd"'
check "_NET_WM_ICON_NAME is Залпоград" test "$(property "$window" _NET_WM_ICON_NAME)" = '"Залпоград"'
check "_NET_WM_NAME is Залпоград" test "$(property "$window" _NET_WM_NAME)" = '"Залпоград"'

# --- the main window's frame
frame_of "$window"
main_fx=$fx; main_fy=$fy; main_fw=$fw; main_fh=$fh
check "openbox framed the window with a title bar (${ftop} px)" test "$ftop" -gt 0
check "the frame's top edge is 30 px below the screen's top (got $fy)" test "$fy" = 30
check "the frame is centred across the screen (left $fx, width $fw)" test $((2 * fx + fw)) -ge 1023 -a $((2 * fx + fw)) -le 1025
actions=$(property "$window" _NET_WM_ALLOWED_ACTIONS)
check "the main window offers no maximise" eval '! grep -q MAXIMIZE <<<"$actions"'
check "the main window offers minimise" grep -q MINIMIZE <<<"$actions"

# --- the dialogs: "Опции" and "О программе" by their buttons, the rules by F1
open_dialog() {
  activate "$window"
  case $1 in
    options) click_in "$window" $((425 + 51)) $((72 + 12)) ;;
    about) click_in "$window" $((425 + 51)) $((360 + 12)) ;;
    rules) xdotool mousemove --window "$window" 200 200 key F1 ;;
  esac
}
close_dialog() { # by its own button
  case $1 in
    options) click_in "$2" $((137 + 40)) $((90 + 12)) ;;
    about) click_in "$2" $((78 + 45)) $((125 + 12)) ;;
    rules) click_in "$2" $((157 + 40)) $((263 + 12)) ;;
  esac
}
for which in options:'Опции игры' rules:'Правила игры' about:'О программе'; do
  name=${which#*:}; which=${which%%:*}
  open_dialog "$which"
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name "^$name\$" | head -n 1)
  if [ -z "$dialog" ]; then fail "$name did not open"; continue; fi
  sleep 0.5
  frame_of "$dialog"
  dx=$((2 * fx + fw - 2 * main_fx - main_fw)); dy=$((2 * fy + fh - 2 * main_fy - main_fh))
  check "$name: frame centred over the main window's frame (off by $dx/2, $dy/2)" \
    test "${dx#-}" -le 2 -a "${dy#-}" -le 2
  check "$name: title bar asked for without buttons (_MOTIF_WM_HINTS $(property "$dialog" _MOTIF_WM_HINTS))" \
    test "$(property "$dialog" _MOTIF_WM_HINTS)" = '0x3, 0x4, 0xa, 0x0, 0x0'
  xdotool windowminimize "$dialog"
  sleep 1
  check "$name: minimised, it comes back, and the game stays on screen" eval 'mapped "$window" && mapped "$dialog"'
  activate "$dialog"
  close_dialog "$which" "$dialog"
  sleep 0.3
  check "$name: closed by its button" test -z "$(visible_named "^$name\$")"
done

# --- held keys, in a match, so that Esc asks rather than ends the program
activate "$window"
click_in "$window" $((425 + 51)) $((40 + 12)) # "Два игрока"
for seconds in 0.1 0.5 1 2 3; do
  for key in Escape F1; do
    [ "$key" = Escape ] && name=Confirm || name='Правила игры'
    activate "$window"
    xdotool mousemove --window "$window" 200 200
    xdotool keydown "$key"
    sleep "$seconds"
    during=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | wc -l)
    xdotool keyup "$key"
    box=$(timeout 5 xdotool search --sync --onlyvisible --name "^$name\$" | head -n 1)
    sleep 0.5
    after=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | wc -l)
    check "$key held ${seconds} s: nothing during the hold, one $name after the release (saw $during, then $after)" \
      test "$during" = 0 -a "$after" = 1
    [ -n "$box" ] || continue
    activate "$box"
    if [ "$key" = Escape ]; then xdotool key Escape; else close_dialog rules "$box"; fi # Esc answers No
    sleep 0.5
    check "$key held ${seconds} s: answered, nothing more asked" \
      test -z "$(visible_named '^(Confirm|Правила игры)$')"
  done
done

# Keys typed as a dialog opens, before the window manager has given it the
# keyboard, are X's for the window underneath; they must still reach the
# dialog. Tab to "Опции", then Space, and Tab and Esc 60 ms apart, while the
# window manager is held still, as a busy one would be, and two programs keep
# both cores busy: the dialog must open and close again once the window
# manager is let go, every round. Let go, openbox at times maps the dialog
# without moving X's focus to it: once the dialog closes, Qt has no focus
# window while X sends the next round's keys to the window all the same.
start_busy
left_open=0
for round in $(seq 20); do
  activate "$window"
  xdotool mousemove 1010 750 key --delay 100 Tab Tab Tab
  sleep 0.3
  kill -STOP "$wm"
  # Space opens the dialog as it comes up; Tab and Esc follow once the
  # program has had the time to open it, though not the keyboard.
  xdotool key space
  sleep 0.6
  xdotool key --delay 60 Tab Escape
  sleep 0.5
  kill -CONT "$wm"
  # Mapped, given the keyboard and closed, the dialog's window goes: on a
  # busy machine, that may take a few seconds. Until openbox maps it, the
  # window is there, though not yet visible.
  for _ in $(seq 50); do
    [ -z "$(named '^Опции игры$')" ] && break
    sleep 0.1
  done
  if [ -n "$(named '^Опции игры$')" ]; then
    left_open=$((left_open + 1))
    activate "$(timeout 5 xdotool search --sync --onlyvisible --name '^Опции игры$' | head -n 1)"
    xdotool key --delay 300 Tab Escape
    sleep 0.5
  fi
  # A Space lost, Tab and Esc would have reached the window, and Esc asked.
  [ -z "$(visible_named '^Confirm$')" ] || { fail "round $round: Esc reached the window, not the options"; break; }
done
stop_busy
check "Tab and Esc typed ahead of a busy window manager on a busy machine open and close the options, 20 rounds (left open: $left_open)" \
  test "$left_open" = 0

# Leave as a player would: Esc, and Return for Yes.
activate "$window"
xdotool mousemove --window "$window" 200 200 key Escape
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^Confirm$' | head -n 1)
[ -n "$box" ] && { activate "$box"; xdotool key Return; }
finish

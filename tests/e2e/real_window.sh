#!/usr/bin/env bash
# Starts the built game on a private Xvfb display and plays a little of it with
# real X mouse and keys: the window, a two-player start, a ship dragged with the
# left button and turned with the right, checked on screen grabs at the cells'
# pixels, and Esc answered Yes in the "Confirm" box, which must end the program
# with exit code 0. On the way it keeps the window's picture as the README
# shows it, SHOTS/screenshot.png, and compares it with FILE (the test), or
# writes it to FILE when every check has passed (the target screenshot).
#   real_window.sh PROGRAM SHOTS [--compare FILE | --write FILE]
set -uo pipefail

program=$1
shots=$2
mode=${3:-}
screenshot=${4:-}
case "$mode" in
"" | --compare | --write) ;;
*) echo "usage: $0 PROGRAM SHOTS [--compare FILE | --write FILE]" >&2; exit 2 ;;
esac
[ -z "$mode" ] || [ -n "$screenshot" ] || { echo "$0: $mode needs a FILE" >&2; exit 2; }
mkdir -p "$shots"
source "$(dirname "$0")/helpers.sh"
start_xvfb

start_game
sleep 0.5

eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT
check "window is 525 x 424 (got ${WIDTH} x ${HEIGHT})" test "$WIDTH" = 525 -a "$HEIGHT" = 424
check "window title is Залпоград" test "$(xdotool getwindowname "$window")" = "Залпоград"
check "window top edge 30 px below the screen's top (got $Y)" test "$Y" = 30
left=$X
top=$Y

grab() { import -silent -window root -crop "525x424+${left}+${top}" +repage "$shots/$1.png"; }
# The colour of a window pixel of the last grab, as "r,g,b".
pixel() {
  convert "$shots/$1.png" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}
# Whether two pictures have the same pixels. If not, says how many differ,
# the rectangle they lie in, and the first few with both colours.
same_picture() { # same_picture PICTURE REFERENCE
  local size reference_size differing box x y
  [ -f "$2" ] || { echo "  $2 is missing: cmake --build BUILD --target screenshot makes it"; return 1; }
  size=$(identify -format '%wx%h' "$1") reference_size=$(identify -format '%wx%h' "$2")
  [ "$size" = "$reference_size" ] || { echo "  $1 is $size, $2 is $reference_size"; return 1; }
  differing=$(compare -metric AE "$1" "$2" null: 2>&1)
  [ "$differing" = 0 ] && return 0
  echo "  differing pixels: $differing, in window pixels from its top-left corner"
  # One line with the rectangle round them, then the first five as "x y".
  {
    read -r box
    echo "  they lie within $box"
    while read -r x y; do
      echo "  ($x, $y) is #$(convert "$1" -alpha off -format "%[hex:p{$x,$y}]" info:) here, #$(convert "$2" -alpha off -format "%[hex:p{$x,$y}]" info:) in $2"
    done
  } < <(convert "$1" "$2" -alpha off -compose difference -composite txt:- |
        awk -F'[,: ]+' 'BEGIN { n = 0 } NR > 1 && !/#000000 / {
          if (n < 5) first[n] = $1 " " $2
          if (!n || $1 < x0) x0 = $1; if (!n || $1 > x1) x1 = $1
          if (!n || $2 < y0) y0 = $2; if (!n || $2 > y1) y1 = $2
          n++
        }
        END { printf "(%d, %d) ... (%d, %d)\n", x0, y0, x1, y1; for (i = 0; i < n && i < 5; i++) print first[i] }')
  compare "$1" "$2" "$shots/screenshot-difference.png" 2>/dev/null
  echo "  the differing pixels in red: $shots/screenshot-difference.png"
  return 1
}

# The board's cells are 20 px with a 1 px line, from (2, 2) in the window.
cell_x() { echo $((2 + 21 * $1)); }
cell_y() { echo $((2 + 21 * $1)); }
# An intact deck's cell has its dark grey #404040 border at its top-left pixel.
is_deck() { [ "$(pixel "$1" "$(cell_x "$2")" "$(cell_y "$3")")" = "64,64,64" ]; }
is_water() { local c; c=$(pixel "$1" $(($(cell_x "$2") + 10)) $(($(cell_y "$3") + 10))); [ "${c%%,*}" = 0 ]; }
click_at() { xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}"; sleep 0.3; }
cell_centre() { echo "$(($(cell_x "$1") + 10)) $(($(cell_y "$2") + 10))"; }

xdotool windowfocus --sync "$window" 2>/dev/null
grab start
splash_has_decks() {
  local x y
  for x in $(seq 0 19); do for y in 1 2 3 4 5; do is_deck start "$x" "$y" && return 0; done; done
  return 1
}
check "start picture shows decks on the sea" splash_has_decks

# "Два игрока": the side column starts at 425; the button at (11, 40), 80 x 25.
click_at $((425 + 11 + 40)) $((40 + 12))
grab message
check "the placing message hides the start picture" is_water message 2 2
# A click on the message panel (at (119, 180), 185 x 41) begins the placing at once.
click_at $((119 + 92)) $((180 + 20))
grab placing
check "ship 5 of the fixed fleet at (7..9, 15)" is_deck placing 7 15
check "water at (7, 11) before the drag" is_water placing 7 11

# Drag ship 5 up four rows with the left button, step by step as a hand would.
read -r sx sy <<<"$(cell_centre 7 15)"
xdotool mousemove --window "$window" "$sx" "$sy" mousedown 1
for dy in 5 10 21 42 63 84; do xdotool mousemove --window "$window" "$sx" $((sy - dy)); sleep 0.05; done
xdotool mouseup 1
sleep 0.3
grab dragged
both_decks() { is_deck "$1" "$2" "$3" && is_deck "$1" "$4" "$5"; }
check "ship 5 now at (7..9, 11)" both_decks dragged 7 11 9 11
check "ship 5's old place is water" is_water dragged 7 15

# Turn ship 4 (the T at (15, 12), bar in row 13) with the right button.
read -r tx ty <<<"$(cell_centre 15 13)"
click_at "$tx" "$ty" 3
grab turned
check "the T stands: decks at (15, 12) and (15, 14)" both_decks turned 15 12 15 14
check "the T's old bar end (17, 13) is water" is_water turned 17 13

# The README's picture: a match being placed, one ship dragged and one turned.
convert "$shots/turned.png" -strip "$shots/screenshot.png"
if [ "$mode" = --compare ]; then
  check "the window looks as $screenshot shows it" same_picture "$shots/screenshot.png" "$screenshot"
fi

# Esc during the match asks before closing; Return answers the default, Yes.
xdotool mousemove --window "$window" 200 200
xdotool key Escape
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^Confirm$' | head -n 1)
check "Esc shows the Confirm box" test -n "$box"
if [ -n "$box" ]; then
  xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key Return
fi
finish || exit 1

# Only from a run that passed every check.
if [ "$mode" = --write ]; then
  cp "$shots/screenshot.png" "$screenshot" || { echo "FAIL: cannot write $screenshot"; exit 1; }
  echo "screenshot written: $screenshot"
fi

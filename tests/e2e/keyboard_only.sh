#!/usr/bin/env bash
# A one-player match played to its end with real X keys alone, on a private
# Xvfb display, the pointer parked off the window from the start and never
# moved: the computer's delay set to 1 ms in the options by keys, a ship
# carried four rows up and put down, another turned, salvos marked cell by
# cell and fired, the question for a short salvo answered, until a victory
# message stands. Checks the board's pixels
# after the ship moves and after it turns, the marks, the fired salvo and the
# victory message. Whoever wins: the computer's fleet is laid out at random.
#   keyboard_only.sh PROGRAM WORK
set -uo pipefail

program=$1
shots=$2
mkdir -p "$shots"
source "$(dirname "$0")/helpers.sh"
start_xvfb

xdotool mousemove 1010 750 # the screen's corner, off every window, for good
start_game
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y
left=$X
top=$Y

grab() { import -silent -window root -crop "525x424+${left}+${top}" +repage "$shots/$1.png"; }
pixel() {
  convert "$shots/$1.png" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}
# The board's cells are 20 px with a 1 px line, from (2, 2) in the window.
cell_x() { echo $((2 + 21 * $1)); }
cell_y() { echo $((2 + 21 * $1)); }
at() { pixel "$1" $(($(cell_x "$2") + $4)) $(($(cell_y "$3") + $5)); } # at GRAB X Y DX DY
# A deck's picture has a dark grey #404040 border; a hit's flame is red or
# yellow in the middle, where the cursor's frame never reaches.
is_deck() { [ "$(at "$1" "$2" "$3" 0 0)" = "64,64,64" ]; }
is_hit() { local c; c=$(at "$1" "$2" "$3" 10 10); [ "${c%%,*}" -ge 240 ]; }
is_water() { local c; c=$(at "$1" "$2" "$3" 10 10); [ "${c%%,*}" = 0 ] && ! is_miss "$@"; }
# A mark is white inside its black border; a miss azure #0098F8 off its cross.
is_mark() { [ "$(at "$1" "$2" "$3" 10 1)" = "248,248,248" ]; }
is_miss() { [ "$(at "$1" "$2" "$3" 10 5)" = "0,152,248" ] && [ "$(at "$1" "$2" "$3" 5 10)" = "0,152,248" ]; }
# The cursor's frame: white at the cell's corner, black a pixel in.
has_cursor() { [ "$(at "$1" "$2" "$3" 0 0)" = "255,255,255" ] && [ "$(at "$1" "$2" "$3" 1 1)" = "0,0,0" ]; }
# The message panel (at (119, 180), 185 x 41) over the board, in the window's colour.
message_shown() { [ "$(pixel "$1" 124 185)" = "126,170,250" ]; }
# "Закончить" (at (11, 216) in the side panel at 425): dark caption pixels on the blue.
finish_shown() {
  local dark
  dark=$(convert "$shots/$1.png" -crop 80x25+436+216 +repage -threshold 30% -negate -format '%[fx:int(mean*w*h)]' info:)
  [ "$dark" -gt 20 ]
}
no_finish() { ! finish_shown "$1"; }
gone() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
keys() { xdotool key --delay 15 "$@"; sleep 0.4; }
both() { "$1" "$2" "$3" "$4" && "$1" "$2" "$5" "$6"; }

# The cursor, where the keys have taken it; moved only by arrows.
cx=0
cy=0
cursor_to() { # cursor_to X Y
  local moves=()
  while [ "$cy" -lt "$2" ]; do moves+=(Down); cy=$((cy + 1)); done
  while [ "$cy" -gt "$2" ]; do moves+=(Up); cy=$((cy - 1)); done
  while [ "$cx" -lt "$1" ]; do moves+=(Right); cx=$((cx + 1)); done
  while [ "$cx" -gt "$1" ]; do moves+=(Left); cx=$((cx - 1)); done
  [ "${#moves[@]}" = 0 ] || xdotool key --delay 5 "${moves[@]}"
}

# The options by keys: Tab to "Опции", Space; in the dialog Tab to the
# delay, the text replaced by 1, Enter for OK. The board has the keys again
# at once: F2, Enter and the arrows that follow are all its own.
keys Tab Tab Tab space
xdotool search --sync --onlyvisible --name '^Опции игры$' >/dev/null
keys Tab ctrl+a 1 Return
check "the options dialog closed by Enter" gone 'Опции игры'

keys F2
grab message
check "F2 shows the placing message" message_shown message
keys Return
grab placing
check "Enter ends the message: ship 5 at (7..9, 15)" both is_deck placing 7 15 9 15

# Right shows the cursor on the top-left cell; the arrows take it to ship 5.
keys Right
cursor_to 7 15
keys space
keys Up Up Up Up
cy=11
keys space
grab moved
check "the cursor's frame stands on (7, 11)" has_cursor moved 7 11
check "ship 5 carried to (7..9, 11)" both is_deck moved 8 11 9 11
check "ship 5's old place is water" both is_water moved 8 15 9 15

# The T at (15, 12), bar in row 13, turned by R on its bar.
cursor_to 15 13
keys r
grab turned
check "R turned the T: decks at (15, 12) and (15, 14)" both is_deck turned 15 12 15 14
check "the T's old bar end (17, 13) is water" is_water turned 17 13

keys Return # the fleet stands
keys Return # the message ends: player 1 aims

# Every step waits for what the window shows, not for a time, so that a
# loaded machine only slows the run. grab_until NAME TRIES COMMAND...: grabs
# NAME, a fifth of a second apart, until COMMAND NAME holds.
grab_until() {
  local name=$1 tries=$2
  shift 2
  for _ in $(seq "$tries"); do
    grab "$name"
    "$@" "$name" && return 0
    sleep 0.2
  done
  return 1
}
no_message() { ! message_shown "$1"; }
panel() { convert "$shots/$1.png" -crop 185x41+119+180 +repage rgb:- | md5sum; }
# A message other than the computer's turn message, which stands first in
# every round: the victory, whoever won.
other_message() { message_shown "$1" && [ "$(panel "$1")" != "$turn_message" ]; }
computer_done() { other_message "$1" || { finish_shown "$1" && no_message "$1"; }; }
confirm_up() { xdotool search --onlyvisible --name '^Confirm$' >/dev/null 2>&1; }

# The first salvo marks every shot, row by row along the top; from then on
# each salvo marks one cell, the next in that order, and the question that
# comes with fewer marks than shots is answered Yes by Enter. The computer's
# salvos then stay near full, so the match ends in some twenty rounds.
snake_x() { if [ $(($2 % 2)) = 0 ]; then echo "$1"; else echo $((19 - $1)); fi; }
next=0 # the first cell, in that order, not yet fired at
winner=""
turn_message=""
for salvo in $(seq 60); do
  marked=()
  count=1
  [ "$salvo" != 1 ] || count=24
  for _ in $(seq "$count"); do
    y=$((next / 20))
    x=$(snake_x $((next % 20)) "$y")
    cursor_to "$x" "$y"
    xdotool key space
    marked+=("$x $y")
    next=$((next + 1))
  done
  if [ "$salvo" = 1 ]; then
    sleep 0.3
    grab marks
    read -r mx my <<<"${marked[0]}"
    check "Space marks the cell (first shot at ($mx, $my))" is_mark marks "$mx" "$my"
    read -r mx my <<<"${marked[10]}"
    check "Space marks the cell (11th shot at ($mx, $my))" is_mark marks "$mx" "$my"
  fi
  keys Return # fire
  read -r mx my <<<"${marked[0]}"
  fired_or_won() { message_shown "$1" || is_hit "$1" "$mx" "$my" || is_miss "$1" "$mx" "$my"; }
  fell=""
  for _ in $(seq 100); do
    if confirm_up; then
      sleep 0.2
      keys Return # Yes
      for _ in $(seq 50); do confirm_up || break; sleep 0.1; done
      continue
    fi
    grab "salvo-$salvo"
    if fired_or_won "salvo-$salvo"; then fell=yes; break; fi
    sleep 0.2
  done
  [ -n "$fell" ] || { fail "salvo $salvo never fell"; break; }
  if [ "$salvo" = 1 ]; then
    fired() {
      local cell
      for cell in "${marked[@]}"; do
        read -r mx my <<<"$cell"
        if ! is_hit salvo-1 "$mx" "$my" && ! is_miss salvo-1 "$mx" "$my"; then return 1; fi
      done
    }
    check "the fired salvo shows a hit or a miss on every marked cell" fired
  fi
  if message_shown "salvo-$salvo" && ! finish_shown "salvo-$salvo"; then
    winner="player 1"
    break
  fi
  keys Return # the results seen: the computer's turn message
  grab_until turn 50 message_shown || { fail "no turn message after salvo $salvo"; break; }
  if [ -z "$turn_message" ]; then
    sleep 0.3 # the whole message painted, to be told from any other
    grab turn
    turn_message=$(panel turn)
  fi
  keys Return # the computer aims, a shot a millisecond
  grab_until computer 100 computer_done || { fail "the computer's salvo $salvo never ended"; break; }
  if other_message computer; then winner="the computer"; break; fi
  keys Return # the computer's results seen: player 1's turn message
  grab_until aiming 50 message_shown || { fail "no turn message after the computer's salvo $salvo"; break; }
  keys Return
  grab_until aiming 50 no_message || { fail "the turn message after salvo $salvo never ended"; break; }
done

sleep 3.5 # longer than a turn message stands
grab end
check "a victory message stands at the end (won by ${winner:-nobody})" test -n "$winner"
check "the victory's message is up" message_shown end
check "no \"Закончить\" under the victory" no_finish end
check "the pointer never moved off its corner" test "$(xdotool getmouselocation --shell | head -2 | tr '\n' ' ')" = "X=1010 Y=750 "

keys Escape # no match under way: the program ends at once
finish || exit 1

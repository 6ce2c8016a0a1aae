#!/usr/bin/env bash
# Keys typed fast on a busy machine all act, once each: 2,000 board keys
# (arrows, Space and R) typed 10 ms apart by real X keys while two loops keep
# both cores busy, on the first salvo of a one-player match. The keys are
# drawn at random from a seed and played through a model of the board as they
# go (the cursor stops at the edges, a mark is set or taken back, no mark
# without a shot left), so the grab at the end must show the cursor and every
# mark exactly where the model left them: one arrow lost moves every later
# mark, one Space lost or doubled leaves a mark too many or too few. Then
# Space is held, and acts once, on its release.
#   no_key_lost.sh PROGRAM WORK
set -uo pipefail

program=$1
shots=$2
mkdir -p "$shots"
source "$(dirname "$0")/helpers.sh"
start_xvfb

xdotool mousemove 1010 750 # off the window: the pointer takes no part
start_game
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y
left=$X
top=$Y

# F2, the placing message ended, the fleet as it stands, the turn message
# ended: player 1 aims a salvo of 24.
for key in F2 Return Return Return; do
  xdotool key "$key"
  sleep 0.6
done

seed=${ZALPOGRAD_KEYS_SEED:-$RANDOM}
RANDOM=$seed
echo "seed $seed"
count=2000
x=0
y=0
declare -A marked=()
marks=0
keys=()
# Space or R, which marks as Space does while aiming, toggles the mark at
# the cursor; none is set without a shot left.
toggle() {
  keys+=("$1")
  if [ -n "${marked[$x,$y]:-}" ]; then
    unset "marked[$x,$y]"
    marks=$((marks - 1))
  elif [ "$marks" -lt 24 ]; then
    marked[$x,$y]=1
    marks=$((marks + 1))
  fi
}
keys+=(Right) # the first key only shows the cursor, on the top-left cell
while [ "${#keys[@]}" -lt "$count" ]; do
  case $((RANDOM % 10)) in
  0) keys+=(Right); [ "$x" -lt 19 ] && x=$((x + 1)) ;;
  1) keys+=(Left); [ "$x" -gt 0 ] && x=$((x - 1)) ;;
  2) keys+=(Down); [ "$y" -lt 19 ] && y=$((y + 1)) ;;
  3) keys+=(Up); [ "$y" -gt 0 ] && y=$((y - 1)) ;;
  *)
    # The same key again at once is where a quick second press was once
    # taken for a held key's repeat.
    key=space
    [ $((RANDOM % 3)) = 0 ] && key=r
    times=$((1 + RANDOM % 3))
    [ "$times" -le $((count - ${#keys[@]})) ] || times=$((count - ${#keys[@]}))
    for _ in $(seq "$times"); do toggle "$key"; done
    ;;
  esac
done
start_busy
xdotool key --delay 10 "${keys[@]}"
stop_busy
# Space held for a second and a half, long enough for the server to repeat
# it: it acts once, as it comes up.
sleep 0.5
keys=()
toggle space
xdotool keydown space
sleep 1.5
xdotool keyup space
sleep 1.5

import -silent -window root -crop "525x424+${left}+${top}" +repage "$shots/after.png"
# Each cell's mark pixel (10, 4), white inside a mark and below the
# cursor's frame, and the cursor's pixels (0, 0) and (1, 1), from one
# dump of the grab: "X,Y: (R,G,B" per pixel.
convert "$shots/after.png" -depth 8 txt:- | awk -F'[:,() ]+' '
  NR > 1 {
    cx = ($1 - 2) % 21; cy = ($2 - 2) % 21; x = int(($1 - 2) / 21); y = int(($2 - 2) / 21)
    if ($1 < 2 || $2 < 2 || x > 19 || y > 19) next
    rgb = $3 "," $4 "," $5
    if (cx == 10 && cy == 4 && rgb == "248,248,248") print "mark " x " " y
    if (cx == 0 && cy == 0 && rgb == "255,255,255") white[x " " y] = 1
    if (cx == 1 && cy == 1 && rgb == "0,0,0") black[x " " y] = 1
  }
  END { for (c in white) if (c in black) print "cursor " c }' | sort >"$shots/seen.txt"

{
  for cell in "${!marked[@]}"; do echo "mark ${cell/,/ }"; done
  echo "cursor $x $y"
} | sort >"$shots/expected.txt"

check "every key acted once: marks and cursor as the $count keys and the held Space left them (seed $seed)" \
  diff "$shots/expected.txt" "$shots/seen.txt"
check "a salvo of $marks marks stands" test "$(grep -c '^mark' "$shots/seen.txt")" = "$marks"

xdotool key Escape # a match under way: the question
xdotool search --sync --onlyvisible --name '^Confirm$' >/dev/null
sleep 0.3
xdotool key Return # Yes
finish || exit 1

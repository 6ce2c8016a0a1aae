#!/usr/bin/env bash
# A one-player match played by keys under Debian's real screen reader, Orca,
# in Russian, on a private Xvfb, checked by what Orca says after each key (its
# debug file's "SPEECH OUTPUT" lines): first the game started twelve times
# with Orca running, as a blind player starts it, each heard (how soon after
# its window mapped is told, not checked: a busy machine is slow); then a
# table of situations and the phrase each must bring, the fleet in words and
# from ship to ship among them; then salvos
# until two of ours have gone and one of ours and one of the computer's have
# hit, each naming its hits, and every hit so far heard in one key; then a
# match at one screen won at once, and a key after the victory. The window
# is not announced again as its own dialogs and boxes close. Nothing Orca
# says may hold Latin letters but the box's "Confirm", "Yes" and "No", and
# Orca logs no error of ours. The keys and what each brought are written to
# WORK/transcript.txt.
#   screen_reader.sh PROGRAM WORK LOCALE_DIR
set -uo pipefail

program=$1
shots=$2
locales=$3
rm -rf "$shots"
mkdir -p "$shots"
source "$(dirname "$0")/../checks.sh"
source "$(dirname "$0")/../private_xvfb.sh"
source "$(dirname "$0")/screen_reader_session.sh"
trap stop_session EXIT

make_russian_locale "$locales" || { echo "FAIL: no ru_RU.UTF-8 locale could be made in $locales"; exit 1; }
private_environment "$locales"
start_session_xvfb && start_session_bus && start_speech && start_orca || exit 1

# Seconds since midnight of a time of day, HH:MM:SS.ffffff.
seconds_of() { awk -F: '{ printf "%.3f", $1 * 3600 + $2 * 60 + $3 }' <<<"$1"; }

# Heard at start: Orca runs, the game starts as a player starts it (no
# setting that keeps Qt's accessibility on), and Orca says the window and
# what it shows ("Заставка", the start picture's description) with no key
# pressed; on a quiet machine within a second of the window mapping. Qt's
# bridge to screen readers comes up after the window is active; what it
# missed must be told again.
heard_at_start=0
within_a_second=0
slowest=0
for launch in $(seq 12); do
  before=$(utterances | wc -l)
  QT_QPA_PLATFORM=xcb "$program" >"$shots/log/start-$launch.out" 2>&1 &
  starting=$!
  session_pids+=("$starting")
  for _ in $(seq 500); do
    xdotool search --onlyvisible --name '^Залпоград$' >/dev/null 2>&1 && break
    sleep 0.02
  done
  mapped=$(seconds_of "$(date +%H:%M:%S.%N)")
  for _ in $(seq 30); do
    utterances | tail -n +$((before + 1)) | grep -q "Заставка" && break
    sleep 0.1
  done
  said=$(utterances | tail -n +$((before + 1)))
  window_at=$(grep -m 1 "Залпоград" <<<"$said" | cut -d' ' -f1)
  picture_at=$(grep -m 1 "Заставка" <<<"$said" | cut -d' ' -f1)
  { echo "START $launch"; cut -d' ' -f2- <<<"$said" | sed 's/^/    /'; } >>"$shots/transcript.txt"
  if [ -n "$window_at" ] && [ -n "$picture_at" ]; then
    delay=$(awk -v a="$(seconds_of "$window_at")" -v b="$(seconds_of "$picture_at")" -v m="$mapped" \
      'BEGIN { d = (a > b ? a : b) - m; printf "%.2f", d < 0 ? 0 : d }')
    heard_at_start=$((heard_at_start + 1))
    awk -v d="$delay" 'BEGIN { exit !(d <= 1.0) }' && within_a_second=$((within_a_second + 1))
    slowest=$(awk -v d="$delay" -v s="$slowest" 'BEGIN { print (d > s ? d : s) }')
  fi
  kill "$starting" 2>/dev/null
  wait "$starting" 2>/dev/null
  settle 0.3
done
check "the game is heard at start with Orca running first: $heard_at_start of 12 ($within_a_second within 1 s of its window mapping, slowest ${slowest} s)" \
  test "$heard_at_start" = 12

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$shots/log/game.out" 2>&1 &
game=$!
session_pids+=("$game")
timeout 20 xdotool search --sync --onlyvisible --name '^Залпоград$' >/dev/null ||
  { echo "FAIL: the window did not appear"; exit 1; }
xdotool mousemove 1010 750 # off the window, for good
for _ in $(seq 50); do utterances | grep -q "Заставка" && break; sleep 0.1; done
settle 1
# From here the window only ever hands the keyboard to its own dialogs and
# boxes and takes it back: Orca must not announce it again each time.
announced_before=$(utterances | grep -c "Залпоград рамка")

# press KEY...: typed, then what Orca said until it fell quiet, one utterance
# a line, in $said; both go to the transcript.
said=""
heard_so_far=0 # utterances up to the end of the last key's
press() {
  local before
  before=$(utterances | wc -l)
  xdotool key --delay 100 "$@"
  settle
  said=$(utterances | tail -n +$((before + 1)) | cut -d' ' -f2-)
  heard_so_far=$(utterances | wc -l)
  { echo "KEY $*"; sed 's/^/    /' <<<"$said"; } >>"$shots/transcript.txt"
}
# await PHRASE: no key, what Orca said since the last key until PHRASE came
# (at most 30 s), in $said. A timed message ends by itself; pressing Enter
# on it races its timer on a busy machine, and an Enter that comes after the
# timer fires the next salvo instead.
await() {
  for _ in $(seq 150); do
    utterances | tail -n +$((heard_so_far + 1)) | grep -qF -- "$1" && break
    sleep 0.2
  done
  settle
  said=$(utterances | tail -n +$((heard_so_far + 1)) | cut -d' ' -f2-)
  heard_so_far=$(utterances | wc -l)
  { echo "NO KEY, the message's own time"; sed 's/^/    /' <<<"$said"; } >>"$shots/transcript.txt"
}
heard() { grep -qF -- "$1" <<<"$said"; }
# A cell's words ("А2, вода") come first, and no other cell's after them.
cell_alone() {
  [ "$(grep -cE '^[А-Я][0-9]{1,2}(,|\.|$)' <<<"$said")" = 1 ] && [[ $(head -n 1 <<<"$said") == "$1"* ]]
}

# Keys, the situation they make, and what must be heard then: a phrase, or
# "=" and the one cell spoken first and alone.
situations=(
  "Tab Tab Tab space|the options opened from their button by keys|Опции игры"
  "Tab ctrl+a 1 0 0 Return|the computer's delay set to 100 ms, Enter closes them|Поле"
  "F2|F2 begins a match: its message|Игрок 1 расставьте корабли"
  "Return|Enter: placing begins, and is said|Игрок 1 расставляет корабли"
  "Right|the first arrow shows the cursor on А1|=А1, вода"
  "Down|Down speaks the cursor's cell first, and no other|=А2, вода"
  "Down|Down again|=А3, вода"
  "space|Space on water is refused|Здесь нет корабля"
  "r|R on water is refused|Здесь нет корабля"
  "Left|an arrow at the edge is refused|Край поля"
  "Next|Page Down: the column's last cell|=А20, вода"
  "Up|Up speaks one cell too|=А19, вода"
  "End|End: the row's last cell|=Ф19, вода"
  "ctrl+Home|Ctrl+Home: А1|=А1, вода"
  "F7|F7 says the fleet, ship by ship|Ваш флот. Пять палуб, Н3–С7, по диагонали. Шесть палуб, двумя рядами"
  "F8|F8 takes the cursor to the next ship, said|Пять палуб, Н3–С7, по диагонали"
  "Next Up Up Up Up Home Right Right Right Right Right Right Right|to the three-decker at З16|З16, палуба"
  "space|Space takes the ship, said in words|Корабль взят. три палубы, З16–К16, по горизонтали"
  "r|R turns it|Корабль повернут. три палубы, З16–К18, по диагонали"
  "space|Space puts it down|Корабль поставлен. три палубы, З16–К18, по диагонали"
  "F6|F6 speaks where the match stands|Ваш флот: целых палуб 24 из 24. Флот соперника: на плаву палуб 24 из 24. Игрок 1 расставляет корабли"
  "F1|F1 speaks the rules|Вашему вниманию предоставляется игра"
  "Down|Down reads the rules' next line|По мотивам классической игры на бумаге в клетку"
  "Escape|Esc closes them|"
  "Return|Enter: the fleet stands|Игрок 1 делайте ваш ход"
  "Return|Enter: aiming speaks the shots left|Стреляет игрок 1. Осталось выстрелов: 24"
)
for row in "${situations[@]}"; do
  IFS='|' read -r keys situation phrase <<<"$row"
  read -ra typed <<<"$keys"
  press "${typed[@]}"
  if [ -z "$phrase" ]; then
    continue
  elif [ "${phrase:0:1}" = "=" ]; then
    check "$situation: «${phrase:1}» alone" cell_alone "${phrase:1}"
  else
    check "$situation: «$phrase»" heard "$phrase"
  fi
  [ "$situation" = "F1 speaks the rules" ] && check "F1 speaks the rules to their end" heard "Желаю удачи!"
done

# A salvo's words: "Залп WHOSE: попаданий H, промахов M" and, with hits,
# ". Попадания: " and H places. Checks the last such line of $said.
salvo_line=""
salvo_named() { # salvo_named WHOSE
  salvo_line=$(grep -oE "Залп $1: попаданий [0-9]+, промахов [0-9]+(\. Попадания: [^.]*)?" <<<"$said" | tail -n 1)
  [ -n "$salvo_line" ] || return 1
  local hits places
  hits=$(sed -E 's/.*попаданий ([0-9]+),.*/\1/' <<<"$salvo_line")
  places=$(grep -oE '[А-Я][0-9]{1,2}' <<<"${salvo_line#*Попадания: }" | wc -l)
  [[ "$salvo_line" == *"Попадания: "* ]] || places=0
  [ "$places" = "$hits" ]
}

# Salvos of 24 marks, a row and four cells of the next a round, until two of
# ours have gone and ours and the computer's have both hit something, at most
# eight rounds. The rows are spread over the sea, as the computer's fleet lies
# anywhere: rows 1 to 10 in order missed every deck in about 1 fleet of 140,
# these eight rows in about 1 of 100 000. After the second salvo, every hit
# of ours so far is heard in one key, F9.
ours_hit=""
theirs_hit=""
our_hits=() # the places our salvos hit, as they were said
shot_at="" # a cell fired at, for the refusal
# The places a line names after "Попадания: ", or after "Попаданий N: ", one a line, sorted.
places_in() { sed -nE 's/.*Попадани(я|й [0-9]+): ([^.]*).*/\2/p' <<<"$1" | grep -oE '[А-Я][0-9]{1,2}' | sort; }
rows=(0 10 5 15 2 7 12 17) # from 0; the first holds А1, for the refusal below
for round in $(seq ${#rows[@]}); do
  row=${rows[round - 1]}
  # The row's 20 cells left to right, and 4 of the next one back.
  keys=(ctrl+Home)
  for _ in $(seq "$row"); do keys+=(Down); done
  for _ in $(seq 19); do keys+=(space Right); done
  keys+=(space Down space Left space Left space Left space)
  press "${keys[@]}"
  # After a long burst of keys Orca at times drops the last mark's words for
  # a later focus; then a further mark, refused, shows that none is left.
  marked=""
  heard "Отмечено. Осталось выстрелов: 0" && marked=yes
  if [ "$round" = 1 ] || [ -z "$marked" ]; then
    press Left space
    heard "Выстрелов больше нет" && marked=yes
    [ "$round" = 1 ] && check "Space with no shots left is refused: «Выстрелов больше нет»" heard "Выстрелов больше нет"
  fi
  check "round $round: 24 shots marked" test -n "$marked"
  press Return
  check "round $round: our salvo is heard with its hits by place" salvo_named "игрока 1"
  [[ "$salvo_line" == *"Попадания: "* ]] && ours_hit=yes
  fired=$salvo_line
  our_hits+=($(places_in "$fired"))
  press F4
  check "round $round: F4 says the last salvo again" heard "$fired"
  if heard "победил"; then break; fi
  if [ "$round" = 2 ]; then
    press F9
    sea=$(grep -m 1 "^Попаданий" <<<"$said")
    check "after two salvos, F9 says every hit so far (${#our_hits[@]}) and counts the misses: «$sea»" \
      eval '[[ "$sea" == "Попаданий ${#our_hits[@]}"* && "$sea" == *"Промахов "* ]] &&
            [ "$(places_in "$sea")" = "$(printf "%s\n" "${our_hits[@]}" | sort)" ]'
    if [ "${#our_hits[@]}" -gt 0 ]; then
      press ctrl+Home F10
      check "F10 takes the cursor to the first hit: «$(head -n 1 <<<"$said")»" heard ", попадание"
    fi
  fi
  press Return
  check "round $round: the computer's turn message" heard "Игрок 2 делайте ваш ход"
  # The message ends by itself, and the computer's salvo falls within
  # seconds, a shot a tenth of a second: both are heard with no key.
  await "Залп компьютера"
  check "round $round: the computer is shooting: «Стреляет компьютер. Осталось выстрелов: ...»" \
    heard "Стреляет компьютер. Осталось выстрелов:"
  check "round $round: the computer's salvo names its hits on our fleet" salvo_named "компьютера"
  [[ "$salvo_line" == *"Попадания: "* ]] && theirs_hit=yes
  if heard "Игрок 2 победил"; then break; fi
  press Return
  await "Стреляет игрок 1. Осталось выстрелов:"
  check "round $round: our turn again, with the shots left" heard "Стреляет игрок 1. Осталось выстрелов:"
  [ -z "$shot_at" ] && {
    press ctrl+Home space
    check "Space on a cell fired at is refused: «Сюда уже стреляли»" heard "Сюда уже стреляли"
    shot_at=yes
  }
  [ "$round" -ge 2 ] && [ -n "$ours_hit" ] && [ -n "$theirs_hit" ] && break
done
check "a salvo of ours hit, and was heard by places" test -n "$ours_hit"
check "a salvo of the computer's hit our fleet, and was heard by places" test -n "$theirs_hit"

press Escape # the match under way: the question
check "Esc asks before leaving the match" heard "Игра не закончена. Выйти?"
press Escape
check "Esc answers No: the match goes on, the cursor's cell heard again" eval 'grep -qE "^[А-Я][0-9]{1,2}, " <<<"$said"'

# A match at one screen, both fleets where they start: player 1 sinks the
# other's at once, and after the victory a key says where the game is and
# what to do.
press F3
check "F3 asks before a new match" heard "Хотите начать новую партию?"
# Yes, then each message ended and each fleet placed as it stands, by Enter,
# until player 1 aims. A message's time may end it first: an Enter that
# comes after the turn message's timer asks to fire, and Esc answers No.
aims=""
for _ in $(seq 8); do
  utterances | tail -n +$((heard_so_far + 1)) | grep -qF "Стреляет игрок 1. Осталось выстрелов: 24" &&
    { aims=yes; break; }
  press Return
  heard "Не все корабли выстрелили" && { press Escape; aims=yes; break; }
  heard "Стреляет игрок 1. Осталось выстрелов: 24" && { aims=yes; break; }
done
check "player 1 aims, 24 shots" test -n "$aims"
# The fixed fleet's 24 decks, in reading order, as (column, row) from 0.
decks=(12,2 13,3 14,4 5,5 6,5 7,5 15,5 6,6 7,6 8,6 16,6 2,10 3,10 4,10 5,10 16,12 15,13 16,13 17,13
  7,15 8,15 9,15 2,17 3,18)
keys=(ctrl+Home)
column=0
row=0
for deck in "${decks[@]}"; do
  IFS=, read -r x y <<<"$deck"
  while [ "$row" -lt "$y" ]; do keys+=(Down); row=$((row + 1)); done
  while [ "$column" -lt "$x" ]; do keys+=(Right); column=$((column + 1)); done
  while [ "$column" -gt "$x" ]; do keys+=(Left); column=$((column - 1)); done
  keys+=(space)
done
press "${keys[@]}"
check "24 decks marked" heard "Отмечено. Осталось выстрелов: 0"
press Return
check "the salvo sinks the fleet: the victory" heard "Игрок 1 победил"
press Down
check "an arrow after the victory says where the game is and what to do" \
  heard "Игрок 1 победил. Новая партия: кнопка «Один игрок» или «Два игрока», клавиша эф 2 или эф 3"

announced=$(($(utterances | grep -c "Залпоград рамка") - announced_before))
check "the window is not announced again as its dialogs and boxes close (got $announced)" test "$announced" = 0

# Latin letters only in the box's specified words (key echo is off: no key's
# own name is spoken).
latin() { utterances | cut -d' ' -f2- | sed -E 's/\b(Confirm|Yes|No)\b//g' | grep -E '[A-Za-z]'; }
check "nothing said holds Latin letters but «Confirm», «Yes» and «No»" test -z "$(latin)"
latin | sed 's/^/    latin: /'

# What Orca failed at, in its own log: a description it could not speak.
errors=$(grep -a -c -E "bad content sent to speak|Could not process" "$debug")
check "Orca logged no error of ours (got $errors)" test "$errors" = 0
grep -a -E "bad content sent to speak|Could not process" "$debug" | sort | uniq -c | sed 's/^/    /'

press Escape # no match under way: the program ends
wait_for_exit "$game"
check "Esc ends the program with exit code 0 (got $exit_code)" test "$exit_code" = 0
echo "What Orca said, key by key: $shots/transcript.txt"
tally

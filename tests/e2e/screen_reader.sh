#!/usr/bin/env bash
# A one-player match played by keys under Debian's real screen reader, Orca,
# in Russian, on a private Xvfb, checked by what Orca says after each key (its
# debug file's "SPEECH OUTPUT" lines): a table of situations and the phrase
# each must bring, then salvos until one of ours and one of the computer's
# have hit, each naming its hits. Nothing Orca says may hold Latin letters but
# the box's "Confirm", "Yes" and "No". The keys and what each brought are
# written to WORK/transcript.txt.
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

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$shots/log/game.out" 2>&1 &
game=$!
session_pids+=("$game")
timeout 20 xdotool search --sync --onlyvisible --name '^Залпоград$' >/dev/null ||
  { echo "FAIL: the window did not appear"; exit 1; }
xdotool mousemove 1010 750 # off the window, for good
settle 1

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

# Salvos of 24 marks, two rows a round, until ours and the computer's have
# both hit something, at most five rounds: at random, a salvo misses every
# deck about one time in four.
ours_hit=""
theirs_hit=""
shot_at="" # a cell fired at, for the refusal
for round in 1 2 3 4 5; do
  row=$(((round - 1) * 2))
  # The row's 20 cells left to right, and 4 of the next one back.
  keys=(ctrl+Home)
  for _ in $(seq "$row"); do keys+=(Down); done
  for _ in $(seq 19); do keys+=(space Right); done
  keys+=(space Down space Left space Left space Left space)
  press "${keys[@]}"
  check "round $round: 24 shots marked" heard "Отмечено. Осталось выстрелов: 0"
  if [ "$round" = 1 ]; then
    press Left space
    check "Space with no shots left is refused: «Выстрелов больше нет»" heard "Выстрелов больше нет"
  fi
  press Return
  check "round $round: our salvo is heard with its hits by place" salvo_named "игрока 1"
  [[ "$salvo_line" == *"Попадания: "* ]] && ours_hit=yes
  fired=$salvo_line
  press F4
  check "round $round: F4 says the last salvo again" heard "$fired"
  if heard "победил"; then break; fi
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
  [ -n "$ours_hit" ] && [ -n "$theirs_hit" ] && break
done
check "a salvo of ours hit, and was heard by places" test -n "$ours_hit"
check "a salvo of the computer's hit our fleet, and was heard by places" test -n "$theirs_hit"

# Latin letters only in the box's specified words (key echo is off: no key's
# own name is spoken).
latin() { utterances | cut -d' ' -f2- | sed -E 's/\b(Confirm|Yes|No)\b//g' | grep -E '[A-Za-z]'; }
check "nothing said holds Latin letters but «Confirm», «Yes» and «No»" test -z "$(latin)"
latin | sed 's/^/    latin: /'

press Escape # the match under way: the question
check "Esc asks before leaving the match" heard "Игра не закончена. Выйти?"
press Return
wait_for_exit "$game"
check "Yes ends the program with exit code 0 (got $exit_code)" test "$exit_code" = 0
echo "What Orca said, key by key: $shots/transcript.txt"
tally

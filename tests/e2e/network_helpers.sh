# Sourced by the network scripts: two copies of the program, a host and a
# joiner on one private Xvfb over loopback, the logs they follow the match
# by, the clicks and keys that play it, and the tests' proxy between them.
# Expects program and work (a fresh folder for logs and grabs) to be set, and
# cutting_proxy (the proxy's program) where the proxy is used; starts the
# private Xvfb and asks the programs for the logs.

rm -rf "$work"
mkdir -p "$work"
shots=$work
source "$(dirname "${BASH_SOURCE[0]}")/helpers.sh"
start_xvfb

export QT_LOGGING_RULES="zalpograd.*.debug=true"
export QT_MESSAGE_PATTERN="%{category}: %{message}"

host=""
joiner=""
stop_pair() {
  [ -n "$host" ] && kill -KILL "$host" 2>/dev/null
  [ -n "$joiner" ] && kill -KILL "$joiner" 2>/dev/null
  [ -n "$proxy" ] && kill -KILL "$proxy" 2>/dev/null
  exec 3>&- 2>/dev/null
  host=""
  joiner=""
  proxy=""
}
proxy=""
trap 'stop_pair; stop_all' EXIT

# Whether FILE gets a line with TEXT after the line the last such check
# found there, within SECONDS (5 unless given): a match's course is checked
# in order, and a text shown twice is found the second time.
declare -A seen=()
logs() { # logs FILE TEXT [SECONDS]
  local file=$1 text=$2 tenths=$(( ${3:-5} * 10 )) from line _
  from=${seen[$file]:-0}
  for _ in $(seq "$tenths"); do
    line=$(tail -n +"$((from + 1))" "$file" 2>/dev/null | grep -nF -m 1 -- "$text" | cut -d: -f1)
    if [ -n "$line" ]; then
      seen[$file]=$((from + line))
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# A failed check leaves a picture of the screen beside the logs.
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
  import -window root "$work/failure-$failures.png" 2>/dev/null
}

# The window of process PID once it is mapped.
window_of() {
  local id _
  for _ in $(seq 100); do
    id=$(xdotool search --all --onlyvisible --pid "$1" --name '^Залпоград$' 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.15; }
# The board's cell (x, y): the board lies at (2, 2), a cell every 21 pixels.
cell() { click "$1" $((2 + 21 * $2 + 10)) $((2 + 21 * $3 + 10)); }
# The side column starts at 425; its buttons are 80 x 25 at x 11.
finish() { click "$1" 476 228; }
exit_button() { click "$1" 476 404; }
one_player() { click "$1" 476 20; }
message() { click "$1" 211 200; } # the message panel, (119, 180), 185 x 41
# Answers the confirmation box that stands with Yes (its default, Enter).
confirm_yes() {
  local box
  box=$(timeout 5 xdotool search --sync --onlyvisible --name '^Confirm$' | head -n 1)
  [ -n "$box" ] || return 1
  xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key --clearmodifiers Return
  sleep 0.3
}

# The fixed starting fleet's 24 decks, "x y" each: ships 1 to 6 of PlaceDefaultFleet.
decks=("5 5" "6 5" "7 5" "6 6" "7 6" "8 6"
       "12 2" "13 3" "14 4" "15 5" "16 6"
       "2 10" "3 10" "4 10" "5 10"
       "15 13" "16 13" "17 13" "16 12"
       "7 15" "8 15" "9 15"
       "2 17" "3 18")

# Starts the host on a free port and the joiner (with ARGS, else the port on
# 127.0.0.1) for run NAME; sets host, joiner, port, hw and jw (the windows),
# host_log and joiner_log. With through_proxy set, the joiner joins through
# the tests' proxy (start_proxy).
start_pair() { # start_pair NAME [JOIN_ARGS...]
  local name=$1 attempt
  shift
  host_log=$work/$name-host.log
  joiner_log=$work/$name-joiner.log
  for attempt in 1 2 3 4 5; do
    port=$((20000 + RANDOM % 20000))
    # Over loopback: the machine's own router is never asked.
    "$program" --host "$port" --no-upnp >"$host_log" 2>&1 &
    host=$!
    logs "$host_log" "listening on port $port" 5 && break
    kill -KILL "$host" 2>/dev/null
    wait "$host" 2>/dev/null
    host=""
  done
  [ -n "$host" ] || { fail "$name: the host listens"; return 1; }
  hw=$(window_of "$host") || { fail "$name: the host's window appears"; return 1; }
  local join_port=$port
  if [ -n "${through_proxy:-}" ]; then
    start_proxy "$name" || return 1
    join_port=$proxy_port
  fi
  if [ $# -eq 0 ]; then
    "$program" --join "127.0.0.1:$join_port" >"$joiner_log" 2>&1 &
  else
    "$program" "$@" >"$joiner_log" 2>&1 &
  fi
  joiner=$!
  jw=$(window_of "$joiner") || { fail "$name: the joiner's window appears"; return 1; }
  return 0
}

# Side by side on the 1024 x 768 screen, overlapping only in a corner of the
# host's, away from anything clicked. Only once the match has begun: a
# window places itself at its first activation, which for a joiner that asked
# for the address comes when the dialog closes.
side_by_side() {
  local _
  for _ in 1 2 3 4 5; do
    sleep 0.5
    at "$hw" 0 0 && at "$jw" 499 344 && return 0
    xdotool windowmove --sync "$hw" 0 0 2>/dev/null
    xdotool windowmove --sync "$jw" 499 344 2>/dev/null
  done
  fail "the two windows stand side by side"
}
# Whether WINDOW's top left corner is at (X, Y).
at() { xdotool getwindowgeometry "$1" 2>/dev/null | grep -q "Position: $2,$3 "; }

# Whether FILE has TEXT after the line the last check found there; the
# place to look from stays.
fresh() { # fresh FILE TEXT
  tail -n +"$(( ${seen[$1]:-0} + 1 ))" "$1" 2>/dev/null | grep -qF -- "$2"
}

# Who the coin made player 1, as its placing message says: sets p1w and
# p1_log (its window and log), p2w and p2_log (the other's), and p1 to
# "host" or "joiner".
toss() { # toss NAME
  local _
  for _ in $(seq 100); do
    if fresh "$host_log" "board: Игрок 1 расставьте корабли"; then
      p1=host p1w=$hw p1_log=$host_log p2w=$jw p2_log=$joiner_log
      return 0
    fi
    if fresh "$joiner_log" "board: Игрок 1 расставьте корабли"; then
      p1=joiner p1w=$jw p1_log=$joiner_log p2w=$hw p2_log=$host_log
      return 0
    fi
    sleep 0.1
  done
  fail "$1: the coin falls and a side is told it is player 1"
  return 1
}

# Both place their fleets as they stand, player 2 first.
place_both() { # place_both NAME
  toss "$1" || return 1
  echo "$1: the coin made the $p1 player 1"
  check "$1: player 1 is told so" logs "$p1_log" "board: Игрок 1 расставьте корабли" 10
  check "$1: the other side is player 2" logs "$p2_log" "board: Игрок 2 расставьте корабли" 10
  side_by_side
  message "$p1w"
  message "$p2w"
  check "$1: a click on the message begins player 1's placing" logs "$p1_log" "Игрок 1 расставляет корабли"
  check "$1: and player 2's" logs "$p2_log" "Игрок 2 расставляет корабли"
  finish "$p2w"
  check "$1: player 2 waits for player 1's fleet" logs "$p2_log" "board: Ждём, пока соперник расставит корабли"
  finish "$p1w"
  check "$1: player 1's turn comes first" logs "$p1_log" "board: Игрок 1 делайте ваш ход"
  check "$1: player 2 sees it is the opponent's turn" logs "$p2_log" "board: Ходит соперник"
  message "$p1w"
  check "$1: player 1 aims with 24 shots" logs "$p1_log" "Стреляет игрок 1. Осталось выстрелов: 24"
}

# Player 1 sinks player 2's fleet in two salvos, player 2 firing one shot
# between. With "cut", the proxy holds the first salvo and cuts the connection
# while it is on its way.
win() { # win NAME [cut]
  for d in "${decks[@]:0:23}"; do cell "$p1w" $d; done
  [ "${2:-}" = cut ] && proxy_says hold
  finish "$p1w"
  check "$1: one shot left unmarked asks first" confirm_yes
  if [ "${2:-}" = cut ]; then
    check "$1: the salvo is on its way" logs "$p1_log" "board: Залп игрока 1 отправлен. Ждём ответа соперника"
    proxy_says cut
    proxy_says release
    comes_back "$1"
  fi
  check "$1: player 1 sees its 23 hits" logs "$p1_log" "Результаты залпа игрока 1" 15
  check "$1: player 2 sees its fleet under fire" logs "$p2_log" "board: Ваш флот после залпа соперника"
  finish "$p1w"
  check "$1: player 1 waits while player 2 aims" logs "$p1_log" "board: Ходит соперник"
  check "$1: player 2's turn begins" logs "$p2_log" "board: Игрок 2 делайте ваш ход"
  message "$p2w"
  check "$1: player 2 aims with its one deck left" logs "$p2_log" "Стреляет игрок 2. Осталось выстрелов: 1"
  cell "$p2w" 19 19
  finish "$p2w"
  check "$1: player 2's salvo falls" logs "$p2_log" "Результаты залпа игрока 2"
  finish "$p2w"
  check "$1: player 1's turn again" logs "$p1_log" "Стреляет игрок 1. Осталось выстрелов: 24" 6
  cell "$p1w" ${decks[23]}
  finish "$p1w"
  confirm_yes
  check "$1: player 1 is named the winner" logs "$p1_log" "board: Игрок 1 победил"
  check "$1: on both sides, F5 named for another match" \
    logs "$p2_log" "board: Игрок 1 победил. Ещё партия с тем же соперником: клавиша эф 5"
}

# A key to WINDOW, as a player's press.
key() { # key WINDOW KEY
  xdotool windowfocus --sync "$1" 2>/dev/null
  xdotool key --clearmodifiers "$2"
  sleep 0.15
}

# The host or the joiner, told to quit, ends with code 0 within five seconds;
# once it has ended it is forgotten, else stop_pair ends it.
exits_cleanly() { # exits_cleanly NAME host|joiner
  local pid=${!2}
  wait_for_exit "$pid"
  check "$1: the $2 ends with exit code 0 (got $exit_code)" test "$exit_code" = 0
  [ "$exit_code" = timeout ] || printf -v "$2" ''
}

# Nothing but the asked-for log lines reached the console.
quiet() { # quiet NAME FILE
  check "$1: $(basename "$2") holds nothing but the match's log" \
    test -z "$(grep -v '^zalpograd\.\(board\|network\): ' "$2")"
}

# The tests' proxy between the joiner and the host's port, on 127.0.0.1 only;
# sets proxy and proxy_port, and opens descriptor 3 for its commands
# (proxy_says hold|release|cut).
start_proxy() { # start_proxy NAME
  local attempt
  rm -f "$work/proxy-in" && mkfifo "$work/proxy-in"
  for attempt in 1 2 3 4 5; do
    proxy_port=$((20000 + RANDOM % 20000))
    "$cutting_proxy" "$proxy_port" "$port" <"$work/proxy-in" >"$work/$1-proxy.log" 2>&1 &
    proxy=$!
    exec 3>"$work/proxy-in"
    logs "$work/$1-proxy.log" "ready" 5 && return 0
    exec 3>&-
    kill -KILL "$proxy" 2>/dev/null
    wait "$proxy" 2>/dev/null
    proxy=""
  done
  fail "$1: the proxy listens"
  return 1
}
proxy_says() { echo "$1" >&3; }

# Both sides say the connection broke and is being restored, then that it is back.
comes_back() { # comes_back NAME
  check "$1: the host says the connection is being restored" logs "$host_log" "notice: Связь прервалась, восстанавливаем" 15
  check "$1: so does the joiner" logs "$joiner_log" "notice: Связь прервалась, восстанавливаем" 15
  check "$1: the host has it back" logs "$host_log" "the connection is back" 15
  check "$1: so has the joiner" logs "$joiner_log" "the connection is back" 15
}

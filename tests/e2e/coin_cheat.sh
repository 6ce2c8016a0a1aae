#!/usr/bin/env bash
# coin_cheat.sh PROGRAM WORK LOCALE_DIR PEER
# The built program against the tests' cheating peer (PEER) on 127.0.0.1,
# under Debian's real screen reader, Orca, in Russian, on a private Xvfb:
# whatever the peer does wrong at the coin before the first match, the
# connection ends, the window says «Соперник нарушил правила:» with the
# reason, Orca says it, the log says why, and the window plays on at one
# screen. Three runs:
#   mismatch   the program hosts; the peer opens another half than it committed to;
#   echo       the program joins; the peer sends its Coin commit back, which is
#              refused before the program opens its half;
#   no-commit  the program hosts; the peer sends keepalives and never commits:
#              the match ends once more than 4 have come, about 10 s, within 12 s.
set -uo pipefail

program=$1
shots=$2
locales=$3
peer_program=$4
rm -rf "$shots"
mkdir -p "$shots"
source "$(dirname "$0")/../checks.sh"
source "$(dirname "$0")/../private_xvfb.sh"
source "$(dirname "$0")/screen_reader_session.sh"
peer=""
stop_run() {
  [ -n "$peer" ] && kill "$peer" 2>/dev/null
  stop_session
}
trap stop_run EXIT

make_russian_locale "$locales" || { echo "FAIL: no ru_RU.UTF-8 locale could be made in $locales"; exit 1; }
private_environment "$locales"
start_session_xvfb && start_session_bus && start_speech && start_orca || exit 1
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_LOGGING_RULES="zalpograd.*.debug=true" QT_MESSAGE_PATTERN="%{category}: %{message}"

# Whether FILE gets a line with TEXT within SECONDS (10 unless given).
logs() { # logs FILE TEXT [SECONDS]
  local _
  for _ in $(seq $(( ${3:-10} * 10 ))); do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
# What Orca said, an utterance a line: a line break inside one (a message of
# two lines) continues it on the next line of the debug file, which holds no
# time of its own.
spoken() {
  tr -d '\r' <"$debug" |
    awk '/^[0-9][0-9]:[0-9][0-9]:[0-9]/ { if (line != "") print line; line = $0; next } { line = line " " $0 }
         END { if (line != "") print line }' | grep -a "SPEECH OUTPUT: "
}
# Whether Orca said TEXT after its first BEFORE utterances.
said_since() { # said_since BEFORE TEXT
  spoken | tail -n +$(($1 + 1)) | grep -qF -- "$2"
}

# One run: the program with ARGS against the peer as SIDE cheating in WAY,
# the reason it must give, and where to look for the peer's port.
run() { # run NAME SIDE WAY REASON
  local name=$1 side=$2 way=$3 reason=$4 port game window before attempt
  local log=$shots/$name.log peer_out=$shots/$name-peer.out
  for attempt in 1 2 3 4 5; do
    port=$((20000 + RANDOM % 20000))
    if [ "$side" = join ]; then
      "$program" --host "$port" >"$log" 2>&1 &
      game=$!
      session_pids+=("$game")
      logs "$log" "listening on port $port" 5 && break
    else
      "$peer_program" host "$port" "$way" >"$peer_out" 2>&1 &
      peer=$!
      logs "$peer_out" "ready" 5 && break
    fi
    kill "${game:-$peer}" 2>/dev/null
  done
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Залпоград$' 2>/dev/null | head -n 1)
  if [ "$side" = join ]; then
    [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null
    settle
    before=$(spoken | wc -l)
    "$peer_program" join "$port" "$way" >"$peer_out" 2>&1 &
    peer=$!
  else
    settle
    before=$(spoken | wc -l)
    "$program" --join "127.0.0.1:$port" >"$log" 2>&1 &
    game=$!
    session_pids+=("$game")
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Залпоград$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null
  fi
  check "$name: the window is there" test -n "$window"
  check "$name: the peer greeted the program" logs "$peer_out" "greeted"
  check "$name: the program closes the connection" logs "$peer_out" "closed after" 15
  check "$name: the window says the rule broken and why" \
    logs "$log" "zalpograd.board: Соперник нарушил правила: $reason. Дальше:"
  check "$name: the log says why the match is over" \
    logs "$log" "zalpograd.network: the match is over: Соперник нарушил правила: $reason"
  settle
  check "$name: Orca says a rule was broken" said_since "$before" "Соперник нарушил правила:"
  check "$name: Orca says why: «$reason»" said_since "$before" "$reason"
  check "$name: the window does not fall back to its start picture" \
    test -z "$(grep -F 'zalpograd.board: Заставка' "$log" | tail -n +2)"
  [ -n "$window" ] && import -window "$window" "$shots/$name.png" 2>/dev/null
  # The window plays on at one screen.
  [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key --delay 100 F2
  check "$name: F2 then begins a match against the computer" logs "$log" "zalpograd.board: Игрок 1 расставьте корабли" 5
  xdotool key --delay 100 Escape
  settle
  xdotool key --delay 100 Return # Yes: the match under way is left
  wait_for_exit "$game"
  check "$name: the program ends with exit code 0 (got $exit_code)" test "$exit_code" = 0
  check "$name: nothing but the log reached the console" \
    test -z "$(grep -v '^zalpograd\.\(board\|network\): ' "$log")"
  wait "$peer" 2>/dev/null
  peer=""
  spoken | tail -n +$((before + 1)) | sed "s/^/    $name: /" >>"$shots/transcript.txt"
}

run mismatch join mismatch "жребий подменён"
check "mismatch: the program opened its half to the peer's digest" grep -qx "their half" "$shots/mismatch-peer.out"

run echo host echo "жребий подменён"
check "echo: the program's half never went out to its own digest" \
  test -z "$(grep -x "their half" "$shots/echo-peer.out")"

run no-commit join no-commit "не открыл жребий"
waited=$(sed -n 's/^closed after \([0-9]*\) ms$/\1/p' "$shots/no-commit-peer.out")
echo "no-commit: the program closed the connection after ${waited:-?} ms of keepalives without a coin"
check "no-commit: not before 4 keepalives had come (${waited:-?} ms)" test "${waited:-0}" -ge 7500
check "no-commit: within the bound, the fifth keepalive (${waited:-?} ms, of 12000)" test "${waited:-99999}" -le 12000

echo "What Orca said: $shots/transcript.txt"
tally

#!/usr/bin/env bash
# network_resume.sh PROGRAM WORKDIR PROXY
# Two copies of the built program on one private Xvfb over loopback
# (127.0.0.1, never another address), the joiner in most runs joining through
# the tests' proxy (PROXY), which can cut every connection through it. Each
# run plays on to "Игрок 1 победил" on both sides unless it says otherwise:
#   placing   the connection cut while the fleets are placed;
#   salvo     cut while player 1's first salvo is on its way, held in the proxy;
#   stopped   the joiner stopped (SIGSTOP) for 30 s, then let go on (SIGCONT), the
#             host counting down from the two minutes of the protocol meanwhile;
#   leaving   while the connection is away, "Выход" on the host leaves as ever.
# A connection that never comes back is network_match.sh's "killed" and "silent".
set -uo pipefail

program=$1
work=$2
cutting_proxy=$3
source "$(dirname "$0")/network_helpers.sh"

# Both leave the decided match; each ends cleanly.
both_exit() { # both_exit NAME
  exit_button "$jw"
  exits_cleanly "$1" joiner
  exit_button "$hw"
  exits_cleanly "$1" host
  quiet "$1" "$host_log"
  quiet "$1" "$joiner_log"
}

through_proxy=1

# --- Cut while the fleets are placed -------------------------------------------
if start_pair placing && toss placing; then
  check "placing: player 1 is told so" logs "$p1_log" "board: Игрок 1 расставьте корабли" 10
  check "placing: the other side is player 2" logs "$p2_log" "board: Игрок 2 расставьте корабли" 10
  side_by_side
  message "$p1w"
  message "$p2w"
  check "placing: player 2 places" logs "$p2_log" "Игрок 2 расставляет корабли"
  check "placing: player 1 places" logs "$p1_log" "Игрок 1 расставляет корабли"
  finish "$p2w"
  check "placing: player 2 waits for player 1's fleet" logs "$p2_log" "board: Ждём, пока соперник расставит корабли"
  proxy_says cut
  # Player 1's fleet is committed while the connection is away, or just back.
  finish "$p1w"
  # The host has both fleets then: when it is player 1, its turn may begin
  # before it has the connection back, and be logged before that.
  turn_from=("${seen[$p1_log]:-0}" "${seen[$p2_log]:-0}")
  comes_back placing
  seen[$p1_log]=${turn_from[0]}
  seen[$p2_log]=${turn_from[1]}
  check "placing: player 1's turn comes first" logs "$p1_log" "board: Игрок 1 делайте ваш ход" 15
  check "placing: player 2 sees it is the opponent's turn" logs "$p2_log" "board: Ходит соперник" 15
  message "$p1w"
  check "placing: player 1 aims with 24 shots" logs "$p1_log" "Стреляет игрок 1. Осталось выстрелов: 24"
  win placing
  both_exit placing
fi
stop_pair

# --- Cut while a salvo is on its way ----------------------------------------------
if start_pair salvo; then
  place_both salvo && win salvo cut
  both_exit salvo
fi
stop_pair

# --- Leaving while the connection is away ----------------------------------------
if start_pair leaving; then
  place_both leaving
  proxy_says hold # the joiner's every try waits unanswered in the proxy
  proxy_says cut
  check "leaving: the host says the connection is being restored" logs "$host_log" "notice: Связь прервалась, восстанавливаем" 15
  exit_button "$hw"
  check "leaving: the host is asked first" confirm_yes
  exits_cleanly leaving host
  quiet leaving "$host_log"
fi
stop_pair

through_proxy=""

# --- The joiner stopped for 30 s ------------------------------------------------
if start_pair stopped; then
  place_both stopped
  kill -STOP "$joiner"
  # The program's own restore time, with nothing set: the two minutes of the protocol.
  check "stopped: the host notices within 10 s and counts down from 120 s" \
    logs "$host_log" "notice: Связь прервалась, восстанавливаем: 120 с" 11
  sleep 30
  kill -CONT "$joiner"
  check "stopped: the host has the connection back" logs "$host_log" "the connection is back" 15
  check "stopped: so has the joiner" logs "$joiner_log" "the connection is back" 15
  win stopped
  both_exit stopped
fi
stop_pair

tally

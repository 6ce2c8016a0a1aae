#!/usr/bin/env bash
# network_match.sh PROGRAM WORKDIR
# Two copies of the built program on one private Xvfb, one started with
# --host and one with --join over loopback (127.0.0.1, never another
# address), driven by real X clicks and keys. Each follows the match through
# its board's description, which the program logs when asked to
# (QT_LOGGING_RULES); both fleets are the fixed starting one, so player 1,
# whichever side the coin made it, knows where to aim. Five runs:
#   victory  a match played to "Игрок 1 победил" on both sides, both exit cleanly;
#   again    a match, then another after F5 on both sides with the coin tossed
#            anew, then "Выход" declines a third and both end cleanly;
#   killed   the joiner killed mid-match: the host says the link is being
#            restored, then, the restore time over, that it is lost, and plays
#            a match against the computer after;
#   silent   the joiner stopped (SIGSTOP) for good: the keepalive notices
#            within 10 s, and the match ends once the restore time is over;
#   leaving  the joiner, started with a bare --join, is asked for the address,
#            leaves mid-match after Yes, and the host says the opponent left.
set -uo pipefail

program=$1
work=$2
source "$(dirname "$0")/network_helpers.sh"

# A broken connection may come back for 3 s here, not 120: these runs see it
# never come back (network_resume.sh sees it come back).
export ZALPOGRAD_TEST_RESTORE_MS=3000

# --- A match played to a victory ---------------------------------------------
if start_pair victory; then
  place_both victory && win victory
  import -window root "$work/victory.png" 2>/dev/null
  # Over: the exit asks nothing.
  exit_button "$jw"
  exits_cleanly victory joiner
  exit_button "$hw"
  exits_cleanly victory host
  quiet victory "$host_log"
  quiet victory "$joiner_log"
fi
stop_pair

# --- Another match by F5 -------------------------------------------------------
if start_pair again; then
  place_both again && win again
  key "$p2w" F5
  check "again: the loser waits for an answer" logs "$p2_log" "board: Ждём, согласится ли соперник"
  check "again: the winner is told of the offer and of F5" logs "$p1_log" "board: Соперник предлагает ещё партию: F5"
  first_p1=$p1
  key "$p1w" F5
  if place_both again; then
    echo "again: the coin tossed anew made the $p1 player 1 (the $first_p1 before)"
    win again
  fi
  key "$p2w" F5
  check "again: a third match offered" logs "$p1_log" "board: Соперник предлагает ещё партию: F5"
  exit_button "$p1w"
  if [ "$p1" = host ]; then exits_cleanly again host; else exits_cleanly again joiner; fi
  check "again: the decline leaves the victory standing" logs "$p2_log" "board: Игрок 1 победил"
  exit_button "$p2w"
  if [ "$p1" = host ]; then exits_cleanly again joiner; else exits_cleanly again host; fi
  quiet again "$host_log"
  quiet again "$joiner_log"
fi
stop_pair

# --- The joiner killed mid-match ---------------------------------------------
if start_pair killed; then
  place_both killed
  cell "$p1w" 0 0
  finish "$p1w"
  confirm_yes
  check "killed: player 1's salvo falls" logs "$p1_log" "Результаты залпа игрока 1"
  kill -KILL "$joiner"
  wait "$joiner" 2>/dev/null
  joiner=""
  check "killed: the host says the link is being restored" logs "$host_log" "notice: Связь прервалась, восстанавливаем: 3 с" 10
  check "killed: and, the restore time over, lost" logs "$host_log" "board: Связь с соперником потеряна" 10
  one_player "$hw"
  check "killed: a match against the computer begins unasked" logs "$host_log" "board: Игрок 1 расставьте корабли" 
  message "$hw"
  check "killed: its placing begins" logs "$host_log" "board: Игрок 1 расставляет корабли"
  finish "$hw"
  message "$hw"
  check "killed: the host aims at the computer's fleet" logs "$host_log" "Стреляет игрок 1. Осталось выстрелов: 24"
  xdotool windowfocus --sync "$hw" 2>/dev/null
  xdotool key --clearmodifiers Escape
  check "killed: Esc during the match asks first" confirm_yes
  exits_cleanly killed host
  quiet killed "$host_log"
fi
stop_pair

# --- The joiner falls silent: the keepalive ----------------------------------
if start_pair silent; then
  place_both silent
  kill -STOP "$joiner"
  stopped=$(date +%s%N)
  noticed=0
  if logs "$host_log" "notice: Связь прервалась, восстанавливаем" 15; then
    noticed=$(( ($(date +%s%N) - stopped) / 1000000 ))
    echo "the silent joiner was noticed after $noticed ms"
    check "silent: the keepalive notices the silence within 10 s ($noticed ms)" test "$noticed" -le 10000
  else
    fail "silent: the host notices the silent joiner"
  fi
  if logs "$host_log" "board: Связь с соперником потеряна" 10; then
    lost=$(( ($(date +%s%N) - stopped) / 1000000 - noticed ))
    echo "the match ended $lost ms after the silence was noticed"
    # Both moments are read from the log, each up to a few tenths late.
    check "silent: not before the restore time is over ($lost ms, of 3000)" test "$lost" -ge 2500
  else
    fail "silent: the restore time over, the link is lost"
  fi
  kill -KILL "$joiner"
  wait "$joiner" 2>/dev/null
  joiner=""
  exit_button "$hw"
  exits_cleanly silent host
  quiet silent "$host_log"
fi
stop_pair

# --- The joiner leaves --------------------------------------------------------
if start_pair leaving --join; then
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Игра по сети$' | head -n 1)
  check "leaving: a bare --join asks for the address" test -n "$dialog"
  if [ -n "$dialog" ]; then
    xdotool windowfocus --sync "$dialog" 2>/dev/null
    xdotool type --delay 20 "127.0.0.1:$port"
    xdotool key --clearmodifiers Return
  fi
  place_both leaving
  exit_button "$jw"
  check "leaving: the joiner is asked first" confirm_yes
  exits_cleanly leaving joiner
  check "leaving: the host says the opponent left" logs "$host_log" "board: Соперник покинул игру"
  exit_button "$hw"
  exits_cleanly leaving host
  quiet leaving "$host_log"
  quiet leaving "$joiner_log"
fi
stop_pair

tally

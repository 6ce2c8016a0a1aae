#!/usr/bin/env bash
# lan_match.sh PROGRAM WORKDIR
# Two copies of the built program on two machines of one local network: each
# in a network namespace of its own on one veth pair with link-local
# addresses only, with its own system bus and Avahi daemon (tests/lan_pair.sh),
# both on one private Xvfb reached through its socket file. Three runs:
#   found    the host (--host) announces its game; the joiner (a bare --join)
#            lists it in the join dialog beside a game that does not answer,
#            chooses that one first by keys alone and is told so with the
#            dialog back, then the real one, joins over IPv6 link-local, and
#            both play to the victory; the host withdraws as the match begins;
#   typed    the joiner types the IPv4 link-local address the host shows;
#   nodaemon no Avahi daemon on either side: the dialog opens at once and says
#            that games cannot be searched for, and a typed IPv6 link-local
#            address with its interface joins.
set -uo pipefail

program=$1
work=$2
here=$(dirname "$0")
source "$here/network_helpers.sh"
source "$here/../lan_pair.sh"
trap 'stop_pair; lan_down; stop_all' EXIT
trap 'exit 130' INT TERM HUP

[ "$(id -u)" = 0 ] || { fail "runs as root, to make network namespaces"; tally; exit 1; }
lan_up "$work/lan" || { fail "the namespaces and their buses are made"; tally; exit 1; }
export ZALPOGRAD_TEST_RESTORE_MS=3000
port=20200

# Starts the host in A (--host, the default port) and the joiner in B with
# JOIN_ARGS; sets what start_pair does, and dialog, the joiner's join dialog.
start_lan_pair() { # start_lan_pair NAME JOIN_ARGS...
  local name=$1
  shift
  host_log=$work/$name-host.log
  joiner_log=$work/$name-joiner.log
  seen=()
  lan_in a
  "${lan_in_node[@]}" "$program" --host >"$host_log" 2>&1 &
  host=$!
  logs "$host_log" "listening on port $port" 10 || { fail "$name: the host listens"; return 1; }
  hw=$(window_of "$host") || { fail "$name: the host's window appears"; return 1; }
  lan_in b
  joiner_started=$(lan_now_us)
  "${lan_in_node[@]}" "$program" "$@" >"$joiner_log" 2>&1 &
  joiner=$!
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Игра по сети$' | head -n 1)
  [ -n "$dialog" ] || { fail "$name: the joiner asks where to join"; return 1; }
  jw=$(window_of "$joiner") || { fail "$name: the joiner's window appears"; return 1; }
}
dialog_keys() { # dialog_keys KEY...
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  xdotool key --clearmodifiers --delay 150 "$@"
}
# Arrows in the dialog until it says that the game at TEXT is chosen: the
# games are listed in the order they were found, which a busy machine may change.
choose() { # choose TEXT
  local key
  for key in Down Down Up Up; do
    dialog_keys "$key"
    logs "$joiner_log" "$1" 2 && return 0
  done
  return 1
}
dialog_type() { # dialog_type TEXT
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  xdotool type --delay 20 "$1"
  xdotool key --clearmodifiers Return
}
# Whether B's own daemon lists the game, as any other program there would.
listed_in_b() { lan_run b timeout 5 avahi-browse -tp _zalpograd._tcp 2>/dev/null | grep -q '^+;.*Игра'; }
not_listed_in_b() { ! listed_in_b; }

# --- Found on the network, joined over IPv6 link-local ------------------------------
lan_avahi a || fail "A's daemon starts"
lan_avahi b || fail "B's daemon starts"
# A game that does not answer, beside the host's.
lan_in a
"${lan_in_node[@]}" avahi-publish -s "Молчащая игра" _zalpograd._tcp 9 protocol=2 >"$work/silent.log" 2>&1 &
lan_pids+=($!)
if start_lan_pair found --join; then
  check "found: the host tells its link-local addresses" logs "$host_log" "$lan_v4_a:$port" 5
  check "found: the IPv6 one with its interface" grep -qF "[$lan_v6_a%$lan_if_a]:$port" "$host_log"
  check "found: the joiner lists the host's game and the one that does not answer" \
    logs "$joiner_log" "join dialog: Найдено игр: 2" 10
  check "found: the arrows choose the game that does not answer" choose "join dialog: chosen Молчащая игра at"
  dialog_keys Return
  check "found: the game that does not answer is said not to" \
    logs "$joiner_log" "join dialog: Не удалось соединиться с соперником" 15
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Игра по сети$' | head -n 1)
  check "found: and the dialog stands for another choice" test -n "$dialog"
  check "found: the arrows choose the host's game, at its IPv6 link-local address on B's interface" \
    choose "at [$lan_v6_a%$lan_if_b]:$port"
  dialog_keys Return
  check "found: the joiner joins it over IPv6 link-local" logs "$joiner_log" "joining $lan_v6_a%$lan_if_b port $port"
  if place_both found; then
    check "found: the host withdrew its game as the match began" lan_wait 5 not_listed_in_b
    win found
  fi
  exit_button "$jw"
  exits_cleanly found joiner
  exit_button "$hw"
  exits_cleanly found host
  quiet found "$host_log"
  quiet found "$joiner_log"
fi
stop_pair

# --- Typed: IPv4 link-local ----------------------------------------------------
if start_lan_pair typed --join; then
  check "typed: the host's game is listed again" logs "$joiner_log" "join dialog: Найдено игр: 2" 10
  dialog_type "$lan_v4_a:$port"
  check "typed: the joiner joins the IPv4 link-local address typed" logs "$joiner_log" "joining $lan_v4_a port $port"
  place_both typed
  exit_button "$jw"
  check "typed: the joiner is asked first" confirm_yes
  exits_cleanly typed joiner
  check "typed: the host says the opponent left" logs "$host_log" "board: Соперник покинул игру"
  exit_button "$hw"
  exits_cleanly typed host
  quiet typed "$host_log"
  quiet typed "$joiner_log"
fi
stop_pair

# --- No daemon anywhere ---------------------------------------------------------
lan_avahi_kill a
lan_avahi_kill b
if start_lan_pair nodaemon --join; then
  opened=$(( ($(lan_now_us) - joiner_started) / 1000 ))
  echo "the dialog stood $opened ms after the joiner started"
  # Nothing waits for a daemon: a wait would show as seconds.
  check "nodaemon: the dialog opens at once ($opened ms)" test "$opened" -lt 5000
  check "nodaemon: the dialog says games cannot be searched for" \
    logs "$joiner_log" "join dialog: Игры в сети искать нельзя: нет Avahi" 5
  dialog_type "[$lan_v6_a%$lan_if_b]:$port"
  check "nodaemon: the joiner joins the IPv6 link-local address typed" \
    logs "$joiner_log" "joining $lan_v6_a%$lan_if_b port $port"
  place_both nodaemon
  exit_button "$jw"
  confirm_yes
  exits_cleanly nodaemon joiner
  exit_button "$hw"
  exits_cleanly nodaemon host
  quiet nodaemon "$host_log"
  quiet nodaemon "$joiner_log"
fi
stop_pair

tally

#!/usr/bin/env bash
# lan_discovery.sh PROBE WORKDIR
# The discovery code against two real Avahi daemons, each in a network
# namespace of its own on one veth pair (tests/lan_pair.sh), driven through
# discovery_probe (PROBE):
#   - a browser started before any daemon says it cannot search, and starts
#     once its daemon comes;
#   - a game announced in A is listed in B within 1.5 s, at A's IPv6
#     link-local address with B's interface first and its IPv4 one after;
#     withdrawn, it is gone within 1.5 s;
#   - hostile names and TXT records are listed cleaned and cut;
#   - B's daemon killed while browsing: the browser says it cannot search,
#     answers, and lists games again once a daemon is back;
#   - a flood of 2,000 announcements leaves the list bounded and the browser
#     answering;
#   - nothing is printed to the terminal.
set -uo pipefail

probe=$1
work=$2
here=$(dirname "$0")
source "$here/../checks.sh"
source "$here/../lan_pair.sh"
rm -rf "$work"
mkdir -p "$work"
trap lan_down EXIT
trap 'exit 130' INT TERM HUP

[ "$(id -u)" = 0 ] || { fail "runs as root, to make network namespaces"; tally; exit 1; }
lan_up "$work/lan" || { fail "the namespaces and their buses are made"; tally; exit 1; }

declare -A probe_fd=() probe_pid=()
# start_probe NAME NODE ARGS...: the probe in NODE, its commands on a FIFO.
start_probe() {
  local name=$1 node=$2 fd
  shift 2
  mkfifo "$work/$name.in"
  lan_in "$node"
  "${lan_in_node[@]}" "$probe" "$@" <"$work/$name.in" >"$work/$name.log" 2>"$work/$name.err" &
  probe_pid[$name]=$!
  lan_pids+=($!)
  exec {fd}>"$work/$name.in"
  probe_fd[$name]=$fd
}
tell() { echo "$2" >&"${probe_fd[$1]}"; }
now_ms() { echo $(( $(lan_now_us) / 1000 )); }
# The time (ms) of the first line of NAME's log after AFTER (ms) that matches
# the extended expression; empty when none comes within SECONDS.
line_after() { # line_after NAME AFTER SECONDS REGEX
  local found end=$(( $(now_ms) + $3 * 1000 ))
  while :; do
    found=$(awk -v t="$2" -v r="$4" '$1 >= t && $0 ~ r { print $1; exit }' "$work/$1.log")
    [ -n "$found" ] || [ "$(now_ms)" -ge "$end" ] && break
    sleep 0.05
  done
  echo "$found"
}
pongs() { # pongs NAME: the probe answers at once
  local asked
  asked=$(now_ms)
  tell "$1" ping
  [ -n "$(line_after "$1" "$asked" 2 ' pong$')" ]
}

# --- No daemon yet ------------------------------------------------------------
start_probe browser b browse
check "without a daemon the browser says it cannot search" test -n "$(line_after browser 0 3 ' state unavailable$')"
lan_avahi a || fail "A's daemon starts"
started=$(now_ms)
lan_avahi b || fail "B's daemon starts"
check "its daemon come, it searches" test -n "$(line_after browser "$started" 10 ' state working$')"

# --- Announced and withdrawn --------------------------------------------------
port=47000
asked=$(now_ms)
start_probe host a announce "$port" "Игра Алисы на a"
listed=$(line_after browser "$asked" 5 'name=Игра Алисы на a$')
if [ -n "$listed" ]; then
  echo "listed after $((listed - asked)) ms"
  check "a game announced in A is listed in B within 1.5 s ($((listed - asked)) ms)" test $((listed - asked)) -le 1500
  line=$(awk -v t="$listed" '$1 == t && /name=Игра Алисы на a$/' "$work/browser.log" | tail -n 1)
  check "at A's IPv6 link-local address on B's interface, then its IPv4 one" \
    grep -qF " game [$lan_v6_a%$lan_if_b]:$port,$lan_v4_a:$port protocol=2 " <<<"$line"
else
  fail "a game announced in A is listed in B"
fi
check "the host was told its name" test -n "$(line_after host 0 2 ' announced Игра Алисы на a$')"
asked=$(now_ms)
tell host withdraw
gone=$(line_after browser "$asked" 5 ' games 0$')
if [ -n "$gone" ]; then
  echo "gone after $((gone - asked)) ms"
  check "withdrawn, it is gone from B within 1.5 s ($((gone - asked)) ms)" test $((gone - asked)) -le 1500
else
  fail "withdrawn, the game goes from B's list"
fi

# --- Hostile names -----------------------------------------------------------
nasty=(
  "$(printf 'Escape\033[31m red\a bell')"
  "$(printf 'Bidi \u202egnp.exe\u202c')"
  "$(printf 'Zero\u200bwidth\u2066isolate\u2069')"
  "$(printf 'Z\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301ero marks')"
  "$(printf 'Two\nlines\tand\rreturns')"
  "$(printf 'Я%.0s' $(seq 31))!"
)
asked=$(now_ms)
lan_in a
for name in "${nasty[@]}"; do
  "${lan_in_node[@]}" avahi-publish -s "$name" _zalpograd._tcp 47001 "protocol=$(printf '\033[2J')" "txtvers=99999999999999999" \
    "$(head -c 200 /dev/zero | tr '\0' 'x')" >>"$work/nasty.log" 2>&1 &
  lan_pids+=($!)
done
for i in $(seq 60); do
  [ "$(awk '/ game .*:47001 /' "$work/browser.log" | sed 's/.* name=//' | sort -u | wc -l)" -ge "${#nasty[@]}" ] && break
  sleep 0.1
done
shown=$(awk '/ game .*:47001 /' "$work/browser.log" | sed 's/.* name=//' | sort -u)
check "every hostile name is listed ($(wc -l <<<"$shown") of ${#nasty[@]})" test "$(wc -l <<<"$shown")" -ge "${#nasty[@]}"
printf '%s\n' "$shown" >"$work/nasty-shown.txt"
check "with no control or format character (bidi overrides, zero-width ones)" \
  test -z "$(LC_ALL=C.UTF-8 grep -P '[\x00-\x1f\x7f\x{80}-\x{9f}\x{200b}-\x{200f}\x{202a}-\x{202e}\x{2066}-\x{2069}\x{feff}]' "$work/nasty-shown.txt")"
check "no more than two marks on a letter" test -z "$(LC_ALL=C.UTF-8 grep -P '\p{M}{3}' "$work/nasty-shown.txt")"
check "a control character is no protocol version" test -n "$(awk '/ game .*:47001 protocol=0 /' "$work/browser.log")"
check "the browser answers" pongs browser

# --- B's daemon killed while browsing -------------------------------------------
asked=$(now_ms)
lan_avahi_kill b
check "the browser says it cannot search" test -n "$(line_after browser "$asked" 5 ' state unavailable$')"
check "and lists nothing" test -n "$(line_after browser "$asked" 5 ' games 0$')"
check "and answers" pongs browser
asked=$(now_ms)
start_probe host2 a announce "$port" "Снова игра"
lan_avahi b || fail "B's daemon starts again"
check "its daemon back, it searches again" test -n "$(line_after browser "$asked" 10 ' state working$')"
check "and lists the game announced meanwhile" test -n "$(line_after browser "$asked" 10 'name=Снова игра$')"

# --- A flood -----------------------------------------------------------------
# The daemon takes a minute to announce them all; the list is full long before.
asked=$(now_ms)
start_probe flood a flood 2000 "Флуд"
for i in $(seq 10); do
  sleep 0.5
  pongs browser || fail "the browser answers during the flood ($i)"
done
most=$(awk '$2 == "games" && $1 >= '"$asked"' { if ($3 > m) m = $3 } END { print m + 0 }' "$work/browser.log")
echo "the flood listed at most $most games"
check "the list stays within 64 games ($most)" test "$most" -le 64
check "and fills up to it" test "$most" -ge 32

# --- The end --------------------------------------------------------------------
for name in browser host2; do
  tell "$name" quit
  lan_wait 5 eval "! kill -0 ${probe_pid[$name]} 2>/dev/null" || fail "the $name probe ends when told"
done
stall=$(awk '$2 == "stall" { print $3 }' "$work/browser.log")
echo "the browser's event loop was held at most ${stall:-?} ms"
check "the browser's event loop was never held a second (${stall:-?} ms)" test "${stall:-99999}" -lt 1000
for name in browser host host2 flood; do
  check "the $name probe printed nothing on its error output" test ! -s "$work/$name.err"
done
tally

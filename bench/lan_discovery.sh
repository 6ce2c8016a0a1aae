#!/usr/bin/env bash
# How fast a hosted game is found on the local network and how fast it goes:
# two network namespaces on one veth pair, each with its own Avahi daemon
# (tests/lan_pair.sh); the real program hosts in A (--host, on a private
# Xvfb) and the discovery probe browses in B. Over RUNS runs (20 unless told):
#   listed   from the host's log saying it listens to the game in B's list;
#   removed  from the click on the host's "Выход" (the game withdrawn as the
#            program ends) to the game gone from B's list.
# Prints each run, then the median and the worst of each.
#
#   bench/lan_discovery.sh [--runs N] [--build DIR]      (as root)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=20
build=build
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--build DIR]" >&2; exit 2 ;;
    esac
done
[ "$(id -u)" = 0 ] || { echo "run as root: it makes network namespaces" >&2; exit 1; }

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target zalpograd discovery_probe >&2
program=$PWD/$build/zalpograd
probe=$PWD/$build/tests/net/discovery_probe

source tests/private_xvfb.sh
source tests/lan_pair.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/zalpograd-lan-bench.XXXXXX")
xvfb_pid=""
host=""
cleanup() {
    set +e
    [ -n "$host" ] && kill -KILL "$host" 2>/dev/null
    lan_down
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

start_private_xvfb "$work/xvfb.log" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=$xvfb_display XDG_RUNTIME_DIR=$work/runtime
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
export QT_LOGGING_RULES="zalpograd.network.debug=true" QT_MESSAGE_PATTERN="%{category}: %{message}"

lan_up "$work/lan" || { echo "the namespaces were not made" >&2; exit 1; }
lan_avahi a && lan_avahi b || { echo "the Avahi daemons did not start" >&2; exit 1; }
mkfifo "$work/probe.in"
lan_in b
"${lan_in_node[@]}" "$probe" browse <"$work/probe.in" >"$work/browser.log" 2>&1 &
lan_pids+=($!)
exec {probe_fd}>"$work/probe.in"

now_ms() { echo $(( $(lan_now_us) / 1000 )); }
# The time of the first line of the browser's log from AFTER on that matches
# REGEX, within 10 s; empty when none.
browsed_after() { # browsed_after AFTER REGEX
    local found end=$(( $(now_ms) + 10000 ))
    while :; do
        found=$(awk -v t="$1" -v r="$2" '$1 >= t && $0 ~ r { print $1; exit }' "$work/browser.log")
        [ -n "$found" ] || [ "$(now_ms)" -ge "$end" ] && break
        sleep 0.01
    done
    echo "$found"
}

listed=()
removed=()
for run in $(seq "$runs"); do
    log=$work/host-$run.log
    lan_in a
    "${lan_in_node[@]}" "$program" --host >"$log" 2>&1 &
    host=$!
    listening=""
    for _ in $(seq 1000); do
        grep -q "listening on port" "$log" && { listening=$(now_ms); break; }
        sleep 0.01
    done
    [ -n "$listening" ] || { echo "run $run: the host did not listen" >&2; exit 1; }
    seen=$(browsed_after "$listening" ' game .*:20200 ')
    [ -n "$seen" ] || { echo "run $run: the game was not listed" >&2; exit 1; }
    window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$host" --name '^Залпоград$' | head -n 1)
    sleep 0.3
    clicked=$(now_ms)
    xdotool mousemove --window "$window" 476 404 click 1
    gone=$(browsed_after "$clicked" ' games 0$')
    [ -n "$gone" ] || { echo "run $run: the game did not go" >&2; exit 1; }
    for _ in $(seq 100); do kill -0 "$host" 2>/dev/null || break; sleep 0.05; done
    kill -KILL "$host" 2>/dev/null || true
    wait "$host" 2>/dev/null || true
    host=""
    listed+=($((seen - listening)))
    removed+=($((gone - clicked)))
    printf 'run %2d: listed %5d ms, removed %5d ms\n' "$run" "${listed[-1]}" "${removed[-1]}"
done
echo quit >&"$probe_fd"

stats() { # stats NAME VALUES...: the median and the worst
    local name=$1
    shift
    printf '%s\n' "$@" | sort -n | awk -v name="$name" '
        { v[NR] = $1 }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              printf "%-8s median %6.0f ms, worst %6d ms (%d runs)\n", name, m, v[NR], NR }'
}
stats listed "${listed[@]}"
stats removed "${removed[@]}"

#!/usr/bin/env bash
# router_port.sh [--runs N] [--build DIR]: the host's router port, timed in
# the router tests' network namespaces (tests/e2e/home_router.sh), N rounds
# (20 unless told) on a private Xvfb. Needs root.
#   address  ms from the host listening to its window showing "Через
#            интернет: ADDRESS:PORT", read from the program's own log
#            (QT_MESSAGE_PATTERN's process time), with the preloaded
#            stand-in that makes the link-local outer address count as public;
#   drawn    ms from the fork to the end of the window's first drawing
#            (bench/damage_watch, 500 ms of quiet after it), for a host whose
#            router answers (gateway), one whose router does not (no gateway:
#            miniupnpd stopped), and one that asks nothing (--no-upnp).
# The first drawing must not wait for the router: with a gateway and without
# one it takes what --no-upnp takes in the same round (a host with --no-upnp
# follows each of the others), so the two ratios match. Prints medians, the
# worst of each, and the medians of those ratios.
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
[ "$(id -u)" = 0 ] || { echo "router_port.sh makes network namespaces: run it as root" >&2; exit 1; }

source scripts/bench_packages.sh
ensure_packages >&2
configure=(cmake -S . -B "$build")
[ -f "$build/CMakeCache.txt" ] || configure+=(-DCMAKE_BUILD_TYPE=Release)
"${configure[@]}" >/dev/null
cmake --build "$build" -j2 --target zalpograd damage_watch addr_is_reserved_stand_in >&2
program=$(realpath "$build/zalpograd")
watch=$(realpath "$build/bench/damage_watch")
stand_in=$(realpath "$build/tests/e2e/libaddr_is_reserved_stand_in.so")

work=$(mktemp -d "${TMPDIR:-/tmp}/zalpograd-router.XXXXXX")
source tests/private_xvfb.sh
source tests/e2e/home_router.sh
running=""
xvfb_pid=""
cleanup() {
    set +e
    [ -n "$running" ] && kill -KILL "$running" 2>/dev/null
    router_down
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
start_private_xvfb "$work/xvfb.log" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=$xvfb_display
unset WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
mkdir -p -m 0700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
export QT_LOGGING_RULES="zalpograd.network.debug=true"
export QT_MESSAGE_PATTERN="%{time process} %{message}"

router_up >&2
results=$work/results

# The process time of the first log line with TEXT, in ms; waits up to 15 s.
logged_at() { # logged_at FILE TEXT
    local line _
    for _ in $(seq 150); do
        line=$(grep -F -m 1 -- "$2" "$1" 2>/dev/null) && { awk '{ printf "%.0f", $1 * 1000 }' <<<"$line"; return 0; }
        sleep 0.1
    done
    return 1
}

# One host at home: prints "drawn_ms address_ms" (address_ms 0 where none is
# awaited), then ends it with SIGTERM and waits for the router to be clear.
one_host() { # one_host KIND PORT [ARGS...]
    local kind=$1 port=$2 log=$work/host.log drawn shown listening
    shift 2
    drawn=$("$watch" -- ip netns exec "$ns_home" env LD_PRELOAD="$stand_in" "$program" --host "$port" "$@" \
        2>"$log" | sed -n 's/.*pid=\([0-9]*\).*drawn_ms=\([0-9.]*\).*/\1 \2/p')
    running=${drawn%% *}
    drawn=${drawn#* }
    [ -n "$running" ] || { echo "$kind: no window drawn" >&2; cat "$log" >&2; exit 1; }
    shown=0
    if [[ $kind != no-upnp* ]]; then
        local text="Через интернет: $router_outer:$port"
        [ "$kind" = no-gateway ] && text="Роутер не ответил"
        listening=$(logged_at "$log" "listening on port $port") || { echo "$kind: not listening" >&2; exit 1; }
        shown=$(logged_at "$log" "$text") || { echo "$kind: no '$text'" >&2; cat "$log" >&2; exit 1; }
        shown=$((shown - listening))
    fi
    kill -TERM "$running"
    for _ in $(seq 100); do kill -0 "$running" 2>/dev/null || break; sleep 0.05; done
    running=""
    within 5 no_mapping || { echo "$kind: the mapping outlived the host" >&2; exit 1; }
    echo "$kind $drawn $shown" >>"$results"
}

miniupnpd_start >&2
one_host gateway 20300 >/dev/null # a warm-up round, not counted
: >"$results"
for round in $(seq "$runs"); do
    one_host gateway $((20300 + round))
    one_host no-upnp-gateway $((20300 + round)) --no-upnp
done
miniupnpd_stop
for round in $(seq "$runs"); do
    one_host no-gateway $((20300 + round))
    one_host no-upnp-none $((20300 + round)) --no-upnp
done
echo "Load after the run: $(cut -d' ' -f1-3 /proc/loadavg)" >&2

awk -v runs="$runs" '
function sorted(v, n,    i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
}
function stat(kind, col, which,    n, i, v) {
    n = count[kind]
    for (i = 1; i <= n; i++) v[i] = value[kind, i, col]
    sorted(v, n)
    if (which == "worst") return v[n]
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
# The ratio of the first drawing to that of --no-upnp in the same round, the
# median of those: a spell of load on this shared machine falls on both alike.
function ratio(kind, base,    n, i, v) {
    n = count[kind]
    for (i = 1; i <= n; i++) v[i] = value[kind, i, 2] / value[base, i, 2]
    sorted(v, n)
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
function row(label, kind, col, format) {
    printf "| %s | " format " | " format " |\n", label, stat(kind, col, "median"), stat(kind, col, "worst")
}
{ n = ++count[$1]; value[$1, n, 2] = $2; value[$1, n, 3] = $3 }
END {
    printf "%d rounds each, in network namespaces; ms.\n\n", runs
    print "| figure | median | worst |"
    print "|---|---:|---:|"
    row("listening to \"Через интернет: …\" shown, gateway", "gateway", 3, "%.0f")
    row("listening to \"Роутер не ответил\" shown, no gateway", "no-gateway", 3, "%.0f")
    row("first drawing done, gateway", "gateway", 2, "%.1f")
    row("first drawing done, --no-upnp, same rounds", "no-upnp-gateway", 2, "%.1f")
    row("first drawing done, no gateway", "no-gateway", 2, "%.1f")
    row("first drawing done, --no-upnp, same rounds", "no-upnp-none", 2, "%.1f")
    a = ratio("gateway", "no-upnp-gateway"); b = ratio("no-gateway", "no-upnp-none")
    printf "\nFirst drawing against --no-upnp in the same round (median of the ratios): gateway %.2f×, no gateway %.2f×; gateway / no gateway %.2f×\n", a, b, a / b
}' "$results"

#!/usr/bin/env bash
# The real program under Xvfb, against two references in the same run:
# bench/floor (a bare Qt 6 window with the same board and captions) and
# knavalbattle (Debian's package, under dbus-run-session).
#
#   bench/desktop.sh [--runs N] [--idle S] [--build DIR]
#
# For each program, N rounds (5 unless told; one warm-up round first, not
# counted), the programs taking turns within a round so that the machine's
# load falls on all three alike:
#   map, drawn   ms from the fork to the window's first mapping and to the
#                last damage of its first drawing (followed by 500 ms of
#                quiet), both read from X events by bench/damage_watch
#   VmHWM, RssAnon  peak and private memory then, from /proc
#   idle         CPU time and context switches (every thread) over S seconds
#                (10 unless told) of doing nothing, on the start picture and,
#                for the game, in a placing phase reached with one click
# It prints the medians, and every figure as a ratio to the floor's and the
# peer's: the median of the ratios taken within each round.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
idle=10
build=build
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs=$2; shift 2 ;;
    --idle) idle=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--idle S] [--build DIR]" >&2; exit 2 ;;
    esac
done

source scripts/bench_packages.sh
ensure_packages >&2

# Configured every time, not only when new: a build dir made before the
# packages above came in (./scripts/test makes one) has looked for the X
# DAMAGE headers, found none, and has no damage_watch until CMake looks again.
configure=(cmake -S . -B "$build")
[ -f "$build/CMakeCache.txt" ] || configure+=(-DCMAKE_BUILD_TYPE=Release)
configured=$("${configure[@]}" 2>&1) || { echo "$configured" >&2; exit 1; }
if grep -q 'bench/desktop.sh cannot be built' <<<"$configured"; then
    grep 'bench/desktop.sh cannot be built' <<<"$configured" >&2
    exit 1
fi
cmake --build "$build" -j2 --target zalpograd floor damage_watch >&2
game=$build/zalpograd
floor=$build/bench/floor
watch=$build/bench/damage_watch
# Debian puts games in /usr/games, which a root shell's PATH often lacks.
peer=$(PATH=$PATH:/usr/games command -v knavalbattle) || { echo "knavalbattle is not installed" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zalpograd-desktop.XXXXXX")
xvfb=""
running=""
cleanup() {
    [ -n "$running" ] && kill "$running" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A private display: Xvfb picks a free number itself and tells it through the
# pipe, so that benches and tests running side by side never share a server.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 10 number <"$work/display" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
# Nothing of the user's desktop settings, and nothing written into them.
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
mkdir -p -m 0700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"

# CPU nanoseconds and context switches of every thread of a process.
cpu_and_switches() {
    local pid=$1 ns=0 cs=0 task
    for task in /proc/"$pid"/task/*; do
        read -r run _ <"$task/schedstat" || continue
        ns=$((ns + run))
        cs=$((cs + $(awk '/ctxt_switches/ { s += $2 } END { print s + 0 }' "$task/status")))
    done
    echo "$ns $cs"
}

idle_figures() { # pid → "cpu_ms switches" over the idle spell
    local before after
    before=$(cpu_and_switches "$1")
    sleep "$idle"
    after=$(cpu_and_switches "$1")
    awk -v b="$before" -v a="$after" 'BEGIN { split(b, x); split(a, y); printf "%.2f %d\n", (y[1] - x[1]) / 1e6, y[2] - x[2] }'
}

status_kib() { awk -v key="$2:" '$1 == key { print $2 }' /proc/"$1"/status; }

# One run of one program: prints "name map drawn hwm_kib anon_kib idle_cpu idle_cs [placing_cpu placing_cs]".
measure() {
    local name=$1; shift
    local line pid window target
    # The programs' own chatter goes to a log, shown only when a run fails.
    line=$("$watch" -- "$@" 2>>"$work/programs.log") || {
        tail -n 20 "$work/programs.log" >&2
        echo "$name: no window drawn" >&2
        return 1
    }
    pid=$(sed -E 's/.*pid=([0-9]+).*/\1/' <<<"$line")
    window=$(sed -E 's/.*window=(0x[0-9a-f]+).*/\1/' <<<"$line")
    running=$pid
    target=$pid
    if [ "$name" = peer ]; then
        target=$(pgrep -P "$pid" -x knavalbattle | head -n 1)
    fi
    local figures
    figures="$name $(sed -E 's/.*map_ms=([0-9.]+) drawn_ms=([0-9.]+).*/\1 \2/' <<<"$line")"
    figures+=" $(status_kib "$target" VmHWM) $(status_kib "$target" RssAnon)"
    figures+=" $(idle_figures "$target")"
    if [ "$name" = game ]; then
        # "Один игрок", then the placing message's own 3 s: the placing phase.
        xdotool mousemove --window "$window" 476 20 click 1
        sleep 3.5
        figures+=" $(idle_figures "$target")"
    fi
    kill "$target" 2>/dev/null || true
    if [ "$target" != "$pid" ]; then
        # dbus-run-session ends its bus daemon once its child is gone; killed
        # before that, it leaves the daemon running for good.
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
    running=""
    echo "$figures"
}

results=$work/results
echo "Load before the run: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
for round in $(seq 0 "$runs"); do
    for name in floor game peer; do
        case $name in
        floor) line=$(measure floor "$floor") ;;
        game) line=$(measure game "$game") ;;
        peer) line=$(measure peer dbus-run-session -- "$peer") ;;
        esac
        echo "round $round: $line" >&2
        [ "$round" -gt 0 ] && echo "$line" >>"$results"
    done
done
echo "Load after the run: $(cut -d' ' -f1-3 /proc/loadavg)" >&2

# Medians per program and figure, then the table with the ratios.
awk -v runs="$runs" -v idle="$idle" '
function median(name, col,    n, i, j, t, v) {
    n = count[name]
    for (i = 1; i <= n; i++) v[i] = value[name, i, col]
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
# The ratio of the game to a reference within each round, then the median of
# those: a spell of load falls on both sides of a ratio alike.
function ratio(other, col,    n, i, j, t, v) {
    n = 0
    for (i = 1; i <= count["game"]; i++)
        if (value[other, i, col] > 0) v[++n] = value["game", i, col] / value[other, i, col]
        else if (value["game", i, col] > 0) return "∞"
    if (n == 0) return "—"
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return sprintf("%.2f×", n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2)
}
function row(label, col, scale, unit,    g, f, p) {
    g = median("game", col) / scale; f = median("floor", col) / scale; p = median("peer", col) / scale
    printf "| %s | %.1f %s | %.1f %s | %.1f %s | %s | %s |\n", label, g, unit, f, unit, p, unit, ratio("floor", col), ratio("peer", col)
}
{ n = ++count[$1]; for (c = 2; c <= NF; c++) value[$1, n, c] = $c }
END {
    printf "Medians of %d runs each; idle over %d s. Ratios: the median of the ratios within each round.\n\n", runs, idle
    print "| figure | zalpograd | floor | knavalbattle | zalpograd / floor | zalpograd / knavalbattle |"
    print "|---|---:|---:|---:|---:|---:|"
    row("window mapped", 2, 1, "ms")
    row("first drawing done", 3, 1, "ms")
    row("peak memory (VmHWM)", 4, 1024, "MiB")
    row("private memory (RssAnon)", 5, 1024, "MiB")
    row("idle CPU, start picture", 6, 1, "ms")
    row("idle context switches, start picture", 7, 1, "")
    printf "| idle CPU, placing | %.1f ms | — | — | | |\n", median("game", 8)
    printf "| idle context switches, placing | %d | — | — | | |\n", median("game", 9)
}' "$results"

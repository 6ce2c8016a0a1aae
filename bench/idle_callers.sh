#!/usr/bin/env bash
# The host's memory while callers that never greet keep arriving: the real
# program hosting (--host) on a private Xvfb, and N callers (1,000 unless
# told) that connect over loopback (127.0.0.1), say nothing and keep their
# end open, one after another as fast as the host takes them.
#
#   bench/idle_callers.sh [--callers N] [--build DIR]
#
# Prints the host's resident memory (VmRSS) and its peak (VmHWM) before the
# first caller and once the last has arrived, the connections the host still
# holds then, and how long the arrivals took.
set -euo pipefail
cd "$(dirname "$0")/.."

callers=1000
build=build
while [ $# -gt 0 ]; do
    case "$1" in
    --callers) callers=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [--callers N] [--build DIR]" >&2; exit 2 ;;
    esac
done

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target zalpograd >&2
program=$build/zalpograd
# Each caller holds a descriptor of this shell until the end.
ulimit -n $((callers + 64)) 2>/dev/null || { echo "cannot open $callers descriptors (ulimit -n)" >&2; exit 1; }

source tests/private_xvfb.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/zalpograd-idle-callers.XXXXXX")
host=""
xvfb_pid=""
cleanup() {
    [ -n "$host" ] && kill "$host" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_private_xvfb "$work/xvfb.log" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=$xvfb_display
unset WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
mkdir -p -m 0700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
export QT_LOGGING_RULES="zalpograd.*.debug=true"

# A port picked at random may be taken: then another, a few times.
port=""
for _ in 1 2 3 4 5; do
    try=$((20000 + RANDOM % 20000))
    "$program" --host "$try" --no-upnp >"$work/host.log" 2>&1 &
    host=$!
    for _ in $(seq 100); do
        grep -q "listening on port $try" "$work/host.log" && { port=$try; break; }
        kill -0 "$host" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$port" ] && break
    kill "$host" 2>/dev/null || true
    wait "$host" 2>/dev/null || true
    host=""
done
[ -n "$port" ] || { echo "the host did not listen" >&2; exit 1; }
sleep 1 # the window drawn and settled

kib() { awk -v key="$1:" '$1 == key { print $2 }' /proc/"$host"/status; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }
# Connections the host holds on its port, whoever closed them last.
held() { awk -v end="$(printf ':%04X' "$port")" '$2 ~ end "$" && $4 == "01"' /proc/net/tcp /proc/net/tcp6 | wc -l; }

rss_before=$(kib VmRSS)
hwm_before=$(kib VmHWM)

fds=()
start=$(date +%s%N)
for _ in $(seq "$callers"); do
    exec {fd}<>"/dev/tcp/127.0.0.1/$port"
    fds+=("$fd")
done
arrived_ms=$((($(date +%s%N) - start) / 1000000))
# Within the 5 s a caller has to greet: what the host holds while they wait.
sleep 1
rss_after=$(kib VmRSS)
hwm_after=$(kib VmHWM)
still_held=$(held)
kill -0 "$host" 2>/dev/null || { echo "the host died" >&2; exit 1; }

printf '%s idle callers arrived in %d ms\n' "$callers" "$arrived_ms"
printf '| %-28s | %12s | %12s |\n' "host" "VmRSS" "VmHWM"
printf '|%s|%s|%s|\n' "------------------------------" "-------------:" "-------------:"
printf '| %-28s | %12s | %12s |\n' "listening, before any caller" "$(mib "$rss_before")" "$(mib "$hwm_before")"
printf '| %-28s | %12s | %12s |\n' "1 s after the last caller" "$(mib "$rss_after")" "$(mib "$hwm_after")"
printf 'connections the host still holds 1 s after the last caller: %s\n' "$still_held"

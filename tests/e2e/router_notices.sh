#!/usr/bin/env bash
# router_notices.sh PROGRAM WORKDIR STAND_IN
# What the hosting program's window says of the home router (home_router.sh),
# each case a host started in the home namespace on one private Xvfb:
#   reserved  miniupnpc's own answer, the outer address being link-local: the
#             window says it is no internet address and that the outer router
#             must forward too; the mapping is made all the same; SIGINT gives
#             it back;
#   mapped    with the preloaded stand-in (STAND_IN) the address counts as
#             public: "Через интернет: ADDRESS:PORT"; the host killed outright
#             leaves its mapping, the next host renews it as its own;
#   taken     the port mapped to another home address first: the window says
#             so, and the other mapping stands untouched;
#   no-upnp   --no-upnp: the router hears nothing from home, maps nothing, and
#             the window says nothing of it;
#   no-router no miniupnpd: the window says to open the port by hand, within
#             a few seconds.
set -uo pipefail

program=$1
work=$2
stand_in=$3
source "$(dirname "$0")/network_helpers.sh"
source "$(dirname "$0")/home_router.sh"
trap 'stop_pair; router_down; stop_all' EXIT

router_up
miniupnpd_start || exit 1

# Starts a host at home with ARGS after --host PORT; sets host, host_log, hw.
host_at_home() { # host_at_home NAME PORT [env NAME=VALUE...] [-- ARGS...]
  local name=$1 extra=()
  port=$2
  shift 2
  host_log=$work/$name-host.log
  while [ $# -gt 0 ] && [ "$1" != -- ]; do extra+=("$1"); shift; done
  [ "${1:-}" = -- ] && shift
  ip netns exec "$ns_home" env "${extra[@]}" "$program" --host "$port" "$@" >"$host_log" 2>&1 &
  host=$!
  logs "$host_log" "listening on port $port" 10 || { fail "$name: the host listens"; return 1; }
  hw=$(window_of "$host") || { fail "$name: the host's window appears"; return 1; }
}
# The host ends, by SIGNAL, with code 0.
host_ends() { # host_ends NAME SIGNAL
  kill -"$2" "$host"
  exits_cleanly "$1" host
}
untrue() { ! "$@"; }
# The miniupnpd log's lines about requests from the home computer.
from_home() { grep -cE "(SSDP M-SEARCH|HTTP (REQUEST|connection)) from $home_ip" "$router_dir/miniupnpd.log"; }

# --- reserved: the library's own answer ----------------------------------------
if host_at_home reserved 20201; then
  check "reserved: while asking, the window says so" logs "$host_log" "Через интернет: спрашиваем роутер…" 5
  check "reserved: the window says the address is no internet address and what is left to do" \
    logs "$host_log" "Адрес роутера $router_outer — не из интернета: откройте порт 20201 и на внешнем роутере" 10
  check "reserved: the mapping is made all the same" mapped_to "$home_ip" 20201
  check "reserved: the requests reached the router (so that no-upnp's check means something)" \
    test "$(from_home)" -gt 0
  host_ends reserved INT
  check "reserved: SIGINT gives the port back" within 5 no_mapping
fi
stop_pair

# --- mapped: with the stand-in, as behind a router on the internet -------------
if host_at_home mapped 20202 LD_PRELOAD="$stand_in"; then
  check "mapped: the window shows the address for a friend across the internet" \
    logs "$host_log" "Через интернет: $router_outer:20202" 10
  check "mapped: the router maps the port" mapped_to "$home_ip" 20202
  kill -KILL "$host"
  wait "$host" 2>/dev/null
  host=""
  check "mapped: a host killed outright leaves its mapping behind" mapped_to "$home_ip" 20202
fi
if host_at_home renewed 20202 LD_PRELOAD="$stand_in"; then
  check "renewed: the mapping left behind is taken for our own and renewed" \
    logs "$host_log" "renewed our own true" 10
  check "renewed: the window shows the address again" logs "$host_log" "Через интернет: $router_outer:20202" 5
  host_ends renewed TERM
  check "renewed: SIGTERM gives the port back" within 5 no_mapping
fi
stop_pair

# --- taken: the port is another computer's -------------------------------------
# The other home address asks for the port first, as the other computer would.
ip -n "$ns_home" route change 169.254.10.0/24 dev h0 src "$home_ip2"
in_home upnpc -i -m "$home_ip2" -t 1 -p "$router_dir/no-minissdpd.sock" \
  -e other -a "$home_ip2" 20203 20203 TCP >"$work/taken-other.log" 2>&1
ip -n "$ns_home" route change 169.254.10.0/24 dev h0 src "$home_ip"
check "taken: the other computer has the port" mapped_to "$home_ip2" 20203
if host_at_home taken 20203 LD_PRELOAD="$stand_in"; then
  check "taken: the window says the port is another computer's" \
    logs "$host_log" "Порт 20203 на роутере отдан другому компьютеру: выберите другой порт" 10
  check "taken: the other computer's mapping stands" mapped_to "$home_ip2" 20203
  check "taken: and none is made for this one" untrue mapped_to "$home_ip" 20203
  host_ends taken TERM
  check "taken: leaving does not take the other computer's mapping" mapped_to "$home_ip2" 20203
fi
stop_pair

# --- no-upnp: nothing asked ----------------------------------------------------
before=$(from_home)
if host_at_home no-upnp 20204 -- --no-upnp; then
  sleep 4 # longer than a search for a gateway takes
  check "no-upnp: no request from home reached the router" test "$(from_home)" = "$before"
  check "no-upnp: no mapping" untrue mapped_to "$home_ip" 20204
  check "no-upnp: the window says nothing of the router" untrue grep -qE 'Через интернет|Роутер|роутер' "$host_log"
  host_ends no-upnp TERM
fi
stop_pair

# --- no-router: no gateway answers ---------------------------------------------
miniupnpd_stop
started=$SECONDS
if host_at_home no-router 20205; then
  check "no-router: the window says to open the port by hand" \
    logs "$host_log" "Роутер не ответил: для игры через интернет откройте порт 20205 на роутере вручную" 10
  check "no-router: within a few seconds ($((SECONDS - started)) s)" test $((SECONDS - started)) -le 5
  host_ends no-router TERM
fi
stop_pair

tally

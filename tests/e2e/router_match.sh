#!/usr/bin/env bash
# router_match.sh PROGRAM WORKDIR STAND_IN
# A whole match across a home router (home_router.sh): the built program
# hosts in the home namespace and asks the router for its port by itself;
# another copy outside joins the address the host's window shows, the
# router's outer one, and both play to the victory, driven by real X clicks
# on one private Xvfb (reached from the namespaces through its socket file).
# Once the host has left, the router holds no mapping and a call from
# outside is refused even with something listening at home. Then the same
# with a host ended by SIGTERM in the middle of a match.
# STAND_IN is the preloaded addr_is_reserved that lets miniupnpc take the
# router's link-local outer address for a public one, so that the window
# shows "Через интернет" as behind a router on the internet.
set -uo pipefail

program=$1
work=$2
stand_in=$3
source "$(dirname "$0")/network_helpers.sh"
source "$(dirname "$0")/home_router.sh"
trap 'stop_pair; router_down; stop_all' EXIT
export ZALPOGRAD_TEST_RESTORE_MS=3000

router_up
miniupnpd_start || exit 1

# Starts the host at home, waits for the address it shows for a friend across
# the internet, and starts the joiner outside on that address; sets what
# start_pair sets.
start_across() { # start_across NAME
  host_log=$work/$1-host.log
  joiner_log=$work/$1-joiner.log
  port=$((20000 + RANDOM % 20000))
  ip netns exec "$ns_home" env LD_PRELOAD="$stand_in" "$program" --host "$port" >"$host_log" 2>&1 &
  host=$!
  logs "$host_log" "listening on port $port" 10 || { fail "$1: the host listens"; return 1; }
  hw=$(window_of "$host") || { fail "$1: the host's window appears"; return 1; }
  check "$1: the host's window tells the address across the internet" \
    logs "$host_log" "Через интернет: $router_outer:$port" 10 || return 1
  check "$1: the router maps the port to the home computer" mapped_to "$home_ip" "$port"
  check "$1: with a lease the router forgets by itself" \
    grep -qE "^TCP:$port:$home_ip:$port:[1-9][0-9]*:Zalpograd$" "$router_dir/upnp.leases"
  address=$(grep -o "Через интернет: [0-9.]*:[0-9]*" "$host_log" | tail -n 1 | cut -d' ' -f3)
  ip netns exec "$ns_outside" "$program" --join "$address" >"$joiner_log" 2>&1 &
  joiner=$!
  jw=$(window_of "$joiner") || { fail "$1: the joiner's window appears"; return 1; }
}

# The router has let go of the port: no mapping, and a call from outside is
# refused though a listener waits at home on the same port.
port_given_back() { # port_given_back NAME
  check "$1: the router holds no mapping" within 5 no_mapping
  listen_at_home "$port" 10 || { fail "$1: a listener at home"; return 1; }
  local answer
  answer=$(call_from_outside "$port")
  check "$1: a call from outside is refused (got $answer)" test "$answer" = REFUSED
}

# --- A match to the victory, then the host leaves ------------------------------
if start_across victory; then
  place_both victory && win victory
  exit_button "$jw"
  exits_cleanly victory joiner
  exit_button "$hw"
  exits_cleanly victory host
  port_given_back victory
  quiet victory "$host_log"
  quiet victory "$joiner_log"
fi
stop_pair

# --- SIGTERM to the host in the middle of a match ------------------------------
if start_across sigterm; then
  place_both sigterm
  kill -TERM "$host"
  exits_cleanly sigterm host
  # Ended from outside, the host still says goodbye: the joiner is told the
  # host has left, rather than wait two minutes for a connection that will
  # not come back.
  check "sigterm: the joiner is told the host has left" logs "$joiner_log" "Соперник покинул игру" 15
  port_given_back sigterm
  exit_button "$jw"
fi
stop_pair

tally

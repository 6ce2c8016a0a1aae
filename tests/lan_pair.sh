# Sourced by the tests that need two machines on one local network: two
# network namespaces joined by one veth pair, with link-local addresses only
# (fe80:: and 169.254.47.1 / .2) and no route anywhere else, each with a D-Bus
# system bus of its own reached through a socket file, and an Avahi daemon of
# its own when asked, in a mount namespace with its own /run and its own
# host name. Everything is made and removed by the test, also when it fails.
#
#   lan_up DIR            the pair; sets lan_a lan_b (namespaces), lan_if_a
#                         lan_if_b (their interfaces), lan_v4_a lan_v4_b,
#                         lan_v6_a lan_v6_b; DIR holds the buses and the logs
#   lan_avahi NODE        starts the Avahi daemon of a or b, ready when it returns
#   lan_avahi_kill NODE   kills it (SIGKILL)
#   lan_run NODE CMD...   runs CMD in the node's namespace on its system bus
#   lan_in NODE           sets lan_in_node, the words that do so: "${lan_in_node[@]}"
#                         CMD & leaves the pid of CMD itself in $!
#   lan_down              removes everything (the EXIT trap calls it)
# Needs root, iproute2, unshare, dbus-daemon, avahi-daemon.

lan_pids=()
lan_namespaces=()
declare -A lan_avahi_pid=()
lan_id=$$

lan_now_us() { echo "${EPOCHREALTIME/./}"; }
# lan_wait SECONDS CMD...: CMD every 50 ms until it succeeds; 1 when time is up.
lan_wait() {
  local end=$(( $(lan_now_us) + $1 * 1000000 ))
  shift
  until "$@"; do (( $(lan_now_us) < end )) || return 1; sleep 0.05; done
}
# A process we started that still runs as our child (a pid may be reused).
lan_ours() { [ "$(ps -o ppid= -p "$1" 2>/dev/null | tr -d ' ')" = "$$" ]; }

lan_down() {
  local i p n
  for (( i=${#lan_pids[@]}-1; i>=0; i-- )); do lan_ours "${lan_pids[i]}" && kill "${lan_pids[i]}" 2>/dev/null; done
  for p in "${lan_pids[@]}"; do lan_wait 3 eval "! lan_ours $p" || kill -9 "$p" 2>/dev/null; done
  # Whatever still runs in our namespaces, and the namespaces with their veth ends.
  for n in "${lan_namespaces[@]}"; do
    for p in $(ip netns pids "$n" 2>/dev/null); do kill -9 "$p" 2>/dev/null; done
    ip netns del "$n" 2>/dev/null
  done
  lan_pids=()
  lan_namespaces=()
}

lan_node_dir() { echo "$lan_dir/$1"; }
lan_namespace() { [ "$1" = a ] && echo "$lan_a" || echo "$lan_b"; }
lan_interface() { [ "$1" = a ] && echo "$lan_if_a" || echo "$lan_if_b"; }

lan_in() { # lan_in NODE
  lan_in_node=(env DBUS_SYSTEM_BUS_ADDRESS="unix:path=$(lan_node_dir "$1")/system_bus"
               ip netns exec "$(lan_namespace "$1")")
}
lan_run() { # lan_run NODE CMD...
  lan_in "$1"
  shift
  "${lan_in_node[@]}" "$@"
}

lan_ll6() { ip -n "$1" -6 -o addr show dev "$2" scope link | awk '{sub(/\/.*/, "", $4); print $4; exit}'; }

# Namespaces of this kind left by a run that was killed outright (a test's
# time over is SIGKILL, which no trap sees): the pid in a name is its maker's.
lan_remove_stale() {
  local n p
  for n in $(ip netns list | awk '{ print $1 }' | grep -E '^zlan-[ab]-[0-9]+$'); do
    kill -0 "${n##*-}" 2>/dev/null && continue
    for p in $(ip netns pids "$n" 2>/dev/null); do kill -9 "$p" 2>/dev/null; done
    ip netns del "$n" 2>/dev/null
  done
}

lan_up() { # lan_up DIR
  lan_remove_stale
  lan_dir=$1
  lan_a=zlan-a-$lan_id lan_b=zlan-b-$lan_id lan_if_a=za$lan_id lan_if_b=zb$lan_id
  lan_v4_a=169.254.47.1 lan_v4_b=169.254.47.2
  mkdir -p "$lan_dir/a" "$lan_dir/b"
  ip netns add "$lan_a" || return 1
  lan_namespaces+=("$lan_a")
  ip netns add "$lan_b" || return 1
  lan_namespaces+=("$lan_b")
  # Each end is made inside its namespace: it never exists in the machine's own.
  ip link add "$lan_if_a" netns "$lan_a" type veth peer name "$lan_if_b" netns "$lan_b" || return 1
  local ns dev v4
  for x in "$lan_a $lan_if_a $lan_v4_a" "$lan_b $lan_if_b $lan_v4_b"; do
    read -r ns dev v4 <<<"$x"
    ip -n "$ns" link set lo up
    ip netns exec "$ns" sysctl -qw "net.ipv6.conf.$dev.accept_dad=0" # fe80:: usable at once
    ip -n "$ns" addr add "$v4/16" scope link dev "$dev"
    ip -n "$ns" link set "$dev" up || return 1
    # Only lo and the veth end, and no default route: nothing leaves the pair.
    [ "$(ip -n "$ns" -o link | wc -l)" = 2 ] || return 1
    [ -z "$(ip -n "$ns" route show default; ip -n "$ns" -6 route show default)" ] || return 1
  done
  lan_wait 10 eval '[ -n "$(lan_ll6 $lan_a $lan_if_a)" ] && [ -n "$(lan_ll6 $lan_b $lan_if_b)" ]' || return 1
  lan_v6_a=$(lan_ll6 "$lan_a" "$lan_if_a")
  lan_v6_b=$(lan_ll6 "$lan_b" "$lan_if_b")
  lan_bus a && lan_bus b
}

# A system bus for NODE, on a socket file: a namespace hides abstract sockets.
lan_bus() {
  local d
  d=$(lan_node_dir "$1")
  cat >"$d/bus.conf" <<EOF2
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$d/system_bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/> <allow own="*"/>
    <allow send_destination="*"/> <allow receive_sender="*"/>
  </policy>
</busconfig>
EOF2
  ip netns exec "$(lan_namespace "$1")" dbus-daemon --config-file="$d/bus.conf" --nofork --nopidfile --nosyslog \
    >"$d/dbus.log" 2>&1 &
  lan_pids+=($!)
  lan_wait 10 test -S "$d/system_bus"
}

lan_avahi() { # lan_avahi NODE
  local d
  d=$(lan_node_dir "$1")
  # Both namespaces share the machine's host name, which would collide.
  # publish-aaaa-on-ipv4=no: the IPv4 answer carries the A record, the IPv6 one the AAAA.
  cat >"$d/avahi.conf" <<EOF2
[server]
host-name=zlan-$1-$lan_id
domain-name=local
use-ipv4=yes
use-ipv6=yes
allow-interfaces=$(lan_interface "$1")
enable-dbus=yes
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
publish-aaaa-on-ipv4=no
EOF2
  : >"$d/avahi.log"
  # avahi-daemon keeps its pid file and socket in /run/avahi-daemon: a tmpfs
  # over /run in a mount namespace of its own, and none of the machine's own
  # static services. ip netns exec, unshare and sh exec one another, so $! is
  # the daemon.
  lan_in "$1"
  "${lan_in_node[@]}" unshare -m --propagation private sh -c '
      mount -t tmpfs -o size=1m,mode=0755 zlan-run /run || exit 97
      [ ! -d /etc/avahi/services ] || mount -t tmpfs -o size=1m zlan-svc /etc/avahi/services || exit 98
      exec avahi-daemon -f "$0" --no-drop-root --no-chroot --no-rlimits' "$d/avahi.conf" >>"$d/avahi.log" 2>&1 &
  lan_pids+=($!)
  lan_avahi_pid[$1]=$!
  lan_wait 10 grep -q 'Server startup complete' "$d/avahi.log"
}

lan_avahi_kill() { # lan_avahi_kill NODE
  local pid=${lan_avahi_pid[$1]:-}
  [ -n "$pid" ] || return 0
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  lan_avahi_pid[$1]=""
}

# Sourced by the router tests: a home computer, its router and the outside,
# three network namespaces this run makes and removes, joined by veth pairs,
# with link-local IPv4 addresses only and no route out of them:
#   home h0 169.254.10.2 (.3) -- r0 169.254.10.1  router  r1 169.254.20.1 -- n0 169.254.20.2 (.3) outside
# The router forwards with nftables (masquerade out of r1, nothing in unless
# mapped) and runs miniupnpd when asked. A STUN responder outside stands in
# for the internet, without which miniupnpd 2.3.1 refuses to forward from a
# link-local outer address. Expects work (a folder for the run's files).
# Needs root, ip, nft, miniupnpd (its nftables build), upnpc and python3.

ns_home=zg-home-$$
ns_router=zg-router-$$
ns_outside=zg-outside-$$
home_ip=169.254.10.2
home_ip2=169.254.10.3
router_inner=169.254.10.1
router_outer=169.254.20.1
outside_ip=169.254.20.2
outside_ip2=169.254.20.3
router_http=5000
router_dir=$work/router
router_pids=()
made_ns=()
miniupnpd_pid=""
here=$(dirname "${BASH_SOURCE[0]}")

# Retries COMMAND every 0.05 s for up to SECONDS.
within() { # within SECONDS COMMAND...
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

in_home() { ip netns exec "$ns_home" "$@"; }
in_router() { ip netns exec "$ns_router" "$@"; }
outside() { ip netns exec "$ns_outside" "$@"; }

router_up() {
  local n end
  [ "$(id -u)" = 0 ] || { echo "FAIL: the router tests make network namespaces and need root"; exit 1; }
  for c in ip nft miniupnpd upnpc python3; do
    command -v "$c" >/dev/null || { echo "FAIL: $c is missing (scripts/packages.sh installs it)"; exit 1; }
  done
  miniupnpd --version 2>&1 | grep -q nftables || { echo "FAIL: miniupnpd is not its nftables build"; exit 1; }
  mkdir -p "$router_dir"
  for n in "$ns_home" "$ns_router" "$ns_outside"; do
    ip netns add "$n" || { echo "FAIL: ip netns add $n"; exit 1; }
    made_ns+=("$n")
    ip netns exec "$n" sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1
    ip -n "$n" link set lo up
  done
  # Each end is made inside its namespace: none ever stands in the machine's own.
  ip link add h0 netns "$ns_home" type veth peer name r0 netns "$ns_router"
  ip link add r1 netns "$ns_router" type veth peer name n0 netns "$ns_outside"
  for end in "$ns_home h0 $home_ip $home_ip2" "$ns_router r0 $router_inner" "$ns_router r1 $router_outer" \
              "$ns_outside n0 $outside_ip $outside_ip2"; do
    set -- $end
    for a in "${@:3}"; do ip -n "$1" addr add "$a/24" dev "$2"; done
    ip -n "$1" link set "$2" up
  done
  ip -n "$ns_home" route add default via "$router_inner"
  in_router sysctl -qw net.ipv4.ip_forward=1
  [ -z "$(ip -n "$ns_router" route show default; ip -n "$ns_outside" route show default)" ] ||
    { echo "FAIL: a default route out of the router or the outside"; exit 1; }
  # The chains miniupnpd's nftables build writes into, by its default names.
  cat >"$router_dir/router.nft" <<NFT
table inet filter {
  chain forward { type filter hook forward priority 0; policy drop; ct state established,related accept; iifname "r0" oifname "r1" accept; jump miniupnpd; }
  chain miniupnpd { }
  chain prerouting { type nat hook prerouting priority -100; policy accept; jump prerouting_miniupnpd; }
  chain postrouting { type nat hook postrouting priority 100; policy accept; jump postrouting_miniupnpd; oifname "r1" masquerade; }
  chain prerouting_miniupnpd { }
  chain postrouting_miniupnpd { }
}
NFT
  in_router nft -f "$router_dir/router.nft" || { echo "FAIL: the router's nftables"; exit 1; }
  # Started by ip netns exec directly, never through a function: $! is then
  # the process itself, which a function run in the background would hide.
  ip netns exec "$ns_outside" python3 "$here/stun_stand_in.py" "$outside_ip" "$outside_ip2" 600 >"$router_dir/stun.log" 2>&1 &
  router_pids+=($!)
  within 10 grep -q "stun ready" "$router_dir/stun.log" || { echo "FAIL: the STUN stand-in did not start"; exit 1; }
}

# Starts miniupnpd in the router, in the foreground with its log; returns
# once it forwards and answers on HTTP and SSDP.
miniupnpd_start() {
  cat >"$router_dir/miniupnpd.conf" <<CONF
ext_ifname=r1
listening_ip=r0
http_port=$router_http
ipv6_disable=yes
enable_natpmp=no
secure_mode=yes
uuid=$(cat /proc/sys/kernel/random/uuid)
lease_file=$router_dir/upnp.leases
minissdpdsocket=$router_dir/no-minissdpd.sock
ext_perform_stun=yes
ext_stun_host=$outside_ip
upnp_table_name=filter
upnp_nat_table_name=filter
upnp_forward_chain=miniupnpd
upnp_nat_chain=prerouting_miniupnpd
upnp_nat_postrouting_chain=postrouting_miniupnpd
allow 1024-65535 169.254.10.0/24 1024-65535
deny 0-65535 0.0.0.0/0 0-65535
CONF
  : >"$router_dir/miniupnpd.log"
  ip netns exec "$ns_router" miniupnpd -f "$router_dir/miniupnpd.conf" -d -P "$router_dir/miniupnpd.pid" \
    >>"$router_dir/miniupnpd.log" 2>&1 &
  miniupnpd_pid=$!
  router_pids+=("$miniupnpd_pid")
  within 20 miniupnpd_ready || { echo "FAIL: miniupnpd is not ready"; tail -n 20 "$router_dir/miniupnpd.log"; return 1; }
}
miniupnpd_ready() {
  kill -0 "$miniupnpd_pid" 2>/dev/null || return 1
  grep -q "Port forwarding is now enabled" "$router_dir/miniupnpd.log" &&
    [ -n "$(in_router ss -Hltn "sport = :$router_http")" ] && [ -n "$(in_router ss -Hlun "sport = :1900")" ]
}
# TERM, as its init script would: miniupnpd takes its rules away itself.
miniupnpd_stop() {
  [ -n "$miniupnpd_pid" ] || return 0
  kill "$miniupnpd_pid" 2>/dev/null
  within 5 eval '! kill -0 "$miniupnpd_pid" 2>/dev/null' || kill -KILL "$miniupnpd_pid" 2>/dev/null
  wait "$miniupnpd_pid" 2>/dev/null
  miniupnpd_pid=""
}

# The router's port mappings as its nftables rules hold them, one a line.
router_mappings() { in_router nft list chain inet filter prerouting_miniupnpd | grep -o 'dnat .*'; }
mapped_to() { router_mappings | grep -qF "dnat ip to $1:$2"; } # mapped_to IP PORT
no_mapping() { [ -z "$(router_mappings)" ]; }

# A caller outside at the router's outer address: prints what it got.
call_from_outside() { outside timeout 10 python3 "$here/line_peer.py" call "$router_outer" "$1" 3; } # PORT
# A plain listener at home on PORT, so that a mapping left over would be
# found: a refused call then means the router has none.
listen_at_home() { # listen_at_home PORT SECONDS
  ip netns exec "$ns_home" python3 "$here/line_peer.py" listen 0.0.0.0 "$1" "$2" >"$router_dir/home-listener.log" 2>&1 &
  router_pids+=($!)
  within 5 grep -qs listening "$router_dir/home-listener.log"
}

# Everything this run started in the namespaces, then the namespaces; also
# after a failure. Only this shell's children are ever killed.
router_down() {
  local p
  set +e # a process already gone is no reason to leave the namespaces behind
  miniupnpd_stop
  for p in "${router_pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${router_pids[@]}"; do wait "$p" 2>/dev/null; done
  router_pids=()
  for n in "${made_ns[@]}"; do
    for p in $(ip netns pids "$n" 2>/dev/null); do
      [ "$(ps -o ppid= -p "$p" | tr -d ' ')" = $$ ] && kill -KILL "$p" 2>/dev/null
    done
    ip netns del "$n" 2>/dev/null
  done
  made_ns=()
}

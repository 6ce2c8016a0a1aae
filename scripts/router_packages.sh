# Sourced by packages.sh: what the router tests need (a home router in network
# namespaces: miniupnpd's nftables build, nftables, the upnpc client, Python
# for the STUN stand-in) and the library the program asks the router with.
# Their daemons run only inside the tests' namespaces: nothing they install
# may start one on this machine.
zalpograd_packages+=(libminiupnpc-dev miniupnpc miniupnpd miniupnpd-nftables nftables iproute2 procps python3)

# Run before apt-get installs: miniupnpd told not to start at boot, and, for
# the length of the install, a policy-rc.d that refuses every start, unless
# the machine has one of its own already. Prints the file to remove after.
refuse_daemon_starts() { # refuse_daemon_starts [sudo]
  echo "miniupnpd miniupnpd/start_daemon boolean false" | "$@" debconf-set-selections
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\n# Left by zalpograd scripts/packages.sh while it installs.\nexit 101\n' |
      "$@" tee /usr/sbin/policy-rc.d >/dev/null
    "$@" chmod 755 /usr/sbin/policy-rc.d
    echo /usr/sbin/policy-rc.d
  fi
}

# Sourced by run and test: installs the Debian packages the project needs,
# and nothing when they are all present already.
zalpograd_packages=(
  g++ make cmake
  qt6-base-dev libgl-dev libxcb1-dev libxcb-xkb-dev qt6-svg-dev qt6-wayland
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick openbox x11-utils
  fonts-liberation2 fonts-dejavu-core
  desktop-file-utils appstream dpkg-dev file lintian
  dbus at-spi2-core
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng locales python3-speechd python3-pyatspi bsdutils util-linux
  libavahi-client-dev avahi-daemon avahi-utils iproute2
)

ensure_packages() {
  local missing=() pkg
  for pkg in "${zalpograd_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  # avahi-daemon comes as a service, and no daemon may run in this machine's
  # own network namespace: the tests start theirs inside namespaces of their
  # own. A package's scripts start services through invoke-rc.d or
  # deb-systemd-invoke, which ask policy-rc.d first; 101 refuses.
  local policy=/usr/sbin/policy-rc.d made_policy=""
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\n# Left by zalpograd scripts/packages.sh while it installs.\nexit 101\n' |
      "${sudo[@]}" tee "$policy" >/dev/null
    "${sudo[@]}" chmod 755 "$policy"
    made_policy=1
  fi
  local status=0
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" || status=$?
  [ -z "$made_policy" ] || "${sudo[@]}" rm -f "$policy"
  return "$status"
}

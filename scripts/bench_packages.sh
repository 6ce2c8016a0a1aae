# Sourced by bench/desktop.sh: what the desktop bench needs beyond the
# project's own list, so that ./scripts/test never installs the peer program.
source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"
zalpograd_packages+=(
  knavalbattle dbus            # the peer measured against, and the session bus it wants
  libx11-dev libxdamage-dev libxfixes-dev   # bench/damage_watch
  procps                       # pgrep, to find the peer under dbus-run-session
)

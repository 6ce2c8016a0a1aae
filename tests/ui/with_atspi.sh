#!/usr/bin/env bash
# with_atspi.sh PROGRAM [ARGS...]
# Runs a widget test where Qt's accessibility is live, as under a screen
# reader: on a private Xvfb with the X11 platform, in a D-Bus session of its
# own with the AT-SPI bus started, and Qt told to stay active without a
# screen reader listening. Qt's update handler then sees every event.
set -uo pipefail

source "$(dirname "$0")/../private_xvfb.sh"
work=$(mktemp -d)
trap '[ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
start_private_xvfb "$work/xvfb.log" || { echo "FAIL: Xvfb did not start"; exit 1; }

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# The bus services get no display: they would outlive the X server by a moment.
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

# Asking the session bus for the accessibility bus starts its launcher; Qt
# finds it registered when the program starts. The daemons' chatter (one
# may not raise its file limit in a container) is left out of the output.
dbus-run-session --dbus-daemon="$(command -v dbus-daemon)" -- bash -c '
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null ||
    { echo "FAIL: the AT-SPI bus did not start"; exit 1; }
  DISPLAY=$0 "$@"
' "$xvfb_display" "$@" 2> >(grep -v -e "Failed to set fd limit" -e "Activating service" -e "Successfully activated" -e "SpiRegistry daemon" >&2)

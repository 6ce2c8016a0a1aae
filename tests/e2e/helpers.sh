# Sourced by the real-window tests: pass and fail counting, and a private
# Xvfb display. Expects $shots (a folder for logs and grabs) to be set.

source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../private_xvfb.sh"

game=""
wm=""
busy=()
# Whatever a run started goes when the run ends, however it ends.
stop_all() {
  stop_busy
  [ -n "$game" ] && kill "$game" 2>/dev/null
  # A window manager held still with SIGSTOP ends only once let go again.
  [ -n "$wm" ] && { kill -CONT "$wm"; kill "$wm"; } 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}

# Two loops that keep both cores busy, as other programs on a loaded machine
# would; each ends by itself after five minutes at most.
start_busy() {
  for _ in 1 2; do
    timeout 300 sh -c 'while :; do :; done' &
    busy+=($!)
  done
}
stop_busy() {
  local pid
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; done
  busy=()
}

# Sets DISPLAY and xvfb (the server's process id); exits when it does not start.
start_xvfb() {
  trap stop_all EXIT
  start_private_xvfb "$shots/xvfb.log" || { echo "FAIL: Xvfb did not start"; exit 1; }
  xvfb=$xvfb_pid
  export DISPLAY=$xvfb_display
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  # As a desktop session would give it; Qt warns on the console without one.
  export XDG_RUNTIME_DIR="$shots/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

# Starts $program, with any NAME=value words as its extra environment, its
# console going to $shots/game.out; sets game and window (the main window's
# X id) once the window is mapped, and exits when it does not appear.
start_game() {
  env "$@" "$program" >"$shots/game.out" 2>&1 &
  game=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Залпоград$' | head -n 1)
  [ -n "$window" ] || { echo "FAIL: the window did not appear"; exit 1; }
}

# The end of a run: the program ($game) has been told to quit; it must end
# with exit code 0 within five seconds, having written nothing to the console
# ($shots/game.out). Prints the tally; fails when any check did.
finish() {
  wait_for_exit "$game"
  local code=$exit_code
  [ "$code" = timeout ] || game=""
  check "Yes ends the program with exit code 0 (got $code)" test "$code" = 0
  check "the program wrote nothing to the console" test ! -s "$shots/game.out"
  tally
}

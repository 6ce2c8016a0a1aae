# Sourced by the tests that need an X server of their own. Starts Xvfb on a
# display number that Xvfb picks itself (-displayfd), so that parallel runs
# and a developer's own X never clash, and sets xvfb_pid and
# xvfb_display (":N"). The caller stops it: kill "$xvfb_pid".
start_private_xvfb() { # start_private_xvfb LOG_FILE
  local fd number
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset >"$1" 2>&1 &
  xvfb_pid=$!
  read -r -t 10 number <&"$fd" || { exec {fd}>&-; return 1; }
  exec {fd}>&-
  xvfb_display=":$number"
}

# Waits up to five seconds for the program PID, a child of the caller, to
# end, and sets exit_code to its exit code, or to "timeout" if it still runs.
# Not in a subshell: only the parent shell can collect the code.
wait_for_exit() { # wait_for_exit PID
  exit_code=timeout
  for _ in $(seq 50); do
    if ! kill -0 "$1" 2>/dev/null; then
      wait "$1"
      exit_code=$?
      return
    fi
    sleep 0.1
  done
}

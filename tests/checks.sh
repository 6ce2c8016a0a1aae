# Sourced by the shell tests: named checks that print "ok:" or "FAIL:" as they
# go, and a tally at the end that fails when any check did.

failures=0
passes=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; passes=$((passes + 1)); }
check() { # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}
tally() {
  echo "$passes passed, $failures failed"
  [ "$failures" = 0 ]
}

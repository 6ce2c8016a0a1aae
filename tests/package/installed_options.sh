#!/usr/bin/env bash
# installed_options.sh PROGRAM VERSION WORKDIR
# The installed program's command line, with no display at all: --help and
# --version print and end with 0, and an unknown option or a bad port or
# address says what is wrong on standard error and ends with a non-zero code,
# all before any window could open.
set -uo pipefail

program=$1
version=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/../checks.sh"

# Runs the program with ARGS and no display; sets code, out and err.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "$program" "$@" \
    >"$work/out" 2>"$work/err"
  code=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

run --help
check "--help ends with 0 (got $code)" test "$code" = 0
check "--help names the program" grep -q '^Usage: zalpograd ' <<<"$out"
for option in --host --join --version; do
  check "--help tells of $option" grep -qF -- "$option" <<<"$out"
done
check "--help writes nothing to standard error" test -z "$err"

run --version
check "--version ends with 0 (got $code)" test "$code" = 0
check "--version prints 'zalpograd $version'" test "$out" = "zalpograd $version"

# Mistakes: the argument, and a word of what standard error must say.
while IFS='|' read -r args says; do
  read -r -a words <<<"$args"
  run "${words[@]}"
  check "'$args' ends with a non-zero code that is no crash (got $code)" test "$code" -gt 0 -a "$code" -lt 128
  check "'$args' says: $says" grep -qF -- "$says" <<<"$err"
  check "'$args' points to --help" grep -qF -- "--help" <<<"$err"
  check "'$args' prints nothing on standard output" test -z "$out"
done <<'CASES'
--bogus|Unknown option 'bogus'
--host 70000|'70000' is not a port
--host 0|'0' is not a port
--join host:99999|'host:99999' is not an address
--join [::1|'[::1' is not an address
--host --join|cannot be used together
stray|Unexpected argument 'stray'
CASES

tally

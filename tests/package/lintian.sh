#!/usr/bin/env bash
# lintian.sh DEB_DIR
# Runs lintian on the package that deb_package.sh left in DEB_DIR, with every
# tag shown, the informational and pedantic ones too, and fails on any that
# the package does not override with a reason (packaging/lintian-overrides).
# The overridden ones are listed with their reasons.
set -uo pipefail

deb=$(find "$1" -maxdepth 1 -name 'zalpograd_*.deb' | head -n 1)
[ -n "$deb" ] || { echo "FAIL: no package in $1"; exit 1; }
echo "lintian $(lintian --version | awk '{ print $2 }') on $(basename "$deb")"
# Judged by the tags it prints: with --show-overrides, lintian's exit code
# counts the overridden ones as well.
report=$(lintian --display-info --pedantic --show-overrides "$deb" 2>&1)
status=$?
echo "$report"
if [ "$status" -ne 0 ] && [ "$status" -ne 2 ]; then
  echo "FAIL: lintian itself failed (exit $status)"
  exit 1
fi
if grep -qE '^[EWIPX]: ' <<<"$report"; then
  echo "FAIL: lintian reports tags that are not overridden"
  exit 1
fi
echo "ok: lintian finds nothing that is not overridden"

#!/usr/bin/env bash
# deb_package.sh BUILD_DIR APP_ID VERSION WORKDIR
# Makes the Debian package of BUILD_DIR with cpack in a scratch folder, checks
# its control fields, unpacks it with dpkg-deb and hands the unpacked /usr to
# installed_tree.sh, which checks the files and starts the program from
# /usr/games. The package stays in WORKDIR/cpack for lintian.sh.
set -euo pipefail

build=$1
app_id=$2
version=$3
work=$4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(find "$work/cpack" -maxdepth 1 -name "zalpograd_${version}_*.deb" | head -n 1)
[ -n "$deb" ] || { cat "$work/cpack.log"; echo "FAIL: no zalpograd_${version}_*.deb"; exit 1; }
echo "ok: built $(basename "$deb")"

failures=0
field() { dpkg-deb -f "$deb" "$1"; }
expect() { # expect DESCRIPTION TEST...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
expect "Package is zalpograd" test "$(field Package)" = zalpograd
expect "Version is $version" test "$(field Version)" = "$version"
expect "Section is games" test "$(field Section)" = games
expect "a Maintainer is named" test -n "$(field Maintainer)"
expect "a Description with a long part" test "$(field Description | wc -l)" -gt 2
# From dpkg-shlibdeps, not a hand-written list: the libraries the program links.
depends=$(field Depends)
echo "Depends: $depends"
names=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libavahi-client3; do
  expect "Depends on $lib" grep -qxF "$lib" <<<"$names"
done
expect "Suggests the Avahi daemon, which finds games on the local network" test "$(field Suggests)" = avahi-daemon

dpkg-deb -x "$deb" "$work/root"
expect "the package holds nothing outside /usr" test "$(ls "$work/root")" = usr
expect "the program is in /usr/games, as a game's is" test -x "$work/root/usr/games/zalpograd"
expect "nothing is in /usr/bin" test ! -e "$work/root/usr/bin"
"$here/installed_tree.sh" "$work/root/usr" "$app_id" "$version" "$work/run" games || failures=$((failures + 1))
[ "$failures" = 0 ]

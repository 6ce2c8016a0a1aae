#!/usr/bin/env bash
# installed_tree.sh PREFIX APP_ID VERSION WORKDIR [PROGRAM_DIR]
# Checks an installed tree (PREFIX holds PROGRAM_DIR, bin by default or games
# in the Debian package, and share/) file by file, then starts the program the
# way a desktop does: the command of the desktop entry's Exec line, found on a
# PATH that leads with PREFIX/PROGRAM_DIR, on a private Xvfb. The entry's two
# network actions must run the same program with --host and --join. The window must
# appear under its title and close on Esc, with exit code 0 and nothing
# written to the console.
set -uo pipefail

prefix=$1
app_id=$2
version=$3
work=$4
program_dir=$prefix/${5:-bin}
rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/../checks.sh"

desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
check "the program is executable" test -x "$program_dir/zalpograd"
check "the desktop entry is in place" test -f "$desktop"
check "the AppStream metadata is in place" test -f "$metainfo"
check "the licence note is in place" grep -q '^License: GPL-3.0-or-later' "$prefix/share/doc/zalpograd/copyright"
check "the changelog's newest entry is version $version" \
  grep -q "^zalpograd ($version) " <(gzip -dc "$prefix/share/doc/zalpograd/changelog.gz" 2>/dev/null | head -n 1)
check "the protocol is described" grep -q '^# The Залпоград network protocol' "$prefix/share/doc/zalpograd/protocol.md"
manual=$(gzip -dc "$prefix/share/man/man6/zalpograd.6.gz" 2>/dev/null)
check "the manual page is of version $version" grep -q "^\.TH ZALPOGRAD 6 .*zalpograd $version" <<<"$manual"
for option in host join help version; do
  check "the manual page documents --$option" grep -qF -- "\\-\\-$option" <<<"$manual"
done
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
  check "the ${size}px icon is a ${size} x ${size} PNG" \
    grep -q "PNG image data, $size x $size" <(file -b "$png" 2>/dev/null)
done
check "the scalable icon is an SVG" grep -q '<svg ' "$prefix/share/icons/hicolor/scalable/apps/$icon.svg"
check "the metadata's launchable is the desktop entry" \
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo"
check "the metadata's newest release is version $version" \
  test "$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1)" = "<release version=\"$version\""
check "the metadata's binary is the program" grep -q '<binary>zalpograd</binary>' "$metainfo"

# The Exec line's command, without the field codes a launcher would expand.
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n 1)
read -r -a command <<<"${exec_line//%[fFuUik]/}"
check "Exec names a program of the tree (${command[0]:-nothing})" test -x "$program_dir/${command[0]:-none}"
# The two network actions of the entry, each the program with its option.
check "the entry offers its two actions" grep -qx 'Actions=host;join;' "$desktop"
for action in "host|Создать игру по сети|--host" "join|Присоединиться к игре по сети|--join"; do
  IFS='|' read -r id name option <<<"$action"
  section=$(sed -n "/^\[Desktop Action $id\]/,/^\[/p" "$desktop")
  check "the action $id is named \"$name\"" grep -qxF "Name=$name" <<<"$section"
  check "the action $id runs the program with $option" grep -qxF "Exec=${command[0]:-zalpograd} $option" <<<"$section"
done

source "$(dirname "$0")/../private_xvfb.sh"
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
start_private_xvfb "$work/xvfb.log" || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=$xvfb_display
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# Starts the entry's command with ARGS, its console going to OUT; sets game
# and window (empty when none appeared).
start_from_entry() { # start_from_entry OUT [ARGS...]
  local out=$1
  shift
  (cd "$work" && PATH="$program_dir:$PATH" exec "${command[@]}" "$@") >"$out" 2>&1 &
  game=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game" --all --name '^Залпоград$' | head -n 1)
}

# Esc on the window, where no match is under way, ends the program at once;
# checks that it ends with code 0.
quit_with_esc() { # quit_with_esc WHAT
  if [ -n "$window" ]; then
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key --window "$window" Escape
  fi
  wait_for_exit "$game"
  local code=$exit_code
  [ "$code" = timeout ] || game=""
  check "Esc ends $1 with exit code 0 (got $code)" test "$code" = 0
}

start_from_entry "$work/game.out"
check "the window appears" test -n "$window"
quit_with_esc "the program"
check "the program wrote nothing to the console" test ! -s "$work/game.out"

# The network module, in the program's private folder, is loaded by the
# installed program when it hosts: it listens on a random high port, or
# finds that port taken, and says which in the log a test asks for.
module=$(find "$prefix/lib" -name zalpograd-network.so 2>/dev/null | head -n 1)
check "the network module is installed under lib/games/zalpograd" \
  test "${module#"$prefix"/}" = lib/games/zalpograd/zalpograd-network.so
check "the network module is no program of its own" test -n "$module" -a ! -x "$module"
port=$((32768 + RANDOM % 20000))
QT_LOGGING_RULES="zalpograd.network.debug=true" start_from_entry "$work/host.out" --host "$port" --no-upnp
loaded=no
for _ in $(seq 50); do
  grep -qE "listening on port $port|cannot listen on port $port" "$work/host.out" && { loaded=yes; break; }
  sleep 0.1
done
check "the installed program loads its network module to host" test "$loaded" = yes
quit_with_esc "a host that nobody joined"

tally

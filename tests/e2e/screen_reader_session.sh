# Sourced by the screen-reader test: a private session as a blind player has
# it, on a private Xvfb: a D-Bus session with the AT-SPI bus, speech-dispatcher
# speaking through espeak-ng into libao's null driver (no sound device is
# needed), and Debian's Orca in Russian writing every utterance to its debug
# file; and the helpers to type keys and read what Orca said after each.
# Every process it starts is stopped by stop_session, however the run ends.
# Expects $shots (the run's folder) to be set.

session_pids=()

# Arithmetic and sorting in the C locale: under ru_RU awk prints 0,1 and
# reads "01.5" as 1.
awk() { LC_ALL=C command awk "$@"; }
sort() { LC_ALL=C command sort "$@"; }

# ru_RU.UTF-8 made once into the build's own folder (no system change): the
# machine may have no Russian locale, and Orca speaks the locale's language.
make_russian_locale() { # make_russian_locale DIR
  [ -f "$1/ru_RU.UTF-8/LC_CTYPE" ] && return 0
  mkdir -p "$1"
  localedef -i ru_RU -f UTF-8 "$1/ru_RU.UTF-8" >/dev/null 2>&1
}

# A private home, runtime folder and Russian locale for everything below.
private_environment() { # private_environment LOCALE_DIR
  mkdir -p "$shots"/{home,rt,log} "$shots/home/.config" "$shots/home/.local/share" "$shots/home/.cache"
  chmod 700 "$shots/rt"
  export HOME=$shots/home XDG_RUNTIME_DIR=$shots/rt XDG_CONFIG_HOME=$shots/home/.config
  export XDG_DATA_HOME=$shots/home/.local/share XDG_CACHE_HOME=$shots/home/.cache
  export LOCPATH=$1 LANG=ru_RU.UTF-8 LANGUAGE=ru
  unset LC_ALL LC_MESSAGES
  # No dconf daemon here: Orca and the bus launcher keep their settings in memory.
  export GSETTINGS_BACKEND=memory
  unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY DISPLAY SESSION_MANAGER QT_QPA_PLATFORM
}

start_session_xvfb() {
  start_private_xvfb "$shots/log/xvfb.log" || { echo "FAIL: Xvfb did not start"; return 1; }
  session_pids+=("$xvfb_pid")
  export DISPLAY=$xvfb_display
}

# A session bus of our own; asking it for the accessibility bus starts the
# AT-SPI launcher, its bus and the registry. DISPLAY unset, not empty: with an
# empty one the registry exits at once and every AT-SPI call ends in NoReply.
start_session_bus() {
  local out
  out=$(env -u DISPLAY dbus-daemon --session --fork --print-address=1 --print-pid=1 \
    --address="unix:path=$XDG_RUNTIME_DIR/bus") || { echo "FAIL: no D-Bus session"; return 1; }
  export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$out")
  session_pids+=("$(sed -n 2p <<<"$out")")
  env -u DISPLAY dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >"$shots/log/a11y-bus.txt" 2>&1 || { echo "FAIL: the AT-SPI bus did not start"; return 1; }
}

# speech-dispatcher configured in the private home: espeak-ng in Russian,
# into libao, whose "null" driver takes the sound and drops it.
start_speech() {
  local conf=$XDG_CONFIG_HOME/speech-dispatcher
  mkdir -p "$conf/modules" "$shots/log/speechd" "$XDG_RUNTIME_DIR/speech-dispatcher"
  cat >"$conf/speechd.conf" <<EOF
LogLevel 2
LogDir "$shots/log/speechd"
AudioOutputMethod "libao"
DefaultModule espeak-ng
DefaultLanguage "ru"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
EOF
  cp /etc/speech-dispatcher/modules/espeak-ng.conf "$conf/modules/"
  echo "default_driver=null" >"$HOME/.libao"
  speech-dispatcher -s -t 0 -C "$conf" -L "$shots/log/speechd" -c unix_socket \
    -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" >"$shots/log/speechd.out" 2>&1 &
  session_pids+=("$!")
  for _ in $(seq 50); do
    [ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ] && return 0
    sleep 0.1
  done
  echo "FAIL: speech-dispatcher did not start (see $shots/log/speechd.out)"
  return 1
}

# Orca with settings of its own (their presence skips its first-run
# questions): speech on, key echo, braille and sounds off. Its debug file is
# opened block-buffered, so lines would come seconds late: Orca writes it to
# a pseudo-terminal under script(1), which Python buffers by line and script
# copies out at once. Fails within 20 s when Orca does not come up.
start_orca() {
  local prefs=$shots/orca-prefs
  mkdir -p "$prefs"
  cat >"$prefs/user-settings.conf" <<'EOF'
{
  "general": {"enableKeyEcho": false, "enableSound": false, "enableBraille": false,
              "enableBrailleMonitor": false, "enableSpeech": true},
  "pronunciations": {}, "keybindings": {},
  "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {}, "keybindings": {}}}
}
EOF
  debug=$shots/orca-debug.txt
  : >"$debug"
  # Orca will not start while any other Orca of the same user runs anywhere
  # on the machine (it asks pgrep), and --replace would kill that one: in a
  # process namespace of its own, where that is allowed, it sees no other.
  local alone=""
  unshare --pid --fork --mount-proc true 2>/dev/null && alone="unshare --pid --fork --mount-proc"
  script -qfec "$alone orca -u '$prefs' --debug-file /dev/tty" "$debug" </dev/null >"$shots/log/orca.out" 2>&1 &
  session_pids+=("$!")
  for _ in $(seq 200); do
    grep -aq "ORCA: Starting ATSPI registry" "$debug" && { sleep 1; return 0; }
    sleep 0.1
  done
  echo "FAIL: Orca did not start within 20 s (see $shots/log/orca.out)"
  return 1
}

# Every process below a pid, deepest first.
descendants() {
  local child
  for child in $(pgrep -P "$1"); do
    descendants "$child"
    echo "$child"
  done
}

# D-Bus activation hands the AT-SPI launcher, its bus and the registry to
# init: they are found by this run's private runtime folder in their
# environment.
activated_pids() {
  local p
  for p in /proc/[0-9]*; do
    p=${p#/proc/}
    [ "$p" = "$$" ] && continue
    { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" && echo "$p"
  done
}

stop_session() {
  local i pid all=()
  for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
    all+=($(descendants "${session_pids[i]}") "${session_pids[i]}")
  done
  [ -n "${XDG_RUNTIME_DIR:-}" ] && all+=($(activated_pids))
  for pid in "${all[@]}"; do kill "$pid" 2>/dev/null; done
  for _ in $(seq 30); do
    local left=0
    for pid in "${all[@]}"; do kill -0 "$pid" 2>/dev/null && left=1; done
    [ "$left" = 0 ] && break
    sleep 0.1
  done
  for pid in "${all[@]}"; do kill -9 "$pid" 2>/dev/null; done
  wait 2>/dev/null
  session_pids=()
}

# Waits until the debug file has not grown for QUIET seconds (0.6 unless
# given), at most 15 s: Orca has said all it will.
settle() {
  local quiet=${1:-0.6} last=-1 size still=0
  for _ in $(seq 150); do
    size=$(stat -c %s "$debug")
    if [ "$size" = "$last" ]; then
      still=$((still + 1))
      [ "$still" -ge "$(awk -v q="$quiet" 'BEGIN { print int(q * 10 + 0.5) }')" ] && return 0
    else
      still=0
      last=$size
    fi
    sleep 0.1
  done
}

# What Orca said, one utterance a line, as "HH:MM:SS.ffffff text". A line of
# its debug file: "TIME - SPEECH OUTPUT: 'TEXT'[ voice=NAME]{ACSS}".
utterances() {
  grep -a "SPEECH OUTPUT: " "$debug" | tr -d '\r' |
    sed -E "s/^([0-9:.]+) - SPEECH OUTPUT: '(.*)'( voice=[a-z-]+)? ?\{[^']*('[^']*'[^']*)*\}$/\1 \2/"
}

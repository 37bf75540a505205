# Sourced by the scripts that work the programs through a real X display:
# start_x_display starts Xvfb on a free display number (1366x768, a counter's
# screen) with the window manager openbox, so that focus, activation and
# window placement come about as on a desktop, and a runtime folder of its
# own; it sets X_DISPLAY and X_RUNTIME_DIR. stop_x_display stops what it
# started. Each waits on the server's and the window manager's own word that
# they are up, with a bound for one that never comes.

x_display_state=""

start_x_display() {
  x_display_state="$(mktemp -d)"
  chmod 700 "$x_display_state"
  mkdir -m 700 "$x_display_state/runtime"
  mkfifo "$x_display_state/display" "$x_display_state/wm"
  # Xvfb writes the display number it took once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$x_display_state/display" \
    >"$x_display_state/xvfb.log" 2>&1 &
  echo $! >"$x_display_state/xvfb.pid"
  local number=""
  if ! read -r -t 60 number <"$x_display_state/display" || [ -z "$number" ]; then
    echo "Xvfb did not start:" >&2; cat "$x_display_state/xvfb.log" >&2; return 1
  fi
  X_DISPLAY=":$number"
  # Openbox runs its start-up command once it manages the screen.
  DISPLAY="$X_DISPLAY" openbox --startup "sh -c 'echo up >\"$x_display_state/wm\"'" \
    >"$x_display_state/openbox.log" 2>&1 &
  echo $! >"$x_display_state/openbox.pid"
  local up=""
  if ! read -r -t 60 up <"$x_display_state/wm" || [ "$up" != up ]; then
    echo "openbox did not start:" >&2; cat "$x_display_state/openbox.log" >&2; return 1
  fi
  X_RUNTIME_DIR="$x_display_state/runtime"
  export X_DISPLAY X_RUNTIME_DIR
}

stop_x_display() {
  [ -n "$x_display_state" ] || return 0
  local name pid
  for name in openbox xvfb; do
    [ -f "$x_display_state/$name.pid" ] || continue
    pid="$(cat "$x_display_state/$name.pid")"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$x_display_state"
  x_display_state=""
}

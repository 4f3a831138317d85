# Helpers for the end-to-end runs: a private Xvfb, the program under it,
# xdotool driving, screenshots as artefacts. Everything started here is
# stopped by process id on exit.
set -euo pipefail

E2E_SKIP=77
xvfb_pid=""
prog_pid=""

e2e_cleanup() {
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$prog_pid" ] && wait "$prog_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
}
trap e2e_cleanup EXIT

# A display number nobody uses: no lock file, no socket.
free_display() {
  local n
  for n in $(seq 90 250); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      echo "$n"
      return 0
    fi
  done
  return 1
}

start_xvfb() {
  for tool in Xvfb xdotool import xdpyinfo; do
    if ! command -v "$tool" >/dev/null; then
      echo "e2e: $tool is not installed; skipped"
      exit $E2E_SKIP
    fi
  done
  local n
  n=$(free_display) || { echo "e2e: no free display; skipped"; exit $E2E_SKIP; }
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$ART/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  for _ in $(seq 1 100); do
    if xdpyinfo >/dev/null 2>&1; then
      return 0
    fi
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
      break
    fi
    sleep 0.1
  done
  echo "e2e: Xvfb could not start on :$n; skipped"
  cat "$ART/xvfb.log" || true
  exit $E2E_SKIP
}

start_program() {
  QT_QPA_PLATFORM=xcb LD_LIBRARY_PATH="$LIB_DIR" "$BIN_DIR/cvs7316" "$@" >"$ART/program.log" 2>&1 &
  prog_pid=$!
}

# Waits for a top-level window by exact title; prints its id.
wait_window() {
  local title=$1 id=""
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    if [ -n "$prog_pid" ] && ! kill -0 "$prog_pid" 2>/dev/null; then
      break
    fi
    sleep 0.1
  done
  echo "e2e: window '$title' did not appear" >&2
  return 1
}

# Window geometry as "X Y W H".
window_geometry() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}END{print x, y, w, h}'
}

shot() {
  import -window root "$ART/$1.png"
}

# Clicks at a point relative to a window's top-left corner.
click_at() {
  local id=$1 dx=$2 dy=$3 x y w h
  read -r x y w h < <(window_geometry "$id")
  xdotool mousemove --sync $((x + dx)) $((y + dy)) click 1
}

# Opens the System menu and picks an item by its mnemonic.
system_menu() {
  local id=$1 key=$2
  click_at "$id" 20 10
  sleep 0.3
  xdotool key "$key"
  sleep 0.3
}

# Closes the message box with the application's caption; prints its text
# nowhere (xdotool cannot read it) but keeps a screenshot.
close_message_box() {
  local name=$1 box x y w h
  box=$(wait_window "CV R7316 SFP")
  read -r x y w h < <(window_geometry "$box")
  xdotool mousemove --sync $((x + w / 2)) $((y + h / 2))
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  shot "$name"
  xdotool key Return
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name "^CV R7316 SFP\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "e2e: message box did not close" >&2
  return 1
}

wait_exit() {
  local status=0
  for _ in $(seq 1 100); do
    kill -0 "$prog_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$prog_pid" 2>/dev/null; then
    echo "e2e: program did not exit" >&2
    return 1
  fi
  wait "$prog_pid" || status=$?
  prog_pid=""
  return $status
}

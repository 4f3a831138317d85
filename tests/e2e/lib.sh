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

start_xvfb() {
  for tool in Xvfb xdotool import xdpyinfo; do
    if ! command -v "$tool" >/dev/null; then
      echo "e2e: $tool is not installed; skipped"
      exit $E2E_SKIP
    fi
  done
  # Xvfb picks a free display itself and writes its number to fd 3, so
  # several runs on one machine never race for the same display. With
  # -noreset it stays up between programs: a server resetting after its
  # last client left refuses the next one, and a loaded machine resets slowly.
  local n="" fifo="$ART/xvfb.displayfd"
  rm -f "$fifo"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" >"$ART/xvfb.log" 2>&1 &
  xvfb_pid=$!
  read -r -t 10 n <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$n" ]; then
    echo "e2e: Xvfb gave no display number; skipped"
    cat "$ART/xvfb.log" || true
    exit $E2E_SKIP
  fi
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

# Waits until the X display answers from inside network namespace $1, where
# a program is to run: there it reaches the server by its socket file, not
# by the abstract socket the check in start_xvfb used. Fails after 10 s,
# showing the socket folder.
wait_display_in_netns() {
  for _ in $(seq 1 100); do
    ip netns exec "$1" xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "e2e: display $DISPLAY cannot be reached from namespace $1" >&2
  ls -la /tmp/.X11-unix >&2 || true
  return 1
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

# A screenshot of one window's area only (popups over it included).
shot_window() {
  local id=$1 name=$2 x y w h
  read -r x y w h < <(window_geometry "$id")
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$ART/$name.png"
}

# Clicks at a point relative to a window's top-left corner. No --sync:
# it waits for pointer motion and stalls when the pointer is already there.
click_at() {
  local id=$1 dx=$2 dy=$3 x y w h
  read -r x y w h < <(window_geometry "$id")
  xdotool mousemove $((x + dx)) $((y + dy)) sleep 0.05 click 1
}

# Opens the System menu and picks an item by its mnemonic; a mnemonic two
# items share only moves between them, so such an item takes its keys
# (for example "r Return").
system_menu() {
  local id=$1
  shift
  click_at "$id" 20 10
  sleep 0.3
  xdotool key "$@"
  sleep 0.3
}

# Gives a window the keyboard focus (there is no window manager to do it).
focus_window() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  sleep 0.3
}

# Opens a menu of the window's menu bar by its Alt key and picks an item by
# its mnemonic, from the keyboard alone.
menu_key() {
  local id=$1 alt=$2 key=$3
  focus_window "$id"
  xdotool key "$alt"
  sleep 0.3
  xdotool key "$key"
  sleep 0.6
}

# Waits until no visible window has this exact title.
wait_gone() {
  local title=$1
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "e2e: window '$title' did not close" >&2
  return 1
}

# Closes the message box with the application's caption; prints its text
# nowhere (xdotool cannot read it) but keeps a screenshot.
close_message_box() {
  local name=$1 box x y w h
  box=$(wait_window "CV R7316 SFP")
  read -r x y w h < <(window_geometry "$box")
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  shot "$name"
  xdotool key Return
  wait_gone "CV R7316 SFP"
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

# A modal choose-one dialog: move the selection down once and press OK.
choose_second_entry() {
  local title=$1 name=$2 dlg x y w h
  dlg=$(wait_window "$title")
  read -r x y w h < <(window_geometry "$dlg")
  xdotool mousemove $((x + w / 2)) $((y + 8))
  xdotool windowfocus --sync "$dlg" 2>/dev/null || true
  sleep 0.3
  xdotool key Down
  sleep 0.2
  shot "$name"
  xdotool key Return
}

# Panel geometry in pixels (dialog units x 6/4 and x 13/8): the relay
# buttons of positions 0-3 run down the left column, 4-7 down the right;
# the NO contact sits near the lower right of each button.
PANEL_HEIGHT=281
relay_button_origin() {
  local pos=$1 col row
  col=$((pos / 4)); row=$((pos % 4))
  local xdlu=$((11 + 80 * col)) ydlu=$((52 + 26 * row))
  echo $((xdlu * 6 / 4)) $((ydlu * 13 / 8))
}
SCROLL_RIGHT_X=$(( (11 + 155) * 6 / 4 - 6 ))
SCROLL_Y=$(( 158 * 13 / 8 + 6 ))

# Clicks at a point of the panel (client coordinates below the menu bar).
click_panel() {
  local id=$1 px=$2 py=$3 x y w h menu
  read -r x y w h < <(window_geometry "$id")
  menu=$((h - PANEL_HEIGHT))
  xdotool mousemove $((x + px)) $((y + menu + py)) sleep 0.05 click 1
}

# Clicks a contact of the relay at a position: the NC and NO contacts sit
# one above the other at the button's right.
click_relay_contact() {
  local id=$1 pos=$2 dy=$3 bx by
  read -r bx by < <(relay_button_origin "$pos")
  click_panel "$id" $((bx + NO_CONTACT_DX)) $((by + dy))
  sleep 0.3
}
click_relay_no() { click_relay_contact "$1" "$2" "$NO_CONTACT_DY"; }
click_relay_nc() { click_relay_contact "$1" "$2" "$NC_CONTACT_DY"; }

# The colour "r,g,b" of a screenshot's pixel at a point of a relay button
# (button coordinates), for the window as it is now.
relay_pixel() {
  local name=$1 id=$2 pos=$3 px=$4 py=$5 bx by x y w h menu
  read -r bx by < <(relay_button_origin "$pos")
  read -r x y w h < <(window_geometry "$id")
  menu=$((h - PANEL_HEIGHT))
  local sx=$((x + bx + px)) sy=$((y + menu + by + py))
  convert "$ART/$name.png" -format \
    "%[fx:int(255*p{$sx,$sy}.r+0.5)],%[fx:int(255*p{$sx,$sy}.g+0.5)],%[fx:int(255*p{$sx,$sy}.b+0.5)]" info:
}

# The colour "r,g,b" of a screenshot's pixel at a point of the panel
# (client coordinates below the menu bar).
panel_pixel() {
  local name=$1 id=$2 px=$3 py=$4 x y w h menu
  read -r x y w h < <(window_geometry "$id")
  menu=$((h - PANEL_HEIGHT))
  local sx=$((x + px)) sy=$((y + menu + py))
  convert "$ART/$name.png" -format \
    "%[fx:int(255*p{$sx,$sy}.r+0.5)],%[fx:int(255*p{$sx,$sy}.g+0.5)],%[fx:int(255*p{$sx,$sy}.b+0.5)]" info:
}
# The centre of the lamp beside "Active" (template 143, 35, 16 x 12 dlu).
LAMP_X=$(( (143 + 8) * 6 / 4 ))
LAMP_Y=$(( (35 + 6) * 13 / 8 ))

# The NO contact's centre within a 112 x 39 button with the default labels;
# the NC contact's is straight above it.
NO_CONTACT_DX=84
NO_CONTACT_DY=26
NC_CONTACT_DY=11

# The relays a card holds closed in a state dump (VISA_SIM_STATE), as
# "103,106" (nothing: none); a card of a switchbox is chosen by its number.
closed_relays() {
  local state=$1 resource=$2 card=${3:-}
  python3 - "$state" "$resource" "$card" <<'PY'
import re, sys
path, resource, card = sys.argv[1:]
text = open(path).read()
entry = re.compile(r"- resource: (\S+)\n\s+card_number: (\d+)\n\s+closed: \[([^\]]*)\]")
for name, number, closed in entry.findall(text):
    if name == resource and card in ("", number):
        print(closed.replace(" ", ""))
        sys.exit(0)
sys.exit(f"{path}: no card {resource} {card} in the state dump:\n{text}")
PY
}


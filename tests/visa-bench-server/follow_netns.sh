#!/usr/bin/env bash
# A panel following the card while another client switches it: the bench
# server holds the one simulated card (a switchbox's R7316, card 1), the
# panel reaches it over VXI-11 with Follow the Card on (1 s), and a second
# process, pyvisa on our VISA library, closes and opens relays through the
# same server. The panel must draw them within two intervals (pixels),
# frame them as switched outside the panel, and the switching history (its
# Copy) must list them. Run through scripts/lan-netns: loopback and rpcbind
# are this test's own.
# Usage: follow_netns.sh <bin dir> <lib dir> <artefact dir>
set -euo pipefail
BIN_DIR=$1
LIB_DIR=$2
ART=$3/follow
HERE=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$ART"
rm -f "$ART"/follow-*.png "$ART"/follow-*.txt
source "$HERE/../e2e/lib.sh"
source "$HERE/../support/ready_line.sh"
RESOURCE="TCPIP0::127.0.0.1::gpib0,9::INSTR"
INTERVAL_MS=1000
server_pid=""

follow_cleanup() {
  e2e_cleanup
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && wait "$server_pid" 2>/dev/null || true
}
trap follow_cleanup EXIT

for tool in xclip; do
  command -v "$tool" >/dev/null || { echo "follow e2e: $tool is not installed; skipped"; exit $E2E_SKIP; }
done
/usr/bin/python3 -c "import pyvisa" 2>/dev/null || { echo "follow e2e: python3-pyvisa is not installed; skipped"; exit $E2E_SKIP; }

"$BIN_DIR/visa-bench-server" --bench "$HERE/benches/gateway.yaml" --socket-port 0 \
  >"$ART/follow-server.out" 2>"$ART/follow-server.log" &
server_pid=$!
wait_ready_line "$ART/follow-server.out" "$server_pid" || { echo "follow e2e: the server did not get ready" >&2; cat "$ART/follow-server.log" >&2; exit 1; }

# The second client: one command per call, through our VISA library.
client() {
  /usr/bin/python3 - "$LIB_DIR/libvisa.so" "$RESOURCE" "$1" <<'PY'
import sys
import pyvisa
library, resource, command = sys.argv[1:]
rm = pyvisa.ResourceManager(library)
inst = rm.open_resource(resource, timeout=2000)
inst.write(command)
inst.close()
rm.close()
PY
}

start_xvfb
start_program /a "$RESOURCE"
main=$(wait_window "CV R7316A")
sleep 0.5
menu_key "$main" alt+v f   # Follow the Card, every 1 s
shot follow-01-following

# Yellow at a relay's NO contact: the arm is on it, the relay closed.
closed_drawn() {
  local pos=$1
  [ "$(relay_pixel follow-now "$main" "$pos" "$NO_CONTACT_DX" "$NO_CONTACT_DY")" = "255,255,0" ]
}
# Waits until the relays are drawn as wanted; prints the milliseconds taken.
wait_drawn() {
  local want=$1 start now
  shift
  start=$(date +%s%3N)
  while :; do
    shot follow-now
    local ok=1
    for pos in "$@"; do
      if closed_drawn "$pos"; then [ "$want" = closed ] || ok=0; else [ "$want" = open ] || ok=0; fi
    done
    now=$(date +%s%3N)
    [ "$ok" = 1 ] && { echo $((now - start)); return 0; }
    [ $((now - start)) -gt $((3 * INTERVAL_MS)) ] && { echo $((now - start)); return 1; }
    sleep 0.05
  done
}

client "ROUT:CLOS (@103,105)"
took=$(wait_drawn closed 3 5) || { echo "follow e2e: relays 103 and 105 not drawn closed after ${took} ms" >&2; exit 1; }
cp "$ART/follow-now.png" "$ART/follow-02-closed-outside.png"
shot_window "$main" follow-outside
echo "follow e2e: relays 103 and 105 closed by the other client drawn after ${took} ms"
[ "$took" -le $((2 * INTERVAL_MS)) ] || { echo "follow e2e: more than two intervals (${took} ms)" >&2; exit 1; }
# Framed in blue while marked (the frame's left edge, mid-height).
frame=$(relay_pixel follow-02-closed-outside "$main" 3 1 20)
[ "$frame" = "0,96,255" ] || { echo "follow e2e: relay 103 not framed as switched outside the panel ($frame)" >&2; exit 1; }

client "ROUT:OPEN (@103)"
took=$(wait_drawn open 3) || { echo "follow e2e: relay 103 not drawn open after ${took} ms" >&2; exit 1; }
[ "$took" -le $((2 * INTERVAL_MS)) ] || { echo "follow e2e: more than two intervals (${took} ms)" >&2; exit 1; }
echo "follow e2e: relay 103 opened by the other client drawn after ${took} ms"

# The history lists them: its Copy puts every row on the clipboard.
focus_window "$main"
xdotool key ctrl+h
hist=$(wait_window "Switching History")
sleep 0.5
shot_window "$hist" switching-history
focus_window "$hist"
xdotool key ctrl+c
sleep 0.3
timeout 5 xclip -o -selection clipboard >"$ART/follow-history.txt" 2>/dev/null || true
for row in "103	Com  3	changed outside the panel	closed" "105	Com  5	changed outside the panel	closed" \
           "103	Com  3	changed outside the panel	opened"; do
  grep -qF "$row" "$ART/follow-history.txt" || {
    echo "follow e2e: the history lacks \"$row\":" >&2
    cat "$ART/follow-history.txt" >&2
    exit 1
  }
done
xdotool key Escape
menu_key "$main" alt+s x
wait_exit
echo "follow e2e: the panel followed the card another client switched, and its history lists the changes"

#!/usr/bin/env python3
"""A UDP portmapper that never names a VXI-11 server: it counts the
queries it gets (into the file given) and answers each with what a
hostile or broken peer sends: another xid, port 0, a short reply, an
oversized one, garbage, trailing bytes, then a stream of junk for two
seconds. A client must list none of it and keep to its time bound.
Usage: portmapper_peer.py COUNT_FILE [ADDRESS]"""

import socket
import struct
import sys
import time

count_file = sys.argv[1]
address = sys.argv[2] if len(sys.argv) > 2 else "0.0.0.0"


def reply(xid, port, extra=b""):
    # xid, REPLY, MSG_ACCEPTED, verifier AUTH_NONE (empty), SUCCESS, port
    return struct.pack(">IIIIIII", xid, 1, 0, 0, 0, 0, port) + extra


sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
sock.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
sock.bind((address, 111))
count = 0
with open(count_file, "w") as f:
    f.write("0\n")
print("ready", flush=True)
while True:
    data, peer = sock.recvfrom(65536)
    count += 1
    with open(count_file, "w") as f:
        f.write(f"{count}\n")
    if len(data) < 4:
        continue
    (xid,) = struct.unpack(">I", data[:4])
    for answer in (
        reply(xid ^ 1, 4321),            # another call's answer
        reply(xid, 0),                   # not registered
        reply(xid, 4321)[:24],           # cut short
        reply(xid, 4321, b"\0" * 4000),  # far longer than a port
        reply(xid, 4321, b"\0\0\0\1"),   # trailing bytes
        reply(xid, 70000),               # no port number
        b"\xff" * 28,                    # garbage
        struct.pack(">IIIII", xid, 1, 1, 0, 0) + b"\0\0\0\0\0\0\0\0",  # rejected
    ):
        sock.sendto(answer, peer)
    end = time.monotonic() + 2
    while time.monotonic() < end:
        sock.sendto(reply(xid ^ 0xFFFF, 1234), peer)
        time.sleep(0.002)

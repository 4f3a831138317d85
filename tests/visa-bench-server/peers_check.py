#!/usr/bin/env python3
"""Real VXI-11 and socket peers against visa-bench-server: Debian's
lxi-tools (its scpi command, and a Lua script for the gateway name, which
the command line cannot give) and python3-pyvisa-py over its three
resource kinds.

usage: peers_check.py SERVER BENCH"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lan_harness  # noqa: E402

ECHO_IDN = "OTHERCO,ECHO,0,1.0"
BOX_IDN = "CORVANTA,SWITCHBOX,0,A.01.00"
CARD_IDN = "CORVANTA,R7316A,0,A.08.00"


def run(args, timeout=20):
    done = subprocess.run(args, capture_output=True, text=True, timeout=timeout)
    return done.returncode, done.stdout.strip()


def main():
    server_binary, bench = sys.argv[1], sys.argv[2]
    lan_harness.need("/usr/bin/lxi")
    failures = []

    def check(what, got, want):
        ok = got == want
        print(("ok   " if ok else "FAIL ") + what + ": " + repr(got))
        if not ok:
            failures.append(what + ": wanted " + repr(want))

    with lan_harness.Rpcbind(), lan_harness.Server(server_binary, bench) as server:
        echo_port = server.socket_port("GPIB0::5::INSTR")
        box_port = server.socket_port("GPIB0::9::INSTR")
        check("lxi scpi *IDN? (VXI-11, inst0)", run(["lxi", "scpi", "--address", "127.0.0.1", "*IDN?"])[1], ECHO_IDN)
        check("lxi scpi --raw *IDN? (socket)",
              run(["lxi", "scpi", "--address", "127.0.0.1", "--raw", "--port", str(box_port), "*IDN?"])[1], BOX_IDN)
        with tempfile.NamedTemporaryFile("w", suffix=".lua", delete=False) as script:
            script.write('local id = lxi_connect("127.0.0.1", 0, "gpib0,9", 3000, "VXI11")\n'
                         'print(lxi_scpi(id, "*IDN?"))\n'
                         'print(lxi_scpi(id, "SYST:CTYP? 1"))\n'
                         'lxi_disconnect(id)\n')
        try:
            lines = run(["lxi", "run", script.name])[1].splitlines()
        finally:
            os.unlink(script.name)
        check("lxi run: gateway gpib0,9 *IDN?", lines[0] if lines else "", BOX_IDN)
        check("lxi run: gateway gpib0,9 SYST:CTYP? 1", lines[1] if len(lines) > 1 else "", CARD_IDN)

        try:
            import pyvisa
            rm = pyvisa.ResourceManager("@py")
        except Exception as error:  # the backend is a Debian package of its own
            lan_harness.skip("pyvisa with the @py backend cannot be loaded: %s" % error)
        for name, query, want in (("TCPIP::127.0.0.1::INSTR", "*IDN?", ECHO_IDN),
                                  ("TCPIP::127.0.0.1::gpib0,9::INSTR", "SYST:CTYP? 1", CARD_IDN),
                                  ("TCPIP::127.0.0.1::%d::SOCKET" % echo_port, "*IDN?", ECHO_IDN),
                                  ("TCPIP::127.0.0.1::%d::SOCKET" % box_port, "*IDN?", BOX_IDN)):
            instr = rm.open_resource(name, read_termination="\n", write_termination="\n", timeout=3000)
            try:
                check("pyvisa-py " + name + " " + query, instr.query(query), want)
            finally:
                instr.close()
        rm.close()
        log = server.log_text()
        check("server log names the gateway link", "to gpib0,9 (GPIB0::9::INSTR)" in log, True)
    if failures:
        print("\n".join(failures))
        return 1
    print("all peers got the bench's answers")
    return 0


if __name__ == "__main__":
    sys.exit(main())

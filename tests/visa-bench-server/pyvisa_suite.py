#!/usr/bin/env python3
"""pyvisa's packaged test suite, the part that runs against an instrument,
against visa-bench-server on 127.0.0.1 (VXI-11 inst0 and socket port 5025,
as that part's resource table has them), with one VISA backend: our
libvisa.so, or pyvisa-py ("@py").

Prints passed / failed / skipped; fails when a case fails that is not in
the table of known failures below (each with its reason), and says which
known ones passed. With SHARE/SHARES (say 2/6) it runs every SHARES-th
case from the SHARE-th on, so shares run side by side, each in its own
network namespace (scripts/lan-netns).

usage: pyvisa_suite.py SERVER BENCH CLIENT_BENCH BACKEND [SHARE/SHARES]"""

import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lan_harness  # noqa: E402

# Cases the suite hard-wires to the one vendor library it was written
# against, so no other library can pass them.
SUITE = {
    "test_shell.py::TestVisaShell::test_list": "expects an alias 'tcpip' from that vendor's own configuration",
    "test_shell.py::TestVisaShell::test_complete_open": "expects the alias 'tcpip' among the completions",
    "test_shell.py::TestVisaShell::test_read_write": "expects that vendor's name in the instrument's *IDN? answer",
    "test_tcpip_resources.py::TestTCPIPSocket::test_stb":
        "expects a serial poll on a raw socket with VI_ATTR_IO_PROT left at VI_PROT_NORMAL; the standard gives "
        "the status byte there only with VI_PROT_4882_STRS (which this library serves)",
}

# pyvisa's shell is pyvisa's own code whichever backend is below it: its
# cases run with our library only.
SHELL = "test_shell.py"

KNOWN = {
    "libvisa": dict(SUITE),
    "pyvisa-py": dict({k: v for k, v in SUITE.items() if not k.startswith(SHELL)}, **{
        # pyvisa-py's own limits, the same against any instrument.
        "test_resource_manager.py::TestResourceManager::test_last_status":
            "pyvisa-py records no last status for its resource manager session",
        "test_resource_manager.py::TestResourceManager::test_list_resource":
            "pyvisa-py lists no configured LAN resources",
        "test_resource_manager.py::TestResourceManager::test_opening_resource_with_lock":
            "pyvisa-py has no VISA locks",
        "test_rname_filter2.py::TestFilter2::test_filter2_optional_clause_with_connection":
            "pyvisa-py lists no configured LAN resources",
        "test_tcpip_resources.py::TestTCPIPInstr::test_timeout":
            "pyvisa-py keeps an immediate time-out as 0 where the suite wants 1 ms",
        "test_tcpip_resources.py::TestTCPIPInstr::test_attribute_handling":
            "pyvisa-py keeps an immediate time-out as 0 where the suite wants 1 ms",
        "test_tcpip_resources.py::TestTCPIPInstr::test_write_raw_read_bytes": "pyvisa-py has no viFlush",
        "test_tcpip_resources.py::TestTCPIPInstr::test_handling_invalid_handler": "pyvisa-py has no event handlers",
        "test_tcpip_resources.py::TestTCPIPInstr::test_uninstalling_missing_visa_handler":
            "pyvisa-py has no event handlers",
        "test_tcpip_resources.py::TestTCPIPInstr::test_handler_clean_up_on_resource_del":
            "pyvisa-py has no event handlers",
        "test_tcpip_resources.py::TestTCPIPInstr::test_uninstall_all_handlers": "pyvisa-py has no event handlers",
        "test_tcpip_resources.py::TestTCPIPInstr::test_manual_async_read": "pyvisa-py has no asynchronous I/O",
        "test_tcpip_resources.py::TestTCPIPInstr::test_getting_unknown_buffer": "pyvisa-py has no asynchronous I/O",
        "test_tcpip_resources.py::TestTCPIPInstr::test_wait_on_event_timeout": "pyvisa-py has no events",
        "test_tcpip_resources.py::TestTCPIPInstr::test_wait_on_event": "pyvisa-py has no events",
        "test_tcpip_resources.py::TestTCPIPInstr::test_managing_visa_handler": "pyvisa-py has no events",
        "test_tcpip_resources.py::TestTCPIPInstr::test_wrapping_handler": "pyvisa-py has no events",
        "test_tcpip_resources.py::TestTCPIPInstr::test_shared_locking":
            "pyvisa-py maps every lock onto the device's exclusive VXI-11 lock",
        "test_tcpip_resources.py::TestTCPIPInstr::test_io_prot_attr": "pyvisa-py has no VI_ATTR_IO_PROT",
        "test_tcpip_resources.py::TestTCPIPSocket::test_timeout":
            "pyvisa-py keeps an immediate time-out as 0 where the suite wants 1 ms",
        "test_tcpip_resources.py::TestTCPIPSocket::test_attribute_handling":
            "pyvisa-py keeps an immediate time-out as 0 where the suite wants 1 ms",
        "test_tcpip_resources.py::TestTCPIPSocket::test_write_raw_read_bytes": "pyvisa-py has no viFlush",
    }),
}


def assisted_part():
    """The suite's subpackage that is skipped unless an environment variable
    asks for it, and that variable's name, read from its __init__."""
    import pyvisa.testsuite
    root = os.path.dirname(pyvisa.testsuite.__file__)
    for entry in sorted(os.listdir(root)):
        init = os.path.join(root, entry, "__init__.py")
        if os.path.isfile(init):
            with open(init) as f:
                found = re.search(r'"(\w+)"\s+not in os\.environ', f.read())
            if found:
                return os.path.join(root, entry), found.group(1)
    lan_harness.skip("pyvisa's test suite has no instrument-assisted part here")


def main():
    server_binary, bench, client_bench = (os.path.abspath(a) for a in sys.argv[1:4])
    backend = sys.argv[4]
    shard, shards = (int(n) for n in sys.argv[5].split("/")) if len(sys.argv) > 5 else (1, 1)
    part, variable = assisted_part()
    name = "pyvisa-py" if backend == "@py" else "libvisa"
    if name == "pyvisa-py":
        try:
            import pyvisa_py  # noqa: F401
        except ImportError:
            lan_harness.skip("python3-pyvisa-py is not installed (scripts/deps installs it)")
    env = dict(os.environ, PYVISA_LIBRARY=backend, VISA_SIM_BENCH=client_bench)
    env[variable] = "1"
    known = KNOWN[name]
    details = {}
    ignored = [] if name == "libvisa" else ["--ignore=" + os.path.join(part, SHELL)]
    targets = shard_of(part, ignored, env, shard, shards)
    with lan_harness.Rpcbind(), start_server(server_binary, bench):
        outcome = run_suite(part, ignored + targets, env)
        if outcome is None:
            return 1
        # The suite waits fixed times (a second for its shell to start and
        # to answer), so a loaded machine fails cases that are sound: those
        # not known to fail are run again, up to three times.
        retried = {}
        for _ in range(3):
            again = [k for k, v in outcome.items() if v == "failed" and k.split("[")[0] not in known
                     and retried.get(k) != "passed"]
            if not again:
                break
            retried.update(run_suite(part, [os.path.join(part, k) for k in again], env, details) or {})
    counts = {o: sum(1 for v in outcome.values() if v == o) for o in ("passed", "failed", "skipped")}
    print("pyvisa suite, instrument-assisted part, backend %s, share %d of %d: %d passed, %d failed, %d skipped "
          "(xfail counted as skipped)" % (name, shard, shards, counts["passed"], counts["failed"], counts["skipped"]))
    unexpected = []
    for k in sorted(k for k, v in outcome.items() if v == "failed"):
        base = k.split("[")[0]
        if base in known:
            print("  failed %s: %s" % (k, known[base]))
        elif retried and retried.get(k) == "passed":
            print("  failed %s: passed when run again on its own (a fixed wait of the suite's on a loaded machine)" % k)
        else:
            print("  failed %s: UNEXPECTED%s" % (k, ", " + details.get(k, "") if k in details else ""))
            unexpected.append(k)
    for k in sorted(known):
        if outcome.get(k) == "passed":
            print("  known failure passed now: " + k)
    return 1 if unexpected else 0


def shard_of(part, ignored, env, shard, shards):
    """The cases of share `shard` of `shards` (every shards-th case, so the
    slow shell cases spread evenly), as pytest node ids; the whole part when
    there is one share."""
    if shards == 1:
        return [part]
    with tempfile.TemporaryDirectory() as scratch:
        listed = subprocess.run([sys.executable, "-m", "pytest", "-q", "--collect-only", "-p", "no:cacheprovider",
                                 "--rootdir", part, part] + ignored, cwd=scratch, env=env, timeout=120, stdout=subprocess.PIPE, text=True)
    cases = sorted(line for line in listed.stdout.splitlines() if "::" in line)
    if not cases:
        print("pytest listed no cases:\n" + listed.stdout)
        sys.exit(1)
    return [os.path.join(part, c) for c in cases[shard - 1::shards]]


def start_server(server_binary, bench):
    if lan_harness.answers(5025):
        lan_harness.skip("port 5025, which the suite's resource table names, is taken by another program")
    return lan_harness.Server(server_binary, bench, socket_port=5025)


def run_suite(part, targets, env, details=None):
    """Outcome of every case pytest ran, by file::class::case; None when
    pytest could not run."""
    with tempfile.TemporaryDirectory() as scratch:
        report = os.path.join(scratch, "report.xml")
        # In a scratch folder, so pytest writes nothing in the tree.
        # pyvisa_patience (beside this file) lets the shell cases wait longer.
        here = os.path.dirname(os.path.abspath(__file__))
        env = dict(env, PYTHONPATH=os.pathsep.join(p for p in (here, env.get("PYTHONPATH")) if p))
        run = subprocess.run([sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider", "-p", "pyvisa_patience",
                              "--junitxml", report] + targets, cwd=scratch, env=env, timeout=900,
                             stdout=subprocess.PIPE, text=True)
        if not os.path.exists(report):
            print("pytest wrote no report:\n" + run.stdout)
            return None
        outcome = {}
        for case in ElementTree.parse(report).getroot().iter("testcase"):
            # classname: ...<module>.<Class>, name: <case>[<parameters>]
            parts = case.get("classname").split(".")
            key = "::".join([parts[-2] + ".py", parts[-1], case.get("name")]) if len(parts) >= 2 else \
                case.get("classname") + "::" + case.get("name")
            if case.find("failure") is not None or case.find("error") is not None:
                outcome[key] = "failed"
                if details is not None:
                    fault = case.find("failure") if case.find("failure") is not None else case.find("error")
                    details[key] = (fault.get("message") or "").splitlines()[0][:200] if fault.get("message") else ""
            elif case.find("skipped") is not None:
                outcome[key] = "skipped"
            else:
                outcome[key] = "passed"
        return outcome


if __name__ == "__main__":
    sys.exit(main())

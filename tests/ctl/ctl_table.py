#!/usr/bin/env python3
"""cvs7316-ctl against the simulated bench: a table of command lines, each
run in a scratch folder of its own with its own bench, checked in what it
prints, its exit status and the card's state dump (VISA_SIM_STATE).

    ctl_table.py <bin dir> <lib dir> [case name regex]
"""
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BENCHES = os.path.join(HERE, "benches")
LABELS = os.path.join(BENCHES, "labels.lbl")
SETUP_72 = "[GPIB-VXI0::72]\n"


def state_dump(path):
    """{"resource" or "resource card n": [closed channels]} of a state dump."""
    cards = {}
    resource = card = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            if m := re.match(r"\s*- resource: (\S+)", line):
                resource, card = m.group(1), None
            elif m := re.match(r"\s*card_number: (\d+)", line):
                card = int(m.group(1))
            elif m := re.match(r"\s*closed: \[(.*)\]", line):
                closed = [int(x) for x in m.group(1).split(",") if x.strip()]
                cards[resource] = closed
                cards[f"{resource} card {card}"] = closed
    return cards


def json_close_pump(doc):
    assert doc["exit"] == 0 and doc["resource"] == "GPIB-VXI0::72::INSTR" and doc["card"] == 1, doc
    close, read = doc["commands"]
    assert close["command"] == "close" and close["ok"] and close["ran"], close
    assert close["relays"] == [{"channel": 103, "label": "Pump", "state": "closed", "look": "normal"}], close
    assert [r["channel"] for r in read["relays"]] == list(range(100, 164)), read
    assert {r["channel"] for r in read["relays"] if r["state"] == "closed"} == {103, 110}, read


def json_refused(doc):
    assert doc["exit"] == 1, doc
    close, read = doc["commands"]
    assert not close["ok"] and close["ran"] and close["relays"] == [], close
    assert any("interlocked with relay 103 Pump" in e for e in close["errors"]), close
    assert not read["ran"], read


def json_choice(doc):
    assert doc["exit"] == 2 and doc["commands"] == [], doc
    assert doc["list"] == [{"card": 2, "resource": "GPIB0::9::INSTR", "cardNumber": 2},
                           {"card": 5, "resource": "GPIB0::9::INSTR", "cardNumber": 5}], doc


def json_bad_usage(doc):
    assert doc["exit"] == 2 and doc["errors"] == ["--timeout needs a value"] and doc["commands"] == [], doc


def saved_file(folder):
    with open(os.path.join(folder, "rack.setup"), encoding="utf-8") as f:
        text = f.read()
    assert re.match(r"// saved \d{4}-\d\d-\d\d \d\d:\d\d from GPIB-VXI0::72::INSTR\n", text), text
    assert text.endswith("[GPIB-VXI0::72]\nCLOSED[3,10]\n"), text


def all_open_lines(card=1, closed=(), labels=None):
    labels = labels or {}
    out = []
    for n in range(64):
        name = labels.get(n, f"Com  {n}")
        out.append(f"{card * 100 + n} {name} {'closed' if n in closed else 'open'}")
    return out


L = ["--labels", LABELS]
CASES = [
    # Channels as numbers, in the card's form, as labels and ranges.
    dict(name="read_named", bench="one", args=["read", "3", "110", "0-1"],
         stdout=["103 Com  3 open", "110 Com  10 closed", "100 Com  0 open", "101 Com  1 open"],
         state={"GPIB-VXI0::72::INSTR": [110]}),
    dict(name="read_all", bench="one", args=L + ["read"],
         stdout=all_open_lines(closed={10}, labels={3: "Pump", 5: "Valve", 6: "Heater"})),
    dict(name="close_label_and_range", bench="one", args=L + ["close", "Pump", "0-1"],
         stdout=["103 Pump closed", "100 Com  0 closed", "101 Com  1 closed"],
         state={"GPIB-VXI0::72::INSTR": [100, 101, 103, 110]}),
    dict(name="card_form_and_order", bench="one", args=["close", "163", "open", "110", "100-101"],
         stdout=["163 Com  63 closed", "110 Com  10 open", "100 Com  0 open", "101 Com  1 open"],
         state={"GPIB-VXI0::72::INSTR": [163]}),
    dict(name="reset", bench="one", args=["reset", "read", "10"], stdout=["110 Com  10 open"],
         state={"GPIB-VXI0::72::INSTR": []}),
    # Over the backplane the panel resets the card when it opens it; the
    # tool keeps what an earlier run closed, unless --reset.
    dict(name="vxi_kept", bench="vxi", args=["read", "10"], stdout=["110 Com  10 closed"],
         state={"VXI0::16::INSTR": [110]}),
    dict(name="vxi_reset", bench="vxi", args=["--reset", "read", "10"], stdout=["110 Com  10 open"],
         state={"VXI0::16::INSTR": []}),
    dict(name="selftest", bench="one", args=["selftest"], stdout=["0, Self test passed"]),
    # Interlocks: refused before anything is sent, whatever the card holds.
    dict(name="interlock_in_one_command", bench="one", args=L + ["close", "3", "5"], exit=1, stdout=[],
         stderr=["Relay 105 Valve is not closed: it is interlocked with relay 103 Pump", "nothing switched"],
         state={"GPIB-VXI0::72::INSTR": [110]}),
    dict(name="interlock_against_the_card", bench="one", setup_bench="closed: [103]", args=L + ["close", "Valve"],
         exit=1, stdout=[], stderr=["interlocked with relay 103 Pump, which is closed"],
         state={"GPIB-VXI0::72::INSTR": [103]}),
    dict(name="interlock_open_first", bench="one", setup_bench="closed: [103]", args=L + ["open", "3", "close", "5"],
         stdout=["103 Pump open", "105 Valve closed"], state={"GPIB-VXI0::72::INSTR": [105]}),
    dict(name="first_failure_stops", bench="one", args=L + ["close", "3", "5", "close", "7"], exit=1, stdout=[],
         state={"GPIB-VXI0::72::INSTR": [110]}),
    dict(name="keep_going", bench="one", args=L + ["--keep-going", "close", "3", "5", "close", "7"], exit=1,
         stdout=["107 Com  7 closed"], state={"GPIB-VXI0::72::INSTR": [107, 110]}),
    # A relay not as commanded, a call that times out.
    dict(name="stuck_relay_verified", bench="faulty", args=["--verify", "close", "4", "2"], exit=1,
         stdout=["104 Com  4 open (commanded closed)"], stderr=["not as commanded"],
         state={"GPIB-VXI0::72::INSTR": []}),
    dict(name="stuck_relay_read", bench="faulty", args=["close", "4", "read", "4"], exit=1,
         stdout=["104 Com  4 closed", "104 Com  4 open (commanded closed)"]),
    dict(name="timeout", bench="faulty", args=["--timeout", "100", "close", "6", "close", "7"], exit=1,
         stdout=["106 Com  6 open"], stderr=["Time Out ! (The instrument did not answer in time (VI_ERROR_TMO, 0xBFFF0015).)", "106 Com  6 was not switched"],
         state={"GPIB-VXI0::72::INSTR": []}),
    # Several cards: refused without --card, listed, chosen with it.
    dict(name="two_cards_no_choice", bench="two", args=["close", "3"], exit=2, stdout=[],
         stderr=["choose with --card N among the 2 cards", "  1 GPIB-VXI0::72::INSTR", "  2 GPIB-VXI0::80::INSTR"],
         state={"GPIB-VXI0::72::INSTR": [], "GPIB-VXI0::80::INSTR": []}),
    dict(name="two_cards_chosen", bench="two", args=["--card", "2", "close", "3"], stdout=["103 Com  3 closed"],
         state={"GPIB-VXI0::72::INSTR": [], "GPIB-VXI0::80::INSTR": [103]}),
    dict(name="two_cards_list", bench="two", args=["list"],
         stdout=["1 GPIB-VXI0::72::INSTR", "2 GPIB-VXI0::80::INSTR"]),
    dict(name="switchbox_no_choice", bench="box", args=["--json", "close", "3"], exit=2, json=json_choice,
         state={"GPIB0::9::INSTR card 2": [], "GPIB0::9::INSTR card 5": []}),
    dict(name="switchbox_card_5", bench="box", args=["--card", "5", "close", "3", "504", "503"],
         stdout=["503 Com  3 closed", "504 Com  4 closed"],
         state={"GPIB0::9::INSTR card 2": [], "GPIB0::9::INSTR card 5": [503, 504]}),
    dict(name="switchbox_no_such_card", bench="box", args=["--card", "3", "close", "3"], exit=2,
         stderr=["there is no card 3 among the 2 cards"]),
    dict(name="switchbox_list", bench="box", args=["list"],
         stdout=["2 GPIB0::9::INSTR card 2", "5 GPIB0::9::INSTR card 5"]),
    dict(name="switchbox_resource_card", bench="box", args=["--resource", "GPIB0::9::INSTR", "--card", "5", "close", "3"],
         stdout=["503 Com  3 closed"], state={"GPIB0::9::INSTR card 2": [], "GPIB0::9::INSTR card 5": [503]}),
    dict(name="switchbox_resource_not_a_card", bench="box", args=["--resource", "GPIB0::9::INSTR", "--card", "1", "read"],
         exit=2, stderr=['card 1 of GPIB0::9::INSTR is no R7316 (it answers "OTHERCO,DMM100,0,1.0")']),
    dict(name="one_card_list", bench="one", args=["list"], stdout=["1 GPIB-VXI0::72::INSTR card 1"]),
    # No card, bad usage: status 2, nothing sent.
    dict(name="no_card", bench="none", args=["close", "3"], exit=2, stderr=["no card found"]),
    dict(name="wrong_resource", bench="one", args=["--resource", "GPIB-VXI0::99::INSTR", "close", "3"], exit=2,
         stderr=["no card opened at GPIB-VXI0::99::INSTR"], state={"GPIB-VXI0::72::INSTR": [110]}),
    dict(name="resource_direct", bench="one", args=["--resource", "gpib-vxi0::72::instr", "open", "10"],
         stdout=["110 Com  10 open"], state={"GPIB-VXI0::72::INSTR": []}),
    dict(name="channel_out_of_range", bench="one", args=["close", "2", "64"], exit=2,
         stderr=["no channel 64 on card 1 (0-63 or 100-163)"], state={"GPIB-VXI0::72::INSTR": [110]}),
    dict(name="unknown_label", bench="one", args=L + ["close", "Pump", "Boiler"], exit=2,
         stderr=['"Boiler" is neither a channel nor a label'], state={"GPIB-VXI0::72::INSTR": [110]}),
    dict(name="missing_label_file", bench="one", args=["--labels", "nowhere.lbl", "read"], exit=2,
         stderr=["the label file nowhere.lbl cannot be read"]),
    dict(name="backwards_range", bench="one", args=["open", "7-3"], exit=2, stderr=["runs backwards"]),
    dict(name="json_bad_usage", bench="one", args=["--json", "close", "3", "--timeout"], exit=2,
         json=json_bad_usage),
    dict(name="unknown_command", bench="one", args=["shut", "3"], exit=2, stderr=['unknown command "shut"']),
    dict(name="no_command", bench="one", args=["--verify"], exit=2, stderr=["no command given"]),
    dict(name="close_nothing", bench="one", args=["close"], exit=2, stderr=["close needs at least one channel"]),
    dict(name="bad_timeout", bench="one", args=["--timeout", "0", "read"], exit=2,
         stderr=["--timeout needs milliseconds"]),
    dict(name="help", bench="one", args=["--help"], stdout_has=["Usage: cvs7316-ctl", "--keep-going"]),
    # Setups: save, restore, and what a restore refuses.
    dict(name="save", bench="one", setup_bench="closed: [103, 110]", args=["save", "rack.setup"], stdout=[],
         check=saved_file),
    dict(name="restore", bench="one", setup_bench="closed: [101]",
         files={"rack.setup": SETUP_72 + "CLOSED[3,10]\n"}, args=L + ["restore", "rack.setup"],
         stdout=["101 Com  1 open", "103 Pump closed", "110 Com  10 closed", "3 switched, 0 not as saved."],
         state={"GPIB-VXI0::72::INSTR": [103, 110]}),
    dict(name="restore_stuck", bench="faulty", files={"rack.setup": SETUP_72 + "CLOSED[4]\n"},
         args=["restore", "rack.setup"], exit=1,
         stdout=["104 Com  4 open (commanded closed)", "1 switched, 1 not as saved."], stderr=["1 relay is not as saved"]),
    dict(name="restore_malformed", bench="one", files={"rack.setup": SETUP_72 + "CLOSED[3]\nOPEN[4]\n"},
         args=["restore", "rack.setup"], exit=1, stderr=["rack.setup, line 3", "nothing switched"],
         state={"GPIB-VXI0::72::INSTR": [110]}),
    dict(name="restore_other_address", bench="one", files={"rack.setup": "[GPIB-VXI0::80]\nCLOSED[3]\n"},
         args=["restore", "rack.setup"], exit=1, stderr=["holds no setup for GPIB-VXI0::72::INSTR"],
         state={"GPIB-VXI0::72::INSTR": [110]}),
    dict(name="restore_interlocked", bench="one", files={"rack.setup": SETUP_72 + "CLOSED[3,5]\n"},
         args=L + ["restore", "rack.setup"], exit=1,
         stderr=["The setup is not restored. Relays 103 Pump and 105 Valve are interlocked", "nothing switched"],
         state={"GPIB-VXI0::72::INSTR": [110]}),
    dict(name="save_then_restore", bench="one", setup_bench="closed: [103, 110]", args=["save", "rack.setup"],
         then=dict(setup_bench="closed: [120]", args=["restore", "rack.setup"],
                   stdout=["103 Com  3 closed", "110 Com  10 closed", "120 Com  20 open", "3 switched, 0 not as saved."],
                   state={"GPIB-VXI0::72::INSTR": [103, 110]})),
    # JSON, parsed back.
    dict(name="json", bench="one", args=L + ["--json", "close", "Pump", "read"], json=json_close_pump),
    dict(name="json_refused", bench="one", setup_bench="closed: [103]", args=L + ["--json", "close", "Valve", "read"],
         exit=1, json=json_refused, state={"GPIB-VXI0::72::INSTR": [103]}),
]


def bench_file(folder, case):
    """The case's bench: a file of benches/, with its first resource's
    `closed` replaced when the case says so."""
    with open(os.path.join(BENCHES, case["bench"] + ".yaml"), encoding="utf-8") as f:
        text = f.read()
    if "setup_bench" in case:
        text = text.replace(", closed: [110]", "").replace("slot: 5}", "slot: 5, " + case["setup_bench"] + "}", 1)
    path = os.path.join(folder, "bench.yaml")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def run_case(ctl, lib_dir, case, folder, parent=None):
    for name, text in case.get("files", {}).items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)
    merged = dict(parent or {}, **case)
    state = os.path.join(folder, "state.yaml")
    if os.path.exists(state):
        os.remove(state)
    env = dict(os.environ, LD_LIBRARY_PATH=lib_dir, VISA_SIM_BENCH=bench_file(folder, merged), VISA_SIM_STATE=state)
    run = subprocess.run([ctl] + case["args"], cwd=folder, env=env, capture_output=True, text=True, timeout=60)
    problems = []
    want_exit = case.get("exit", 0)
    if run.returncode != want_exit:
        problems.append(f"exit status {run.returncode}, expected {want_exit}")
    lines = run.stdout.splitlines()
    if "stdout" in case and lines != case["stdout"]:
        problems.append(f"standard output {lines}, expected {case['stdout']}")
    for text in case.get("stdout_has", []):
        if text not in run.stdout:
            problems.append(f"standard output lacks {text!r}")
    for text in case.get("stderr", []):
        if text not in run.stderr:
            problems.append(f"standard error lacks {text!r}")
    if "json" in case:
        try:
            case["json"](json.loads(run.stdout))
        except (ValueError, AssertionError, KeyError) as e:
            problems.append(f"JSON: {e!r}")
    if "state" in case:
        dump = state_dump(state) if os.path.exists(state) else {}
        for card, closed in case["state"].items():
            if dump.get(card) != closed:
                problems.append(f"{card} holds {dump.get(card)} closed, expected {closed}")
    if "check" in case:
        try:
            case["check"](folder)
        except (OSError, AssertionError) as e:
            problems.append(f"check: {e!r}")
    if problems:
        print(f"--- {case.get('name', parent and parent.get('name'))}: {' '.join(case['args'])}")
        print("\n".join("  " + p for p in problems))
        print("  stdout:\n" + "".join("    " + l + "\n" for l in lines))
        print("  stderr:\n" + "".join("    " + l + "\n" for l in run.stderr.splitlines()))
        return False
    if "then" in case:
        return run_case(ctl, lib_dir, case["then"], folder, merged)
    return True


def main():
    bin_dir, lib_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    pattern = re.compile(sys.argv[3] if len(sys.argv) > 3 else "")
    ctl = os.path.join(bin_dir, "cvs7316-ctl")
    failed = []
    for case in CASES:
        if not pattern.search(case["name"]):
            continue
        with tempfile.TemporaryDirectory(prefix="cvs7316-ctl-") as folder:
            if not run_case(ctl, lib_dir, case, folder):
                failed.append(case["name"])
    print(f"{len(CASES)} cases, {len(failed)} failed" + (": " + ", ".join(failed) if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Walks and works the running panel as a screen reader does, over AT-SPI.

Started by run_atspi.sh with the program up on the two-card bench. Checks,
control by control, role, name, description, states, interfaces, actions,
text and captions against a table; presses relays through their actions;
sets the bank bar's value; records the events of a bank change (no state
of a slot is told before its new name); reads the status fields before and
after a change; the About box and Select Instrument as dialogs; the help
page as a document that takes the focus and closes with Escape. Ends the
program with Exit. Every wait is bounded.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

ART = sys.argv[1]
failures = []


def check(ok, what):
    print(("ok:   " if ok else "FAIL: ") + what, flush=True)
    if not ok:
        failures.append(what)


def pump(seconds):
    """Lets events arrive for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(probe, what, seconds=15):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = probe()
        except Exception:  # the tree changes under us: ask again
            found = None
        if found:
            return found
        pump(0.1)
    sys.exit(f"atspi: {what} did not happen within {seconds} s")


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "cvs7316":
            return app
    return None


def descendants(root):
    out, todo = [], [root]
    while todo and len(out) < 2000:
        node = todo.pop(0)
        for child in node:
            if child is not None:
                out.append(child)
                todo.append(child)
    return out


def find(root, role, name=None):
    for node in descendants(root):
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
    return None


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def text_of(node):
    return node.queryText().getText(0, -1)


def action_names(node):
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def do_action(node, name):
    node.queryAction().doAction(action_names(node).index(name))


def labelled_by(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def label_for(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def shot(name):
    subprocess.run(["import", "-window", "root", f"{ART}/{name}.png"], check=False, timeout=20)


def check_row(node, row):
    """One control against its row of the table."""
    role, name, description, has, lacks, interfaces, actions, text, captions = row
    what = f"{role} '{name}'"
    check(node.getRoleName() == role, f"{what}: role {node.getRoleName()!r}")
    if description is not None:
        check(node.description == description, f"{what}: description {node.description!r}")
    got = states(node)
    check(has <= got and not (lacks & got), f"{what}: states {sorted(got)}")
    got_ifaces = set(pyatspi.listInterfaces(node))
    check(interfaces <= got_ifaces, f"{what}: interfaces {sorted(got_ifaces)}")
    if actions is not None:
        got_actions = action_names(node) if "Action" in got_ifaces else []
        check(got_actions == actions, f"{what}: actions {got_actions}")
    if text is not None:
        got_text = text_of(node) if "Text" in got_ifaces else None
        check(got_text == text, f"{what}: text {got_text!r}")
    if captions is not None:
        check(labelled_by(node) == captions, f"{what}: labelled by {labelled_by(node)}")


# Every event of interest, in the order it arrives.
events = []


def on_event(event):
    events.append((event.type, event.source))


pyatspi.Registry.registerEventListener(
    on_event,
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:state-changed:checked",
    "object:state-changed:focused",
    "object:text-changed",
)

app = wait_for(application, "the program on the accessibility bus")

# --- Select Instrument: a dialog, its list labelled; the second card -----
dialog = wait_for(lambda: find(app, "dialog", "Select Instrument"), "Select Instrument")
combo = wait_for(lambda: find(dialog, "combo box"), "the instrument list")
check(labelled_by(combo) == ["Instrument:"], f"Select Instrument: list labelled by {labelled_by(combo)}")
shot("01-select-instrument")
subprocess.run(["xdotool", "key", "Down"], check=True, timeout=10)
wait_for(lambda: combo.name == "GPIB-VXI0::80::INSTR", "the second card chosen")
do_action(find(dialog, "push button", "OK"), "Press")

# --- The relay panel against its table -----------------------------------
frame = wait_for(lambda: find(app, "frame", "CV R7316A"), "the main window")
panel = wait_for(lambda: find(frame, "panel", "Relay Panel"), "the relay panel")
wait_for(lambda: find(panel, "check box", "Relay 107"), "the relays")
check(frame.description == "Card 1 in GPIB-VXI0::80, live", f"main window: description {frame.description!r}")

ANY = None
RELAY_ACTIONS = ["Toggle", "Press", "SetFocus"]
TABLE = [
    # role, name, description, states it has, states it lacks, interfaces, actions, text, labelled by
    ("label", "Address", ANY, {"visible"}, set(), {"Text"}, ANY, "Slot: 6 - GPIB-VXI0::80", ANY),
    ("status bar", "Live card", ANY, {"visible"}, {"focusable"}, set(), [], ANY, ["Active"]),
    ("scroll bar", "Bank", "relays 100 to 107", {"focusable"}, set(), {"Value"}, ANY, ANY, ANY),
] + [
    ("check box", f"Relay {100 + i}", "normally closed contact connected", {"focusable", "enabled"}, {"checked"},
     {"Action"}, RELAY_ACTIONS, ANY, ANY)
    for i in range(8)
]
for row in TABLE:
    node = find(panel, row[0], row[1])
    check(node is not None, f"{row[0]} '{row[1]}' is in the relay panel")
    if node is not None:
        check_row(node, row)
active = find(panel, "label", "Active")
check(active is not None and label_for(active) == ["Live card"], "caption 'Active' is the lamp's label")
names = {node.name for node in descendants(panel)}
for decorative in ("Header", "Relays", "Card", "Maker logo", "VXIplug&play logo"):
    check(decorative not in names, f"decorative '{decorative}' is left out of the tree")
shot("02-relay-panel")

# --- Relays pressed through their actions --------------------------------
relay = [find(panel, "check box", f"Relay {100 + i}") for i in range(8)]
do_action(relay[1], "Press")
wait_for(lambda: "checked" in states(relay[1]), "Relay 101 checked after Press")
do_action(relay[3], "Toggle")
wait_for(lambda: "checked" in states(relay[3]), "Relay 103 checked after Toggle")
do_action(relay[3], "Toggle")
wait_for(lambda: "checked" not in states(relay[3]), "Relay 103 unchecked after a second Toggle")
check(relay[1].description == "normally open contact connected", f"Relay 101: description {relay[1].description!r}")

# --- The bank bar's value moves the panel --------------------------------
bar = find(panel, "scroll bar", "Bank")
bar.queryValue().currentValue = 3
wait_for(lambda: relay[0].name == "Relay 124", "the relays renamed for bank 3")
check([r.name for r in relay] == [f"Relay {124 + i}" for i in range(8)], "bank 3: relays 124 to 131")
check(bar.description == "relays 124 to 131", f"bank bar: description {bar.description!r}")
check("checked" not in states(relay[1]), "bank 3: relay 125 is open")

# --- A bank change: every slot's new name before its new state -----------
pump(0.5)
events.clear()
bar.queryValue().currentValue = 0
wait_for(lambda: relay[1].name == "Relay 101", "the relays renamed for bank 0")
pump(1.0)
slot_of = {}
for i, r in enumerate(relay):
    slot_of[r] = i
renamed = set()
told_before_rename = []
for kind, source in events:
    slot = slot_of.get(source)
    if slot is None:
        continue
    if kind == "object:property-change:accessible-name":
        renamed.add(slot)
    elif slot not in renamed:
        told_before_rename.append((slot, kind))
check(renamed == set(range(8)), f"bank change: slots renamed {sorted(renamed)}")
check(not told_before_rename, f"bank change: no state before its rename {told_before_rename}")
check(any(kind == "object:state-changed:checked" and slot_of.get(src) == 1 for kind, src in events),
      "bank change: slot 1 tells Relay 101 checked")
check("checked" in states(relay[1]), "bank 0: relay 101 is closed")

# --- The status panel: fields read before and after a change -------------
do_action(find(frame, "menu item", "Status Panel"), "Press")
status = wait_for(lambda: find(frame, "panel", "Status Panel"), "the status panel")
wait_for(lambda: find(status, "push button", "OPC?"), "the status panel's controls")


def field(caption):
    """The field its caption labels."""
    for node in descendants(status):
        if node.getRoleName() == "label" and labelled_by(node) == [caption]:
            return node
    sys.exit(f"atspi: no field labelled by '{caption}'")


number_field = field("Number")
message_field = field("Message")
check(number_field.name == "Number" and message_field.name == "Message", "status panel: fields named by captions")
check(text_of(number_field) == "" and text_of(message_field) == "", "status panel: error fields empty before a read")
byte = find(status, "push button", "Status Byte")
check(byte is not None and text_of(byte) == "*", "status panel: status byte reads '*' before a read")
check(labelled_by(byte) == ["Status Byte"], f"status byte: labelled by {labelled_by(byte)}")
events.clear()
do_action(find(status, "push button", "Read Error Queue"), "Press")
wait_for(lambda: text_of(message_field) != "", "the error message after Read Error Queue")
check(text_of(number_field) == "0", f"status panel: number {text_of(number_field)!r} after a read")
pump(0.5)
for name, node in (("Number", number_field), ("Message", message_field)):
    check(any(kind.startswith("object:text-changed:insert") and src == node for kind, src in events),
          f"status panel: {name} tells its new text")
do_action(byte, "Press")
wait_for(lambda: text_of(byte) != "*", "the status byte after its Press")
check(text_of(byte).isdigit(), f"status byte: {text_of(byte)!r} after a read")
names = {node.name for node in descendants(status)}
check("Error Queue" not in names and "Status" not in names, "status panel: group frames left out of the tree")
do_action(find(frame, "menu item", "Relay Panel"), "Press")
wait_for(lambda: find(frame, "panel", "Relay Panel"), "the relay panel again")

# --- The About box: a dialog --------------------------------------------
do_action(find(frame, "menu item", "About cvr7316 Sfp..."), "Press")
about = wait_for(lambda: find(app, "dialog", "About cvr7316 Sfp"), "the About box as a dialog")
do_action(find(about, "push button", "OK"), "Press")
wait_for(lambda: find(app, "dialog", "About cvr7316 Sfp") is None, "the About box closed")

# --- The help page: a document that takes the focus, closed by Escape ----
events.clear()
do_action(find(frame, "menu item", "Help Contents"), "Press")
help_page = wait_for(lambda: find(app, "document frame", "CV R7316 SFP Help"), "the help page as a document")
wait_for(lambda: "focused" in states(help_page), "the focus in the help page")
pump(0.5)
check(any(kind == "object:state-changed:focused" and src == help_page for kind, src in events),
      "help page: a focus event")
check("Text" in pyatspi.listInterfaces(help_page) and len(text_of(help_page)) > 100, "help page: its text reads")
shot("03-help")
subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=10)
wait_for(lambda: "showing" not in states(help_page), "the help page closed by Escape")

# --- Exit -----------------------------------------------------------------
do_action(find(frame, "menu item", "Exit"), "Press")

if failures:
    sys.exit(f"atspi: {len(failures)} checks failed")
print("atspi: every check passed")

"""pyvisa with our library on GPIB boards, through the libgpib.so.0 double:
it lists the boards' listeners, queries the switchbox and an instrument,
polls, clears, triggers, controls REN, and reads every attribute pyvisa
lists for a GPIB INSTR resource.

Usage: pyvisa_gpib.py <path of libvisa.so> [--sanitized]. Exit 77 (skipped)
without Debian's python3-pyvisa, or for a sanitized library."""
import sys

if "--sanitized" in sys.argv[2:]:
    print("pyvisa_gpib: the library is built with a sanitizer; skipped")
    sys.exit(77)

try:
    import pyvisa
    from pyvisa import attributes, constants
except ImportError:
    print("pyvisa_gpib: this Python has no pyvisa (Debian's python3-pyvisa); skipped")
    sys.exit(77)


def check(condition, what):
    if not condition:
        print("pyvisa_gpib: FAILED:", what)
        sys.exit(1)


rm = pyvisa.ResourceManager(sys.argv[1])
resources = set(rm.list_resources())
print("resources:", sorted(resources))
check(resources == {"GPIB0::5::INSTR", "GPIB0::9::INSTR", "GPIB0::12::3::INSTR", "GPIB1::7::INSTR"},
      "the listeners of boards 0 and 1, and nothing simulated")

box = rm.open_resource("GPIB0::9::INSTR", read_termination="\n")
box.timeout = 1000
check(box.primary_address == 9, "primary address")
check(box.query("*IDN?").startswith("CORVANTA,SWITCHBOX"), "identification of the switchbox")
check(box.query("SYST:CTYP? 1").startswith("CORVANTA,R7316"), "card 1 is an R7316")
box.write("ROUT:CLOS (@103)")
check(box.query("ROUT:CLOS? (@102:103)") == "0,1", "relays read back")

# Every attribute pyvisa knows for a GPIB instrument, and the ones every
# resource has, is answered.
listed = attributes.AttributesPerResource[(constants.InterfaceType.gpib, "INSTR")]
common = attributes.AttributesPerResource[attributes.AllSessionTypes]
missing = []
for attribute in sorted(set(listed) | set(common), key=lambda a: a.visa_name):
    try:
        box.get_visa_attribute(attribute.attribute_id)
    except pyvisa.errors.VisaIOError as error:
        missing.append(f"{attribute.visa_name}: {error.abbreviation}")
check(not missing, "attributes not answered: " + ", ".join(missing))
box.enable_repeat_addressing = True
check(box.enable_repeat_addressing, "repeat addressing kept")
box.close()

inst = rm.open_resource("GPIB0::12::3::INSTR", read_termination="\n")
inst.timeout = 1000
check(inst.secondary_address == 3, "secondary address")
inst.write("*IDN?")
check(inst.read_stb() & 0x10, "MAV while the reply waits")
inst.clear()
check(not inst.read_stb() & 0x10, "the clear dropped the reply")
inst.assert_trigger()
inst.control_ren(constants.RENLineOperation.asrt)
check(inst.remote_enabled == constants.LineState.asserted, "REN asserted")
check(inst.query("*IDN?").startswith("OTHERCO,INSTRUMENT"), "identification of the instrument")
inst.close()

silent = rm.open_resource("GPIB0::20::INSTR")
try:
    silent.write("*IDN?")
    check(False, "a write to nobody succeeded")
except pyvisa.errors.VisaIOError as error:
    check(error.error_code == constants.StatusCode.error_no_listeners, "no listeners: " + str(error))
silent.close()
rm.close()
print("pyvisa_gpib: passed")

"""A real VISA client against our library: Debian's pyvisa lists the
resources, opens the card and a switchbox, writes, queries and closes.

Usage: pyvisa_check.py <path of libvisa.so> [--sanitized]. Exit 77
(skipped) when this Python has no pyvisa, or the library was built with a
sanitizer (its runtime cannot be loaded into Python afterwards)."""
import sys

if "--sanitized" in sys.argv[2:]:
    print("pyvisa_check: the library is built with a sanitizer; skipped")
    sys.exit(77)

try:
    import pyvisa
    from pyvisa.resources import MessageBasedResource
except ImportError:
    print("pyvisa_check: this Python has no pyvisa (Debian's python3-pyvisa); skipped")
    sys.exit(77)


def check(condition, what):
    if not condition:
        print("pyvisa_check: FAILED:", what)
        sys.exit(1)


rm = pyvisa.ResourceManager(sys.argv[1])
resources = rm.list_resources()
print("resources:", resources)
check("GPIB-VXI0::72::INSTR" in resources, "the card is listed")
check("GPIB0::9::INSTR" in resources, "the switchbox is listed")

# A GPIB-VXI resource has no class of its own in pyvisa: open it as a
# message-based one.
card = rm.open_resource("GPIB-VXI0::72::INSTR", resource_pyclass=MessageBasedResource)
card.timeout = 500
check(card.interface_type == pyvisa.constants.InterfaceType.gpib_vxi, "interface type")
check(card.get_visa_attribute(pyvisa.constants.ResourceAttribute.manufacturer_id) == 0xFFF, "manufacturer id")
check(card.query("*IDN?").startswith("CORVANTA,R7316"), "identification of the card")
card.write("ROUT:CLOS (@101,103)")
check(card.query("ROUT:CLOS? (@100:103)").strip() == "0,1,0,1", "relays read back")
card.write("*RST")
card.close()

box = rm.open_resource("GPIB0::9::INSTR")
box.read_termination = "\n"
check(box.primary_address == 9, "primary address")
check(box.query("*IDN?").startswith("CORVANTA,SWITCHBOX"), "identification of the switchbox")
check(box.query("SYST:CTYP? 2") == "CORVANTA,R7316A,0,A.08.00", "card type 2")
check(box.query("SYST:CTYP? 3") == "NONE", "card type 3")
box.timeout = 50
try:
    box.read()
    check(False, "a read with nothing pending times out")
except pyvisa.errors.VisaIOError as error:
    check(error.error_code == pyvisa.constants.StatusCode.error_timeout, "time-out status")
box.close()
rm.close()
print("pyvisa_check: passed")

"""Debian's pyvisa against our library, family by family: the high-level
calls a user's script makes for locks, service requests (queue, handler and
serial poll), triggers, REN, ASCII and binary values, asynchronous reads
and block moves.

Usage: pyvisa_clients.py <path of libvisa.so> [--sanitized], with
VISA_SIM_BENCH naming tests/visa/benches/client.yaml. Exit 77 (skipped)
when this Python has no pyvisa, or the library was built with a sanitizer."""
import sys
import threading

if "--sanitized" in sys.argv[2:]:
    print("pyvisa_clients: the library is built with a sanitizer; skipped")
    sys.exit(77)

try:
    import pyvisa
    from pyvisa import constants
    from pyvisa.resources import RegisterBasedResource
except ImportError:
    print("pyvisa_clients: this Python has no pyvisa (Debian's python3-pyvisa); skipped")
    sys.exit(77)

FAILED = []


def check(condition, what):
    if not condition:
        FAILED.append(what)
        print("pyvisa_clients: FAILED:", what)


def raises(code, call):
    try:
        call()
    except pyvisa.errors.VisaIOError as error:
        return error.error_code == code
    return False


rm = pyvisa.ResourceManager(sys.argv[1])


def locks():
    a = rm.open_resource("GPIB0::12::INSTR")
    b = rm.open_resource("GPIB0::12::INSTR")
    b.timeout = 100
    a.lock_excl(timeout=100)
    check(a.lock_state == constants.AccessModes.exclusive_lock, "lock_excl: lock state exclusive")
    check(raises(constants.StatusCode.error_resource_locked, lambda: b.write("*CLS")),
          "lock_excl: another session is refused")
    check(raises(constants.StatusCode.error_timeout, lambda: b.lock_excl(timeout=0)),
          "lock_excl: a second exclusive lock times out")
    a.unlock()
    b.write("*CLS")
    key = a.lock(timeout=100)
    check(bool(key), "lock: a shared lock hands out its key")
    check(b.lock(timeout=100, requested_key=key) == key, "lock: the key shares the lock")
    b.write("*CLS")
    a.unlock()
    b.unlock()
    with a.lock_context():
        check(raises(constants.StatusCode.error_resource_locked, lambda: b.write("*CLS")),
              "lock_context: exclusive inside")
    b.write("*CLS")
    a.close()
    b.close()


def service_requests():
    inst = rm.open_resource("GPIB0::11::INSTR")
    inst.timeout = 1000
    srq = constants.EventType.service_request
    inst.enable_event(srq, constants.EventMechanism.queue)
    inst.write("*SRE 4;BOGUS")
    response = inst.wait_on_event(srq, 1000)
    check(response.event.event_type == srq and not response.timed_out, "wait_on_event: service request")
    check(inst.read_stb() == 0x44, "read_stb: RQS and the error bit after SRQ")
    check(inst.read_stb() == 0x04, "read_stb: the poll cleared RQS")
    timed_out = inst.wait_on_event(srq, 0, capture_timeout=True)
    check(timed_out.timed_out, "wait_on_event: time-out captured")
    inst.disable_event(srq, constants.EventMechanism.queue)
    inst.write("*CLS")

    called = threading.Event()
    seen = {}

    def handler(session, event_type, context, user_handle):
        seen["session"] = session
        seen["type"] = event_type
        called.set()
        return constants.StatusCode.success

    user = inst.install_handler(srq, handler, 7)
    inst.enable_event(srq, constants.EventMechanism.handler)
    inst.write("BOGUS")
    check(called.wait(5), "install_handler: the handler is called")
    check(seen.get("session") == inst.session and seen.get("type") == srq,
          "install_handler: called with the session and the event type")
    inst.disable_event(srq, constants.EventMechanism.handler)
    inst.uninstall_handler(srq, handler, user)
    inst.write("*CLS")
    inst.read_stb()

    inst.write("*SRE 32;*ESE 1")
    threading.Timer(0.05, lambda: inst.write("*OPC")).start()
    inst.wait_for_srq(100000)  # 1 s on the scale of this bench
    check(inst.query("*ESR?").strip() == "1", "wait_for_srq: operation complete reported")
    inst.write("*SRE 0;*ESE 0;*CLS")
    inst.close()


def triggers_and_ren():
    card = rm.open_resource("GPIB0::13::INSTR")
    before = int(card.query("TRIG:COUN?"))
    card.assert_trigger()
    check(int(card.query("TRIG:COUN?")) == before + 1, "assert_trigger reaches the instrument")
    check(card.control_ren(constants.RENLineOperation.asrt_address) == constants.StatusCode.success,
          "control_ren")
    card.close()


def values():
    inst = rm.open_resource("GPIB0::14::INSTR")
    inst.read_termination = "\n"
    inst.write("MEM:DATA 1.5,2.5,-3")
    check(inst.query_ascii_values("MEM:DATA?") == [1.5, 2.5, -3.0], "query_ascii_values")
    data = [1, 10, 59, 2570, -2]  # bytes that are line feeds and ';'
    inst.write_binary_values("MEM:DATA ", data, datatype="h")
    inst.read_termination = None
    check(inst.query_binary_values("MEM:DATA?", datatype="h") == data, "query_binary_values")
    inst.close()


def asynchronous():
    inst = rm.open_resource("GPIB0::13::INSTR")
    done = constants.EventType.io_completion
    inst.enable_event(done, constants.EventMechanism.queue)
    inst.write("*IDN?")
    _, job, _ = rm.visalib.read_asynchronously(inst.session, 64)
    response = inst.wait_on_event(done, 100000)  # closes the event context when it goes
    event = response.event
    check(event.job_id == job and event.status == constants.StatusCode.success, "read_asynchronously completes")
    check(event.data == b"OTHERCO,MESSAGES,0,1.0\n", "the completion's data")
    inst.disable_event(done, constants.EventMechanism.queue)
    inst.close()


def block_moves():
    card = rm.open_resource("VXI0::24::INSTR", resource_pyclass=RegisterBasedResource)
    card.write_memory(constants.AddressSpace.a16, 0x08, 0x0005, 16)
    check(list(card.move_in(constants.AddressSpace.a16, 0x00, 3, 16)) == [0xFFFF, 0x0228, 0x000C],
          "move_in: ID, device type and status registers")
    check(list(card.move_in(constants.AddressSpace.a16, 0x08, 4, 16)) == [5, 0, 0, 0], "move_in: relay registers")
    card.move_out(constants.AddressSpace.a16, 0x08, 4, [0, 0, 0, 0], 16)
    check(card.read_memory(constants.AddressSpace.a16, 0x08, 16) == 0, "move_out opens the relays")
    card.close()


FAMILIES = [locks, service_requests, triggers_and_ren, values, asynchronous, block_moves]
for family in FAMILIES:
    try:
        family()
    except Exception as error:  # a family that raises is a failed family
        check(False, "%s raised %r" % (family.__name__, error))
rm.close()
if FAILED:
    sys.exit(1)
print("pyvisa_clients: passed")

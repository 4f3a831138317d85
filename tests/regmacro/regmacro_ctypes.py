"""A Python VISA client using viMacroExt through ctypes on the default
bench's R7316: both libraries are found on the loader path by bare name."""
import ctypes
import sys

if "--sanitized" in sys.argv[1:]:
    print("regmacro ctypes client: sanitized libraries need their runtime in Python; skipped")
    sys.exit(77)

visa = ctypes.CDLL("libvisa.so")
macro = ctypes.CDLL("libregmacro.so")

WIDE = ctypes.sizeof(ctypes.c_void_p) == 8
MacroValue = ctypes.c_uint64 if WIDE else ctypes.c_uint32


class MacroRecord(ctypes.Structure):
    _fields_ = [
        ("opcode", ctypes.c_uint16),
        ("reserved", ctypes.c_uint16),
        ("address", ctypes.c_void_p),
        ("value", MacroValue),
        ("value2", ctypes.c_uint32),
    ]


assert ctypes.sizeof(MacroRecord) == (32 if WIDE else 16)

VI_SUCCESS = 0
VI_SUCCESS_SYNC = 0x3FFF009B
VI_A16_SPACE = 1
OP_POKE16, OP_RMW16, OP_PEEK16, OP_POLL16 = 33, 48, 65, 16
SCRATCH, STATUS = 0x10, 0x04

visa.viOpen.argtypes = [ctypes.c_uint32, ctypes.c_char_p, ctypes.c_uint32, ctypes.c_uint32,
                        ctypes.POINTER(ctypes.c_uint32)]
visa.viMapAddress.argtypes = [ctypes.c_uint32, ctypes.c_uint16, ctypes.c_uint64 if WIDE else ctypes.c_uint32,
                              ctypes.c_uint64 if WIDE else ctypes.c_uint32, ctypes.c_uint16, ctypes.c_void_p,
                              ctypes.POINTER(ctypes.c_void_p)]
macro.viMacroExt.argtypes = [ctypes.c_uint32, ctypes.POINTER(MacroRecord), ctypes.c_uint32]
macro.viMacroExt.restype = ctypes.c_int32


def check(what, status, expected=VI_SUCCESS):
    if status != expected:
        sys.exit(f"{what}: status {status & 0xFFFFFFFF:#010x}, expected {expected:#010x}")


rm = ctypes.c_uint32()
vi = ctypes.c_uint32()
window = ctypes.c_void_p()
check("viOpenDefaultRM", visa.viOpenDefaultRM(ctypes.byref(rm)))
check("viOpen", visa.viOpen(rm, b"GPIB-VXI0::72::INSTR", 0, 0, ctypes.byref(vi)))
check("viMapAddress", visa.viMapAddress(vi, VI_A16_SPACE, 0, 0x40, 0, None, ctypes.byref(window)))

read_back = ctypes.c_uint16()
scratch = window.value + SCRATCH
records = (MacroRecord * 5)(
    MacroRecord(value=vi.value),
    MacroRecord(opcode=OP_POKE16, address=scratch, value=0xABCD),
    MacroRecord(opcode=OP_POLL16, address=window.value + STATUS, value=0x000C, value2=0x000C),
    MacroRecord(opcode=OP_RMW16, address=scratch, value=0x00FF, value2=0x1200),
    MacroRecord(opcode=OP_PEEK16, address=scratch, value=ctypes.addressof(read_back)),
)
status = macro.viMacroExt(vi, records, len(records)) & 0xFFFFFFFF
check("viMacroExt", status, VI_SUCCESS_SYNC)
if read_back.value != 0x12CD:
    sys.exit(f"scratch read {read_back.value:#06x}, expected 0x12cd")

visa.viUnmapAddress(vi)
visa.viClose(vi)
visa.viClose(rm)
print(f"regmacro ctypes client: scratch {read_back.value:#06x}")

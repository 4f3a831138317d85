/* viMacroExt in a 32-bit process: the 16-byte record and one list over the
 * VISA fake (linked first, so regmacro's dlopen finds it loaded). */
#include "FakeVisa.h"
#include "regmacro/regmacro.h"

#include <stdint.h>
#include <stdio.h>

#define CALLER 7u
#define HEADER 42u
#define SYNC ((ViStatus)0x3FFF009Bu)
#define VI_ERROR_IO_ ((ViStatus)0xBFFF003Eu)
#define ATTR_TMO 0x3FFF001Au

static int g_failures;

static void Expect(int ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "regmacro m32: %s\n", what);
        ++g_failures;
    }
}

static int Logged(ViUInt32 i, FakeCall call, ViSession vi, ViUInt32 arg, ViUInt32 value)
{
    const FakeCallRecord* r = fakevisa_calls() + i;
    return i < fakevisa_call_count() && r->call == call && r->vi == vi && r->arg == arg && r->value == value;
}

static void Layout(void)
{
    Expect(sizeof(void*) == 4, "not a 32-bit build");
    Expect(sizeof(MacroRecord) == 16, "record is not 16 bytes");
    Expect(offsetof(MacroRecord, address) == 4 && offsetof(MacroRecord, value) == 8 &&
               offsetof(MacroRecord, value2) == 12,
           "record offsets");
}

static void OwnPath(void)
{
    fakevisa_reset();
    fakevisa_set_attribute(HEADER, ATTR_TMO, 0, 0);
    fakevisa_set_register16(0x10, 0xABCD);
    ViUInt8* w = (ViUInt8*)fakevisa_window();
    ViUInt16 u16 = 0;
    ViUInt32 u32 = 0;
    MacroRecord list[] = {
        {.value = HEADER},
        {.opcode = MACRO_OP_RMW16, .address = w + 0x10, .value = 0x00FF, .value2 = 0x1200},
        {.opcode = 0xFFFF, .address = w + 0x10, .value = 0x9999},
        {.opcode = MACRO_OP_WAIT, .value = 2500},
        {.opcode = MACRO_OP_POLL16, .address = w + 0x10, .value = 0xFFFF, .value2 = 0x12CD},
        {.opcode = MACRO_OP_PEEK16, .address = w + 0x10, .value = (MacroValue)(uintptr_t)&u16},
        {.opcode = MACRO_OP_POKE32, .address = w + 0x20, .value = 0x89ABCDEFu},
        {.opcode = MACRO_OP_PEEK32, .address = w + 0x20, .value = (MacroValue)(uintptr_t)&u32},
    };
    Expect(viMacroExt(CALLER, list, sizeof list / sizeof list[0]) == SYNC, "own path status");
    Expect(Logged(0, FAKE_GET_ATTRIBUTE, CALLER, 0x0FFF0016u, 0), "vendor attribute asked first");
    Expect(Logged(1, FAKE_PEEK16, HEADER, 0x10, 0) && Logged(2, FAKE_POKE16, HEADER, 0x10, 0x12CD),
           "read-modify-write on the header session");
    Expect(Logged(3, FAKE_SLEEP, 0, 2, 0), "2500 us sleeps 2 ms");
    Expect(Logged(4, FAKE_GET_ATTRIBUTE, HEADER, ATTR_TMO, 0) && Logged(5, FAKE_PEEK16, HEADER, 0x10, 0),
           "poll matched at once");
    Expect(u16 == 0x12CD, "16-bit read back");
    Expect(u32 == 0x89ABCDEFu, "32-bit read back");
}

static void VendorPath(void)
{
    fakevisa_reset();
    fakevisa_set_attribute(CALLER, 0x0FFF0016u, 1, 0);
    fakevisa_set_cvmacro_status(VI_ERROR_IO_);
    MacroRecord list[2] = {{.value = HEADER}, {.opcode = MACRO_OP_POKE16, .value = 1}};
    Expect(viMacroExt(CALLER, list, 2) == VI_ERROR_IO_, "vendor status unchanged");
    Expect(Logged(1, FAKE_CV_MACRO, CALLER, 2, 0) && fakevisa_calls()[1].list == list, "list handed over");
}

int main(void)
{
    Layout();
    OwnPath();
    VendorPath();
    if (g_failures == 0)
        printf("regmacro m32: all checks passed\n");
    return g_failures == 0 ? 0 : 1;
}

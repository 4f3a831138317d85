/* A plain C VISA program using viMacroExt on the default bench's R7316:
 * write the scratch register, read-modify-write it, read it back. */
#include "regmacro/regmacro.h"
#include "visa/visa.h"

#include <stdio.h>

#define SCRATCH 0x10

static int Check(const char* what, ViStatus status, ViStatus expected)
{
    if (status == expected)
        return 0;
    fprintf(stderr, "%s: status 0x%08X, expected 0x%08X\n", what, (unsigned)status, (unsigned)expected);
    return 1;
}

int main(void)
{
    ViSession rm = VI_NULL;
    ViSession vi = VI_NULL;
    ViAddr window = VI_NULL;
    if (Check("viOpenDefaultRM", viOpenDefaultRM(&rm), VI_SUCCESS))
        return 1;
    if (Check("viOpen", viOpen(rm, "GPIB-VXI0::72::INSTR", VI_NULL, VI_NULL, &vi), VI_SUCCESS))
        return 1;
    if (Check("viMapAddress", viMapAddress(vi, VI_A16_SPACE, 0, 0x40, VI_FALSE, VI_NULL, &window), VI_SUCCESS))
        return 1;

    ViUInt8* scratch = (ViUInt8*)window + SCRATCH;
    ViUInt16 readBack = 0;
    MacroRecord list[5] = {
        {.value = vi},
        {.opcode = MACRO_OP_POKE16, .address = scratch, .value = 0xABCD},
        {.opcode = MACRO_OP_WAIT, .value = 1500},
        {.opcode = MACRO_OP_RMW16, .address = scratch, .value = 0x00FF, .value2 = 0x1200},
        {.opcode = MACRO_OP_PEEK16, .address = scratch, .value = (MacroValue)(uintptr_t)&readBack},
    };
    int failed = Check("viMacroExt", viMacroExt(vi, list, 5), VI_SUCCESS_SYNC);
    if (readBack != 0x12CD) {
        fprintf(stderr, "scratch read 0x%04X, expected 0x12CD\n", readBack);
        failed = 1;
    }

    viUnmapAddress(vi);
    viClose(vi);
    viClose(rm);
    if (!failed)
        printf("regmacro C client: scratch 0x%04X\n", readBack);
    return failed;
}

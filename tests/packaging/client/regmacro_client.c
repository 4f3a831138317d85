/* A program of someone else's, built against the installed regmacro only:
 * its header and library, and whatever VISA library the loader path offers,
 * reached by name at run time as regmacro itself does. On the default bench
 * it writes the R7316's scratch register, read-modify-writes it and reads it
 * back through one macro list. */
#include <regmacro/regmacro.h>

#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>

typedef ViStatus (*OpenDefaultRMFn)(ViSession*);
typedef ViStatus (*OpenFn)(ViSession, ViConstString, ViUInt32, ViUInt32, ViSession*);
typedef ViStatus (*MapAddressFn)(ViSession, ViUInt16, ViBusAddress, ViBusSize, ViBoolean, ViAddr, ViAddr*);
typedef ViStatus (*CloseFn)(ViObject);

/* From the VISA standard; a VISA installation's visa.h has them too. */
#define A16_SPACE 1                          /* VI_A16_SPACE */
#define SUCCESS_SYNC ((ViStatus)0x3FFF009Bu) /* VI_SUCCESS_SYNC */
#define SCRATCH 0x10

int main(void)
{
    void* visa = dlopen("libvisa.so.0", RTLD_NOW);
    if (!visa) {
        fprintf(stderr, "no VISA library: %s\n", dlerror());
        return 1;
    }
    OpenDefaultRMFn openDefaultRM = (OpenDefaultRMFn)dlsym(visa, "viOpenDefaultRM");
    OpenFn open = (OpenFn)dlsym(visa, "viOpen");
    MapAddressFn mapAddress = (MapAddressFn)dlsym(visa, "viMapAddress");
    CloseFn close = (CloseFn)dlsym(visa, "viClose");
    if (!openDefaultRM || !open || !mapAddress || !close) {
        fprintf(stderr, "the VISA library lacks an entry point\n");
        return 1;
    }

    ViSession rm = VI_NULL;
    ViSession vi = VI_NULL;
    ViAddr window = VI_NULL;
    if (openDefaultRM(&rm) != VI_SUCCESS || open(rm, "GPIB-VXI0::72::INSTR", VI_NULL, VI_NULL, &vi) != VI_SUCCESS ||
        mapAddress(vi, A16_SPACE, 0, 0x40, VI_FALSE, VI_NULL, &window) != VI_SUCCESS) {
        fprintf(stderr, "cannot open the bench's card\n");
        return 1;
    }

    ViUInt8* scratch = (ViUInt8*)window + SCRATCH;
    ViUInt16 readBack = 0;
    MacroRecord list[4] = {
        {.value = vi},
        {.opcode = MACRO_OP_POKE16, .address = scratch, .value = 0x5A5A},
        {.opcode = MACRO_OP_RMW16, .address = scratch, .value = 0xFF00, .value2 = 0x0033},
        {.opcode = MACRO_OP_PEEK16, .address = scratch, .value = (MacroValue)(uintptr_t)&readBack},
    };
    const ViStatus status = viMacroExt(vi, list, 4);
    close(vi);
    close(rm);
    if (status != SUCCESS_SYNC || readBack != 0x5A33) {
        fprintf(stderr, "viMacroExt: status 0x%08X, scratch 0x%04X, expected 0x5A33\n", (unsigned)status, readBack);
        return 1;
    }
    printf("regmacro client: scratch 0x%04X\n", readBack);
    return 0;
}

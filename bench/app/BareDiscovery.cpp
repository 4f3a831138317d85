// The baseline of discovery's per-resource cost: the bare library doing what
// discovery does for each resource, nothing else. It loads the bench named
// by VISA_SIM_BENCH, searches "?*INSTR", and for every resource found opens
// it, reads its interface type and identifies it (*IDN? on a message
// instrument, manufacturer id and model code on a register device), then
// closes it. The start-up benchmark times it from spawn to exit on 10 and
// on many resources.
#include <cstdio>
#include <cstring>

#include "visa/visa.h"

namespace {

void Identify(ViSession vi)
{
    ViUInt16 intf = 0;
    if (viGetAttribute(vi, VI_ATTR_INTF_TYPE, &intf) != VI_SUCCESS)
        return;
    if (intf == VI_INTF_GPIB) {
        static const char kQuery[] = "*IDN?\n";
        char reply[256];
        ViUInt32 n = 0;
        if (viWrite(vi, reinterpret_cast<ViConstBuf>(kQuery), sizeof kQuery - 1, &n) == VI_SUCCESS)
            viRead(vi, reinterpret_cast<ViPBuf>(reply), sizeof reply, &n);
        return;
    }
    ViUInt16 manf = 0;
    ViUInt16 model = 0;
    viGetAttribute(vi, VI_ATTR_MANF_ID, &manf);
    viGetAttribute(vi, VI_ATTR_MODEL_CODE, &model);
}

}  // namespace

int main()
{
    ViSession rm = VI_NULL;
    if (viOpenDefaultRM(&rm) != VI_SUCCESS)
        return 1;
    ViFindList list = VI_NULL;
    ViUInt32 count = 0;
    ViChar desc[VI_FIND_BUFLEN] = {};
    if (viFindRsrc(rm, "?*INSTR", &list, &count, desc) < VI_SUCCESS)
        return 1;
    for (ViUInt32 i = 0; i < count; ++i) {
        if (i > 0 && viFindNext(list, desc) < VI_SUCCESS)
            return 1;
        ViSession vi = VI_NULL;
        if (viOpen(rm, desc, VI_NULL, 2000, &vi) == VI_SUCCESS) {
            viSetAttribute(vi, VI_ATTR_TMO_VALUE, 2000);
            Identify(vi);
            viClose(vi);
        }
    }
    viClose(list);
    viClose(rm);
    std::printf("%u\n", static_cast<unsigned>(count));
    return 0;
}

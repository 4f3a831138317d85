// A bad bench file: the resource manager cannot open, and one message names
// the file, the line and the fault.
#include "visa/visa.h"

#include <gtest/gtest.h>

TEST(BadBench, ResourceManagerFailsWithOneMessage)
{
    testing::internal::CaptureStderr();
    ViSession rm = 0xDEAD;
    EXPECT_EQ(viOpenDefaultRM(&rm), VI_ERROR_SYSTEM_ERROR);
    EXPECT_EQ(rm, static_cast<ViSession>(VI_NULL));
    EXPECT_EQ(viOpenDefaultRM(&rm), VI_ERROR_SYSTEM_ERROR);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("bad bench file "), std::string::npos) << err;
    EXPECT_NE(err.find("bad.yaml, line 4: unknown key 'colour'\n"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line only: " << err;
}

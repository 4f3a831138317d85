// A resource manager session on the bench of the API tests, opened and
// closed around each test, with helpers to open and talk to resources.
#pragma once

#include "visa/visa.h"

#include <gtest/gtest.h>

#include <string>

class VisaApiTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(viOpenDefaultRM(&m_rm), VI_SUCCESS); }
    void TearDown() override { EXPECT_EQ(viClose(m_rm), VI_SUCCESS); }

    ViSession Open(const char* name)
    {
        ViSession vi = VI_NULL;
        EXPECT_EQ(viOpen(m_rm, name, VI_NULL, 0, &vi), VI_SUCCESS) << name;
        return vi;
    }

    static ViStatus Write(ViSession vi, const std::string& message)
    {
        ViUInt32 written = 0;
        const ViStatus status =
            viWrite(vi, reinterpret_cast<ViConstBuf>(message.data()), static_cast<ViUInt32>(message.size()), &written);
        if (status == VI_SUCCESS) {
            EXPECT_EQ(written, message.size());
        }
        return status;
    }

    // Reads at most `count` bytes.
    static std::string Read(ViSession vi, ViUInt32 count, ViStatus& status)
    {
        std::string buffer(count, '\0');
        ViUInt32 got = 0;
        status = viRead(vi, reinterpret_cast<ViPBuf>(buffer.data()), count, &got);
        buffer.resize(got);
        return buffer;
    }

    static std::string Query(ViSession vi, const std::string& message)
    {
        EXPECT_EQ(Write(vi, message), VI_SUCCESS);
        ViStatus status = VI_SUCCESS;
        std::string reply = Read(vi, 1024, status);
        EXPECT_EQ(status, VI_SUCCESS) << message;
        return reply;
    }

    ViSession m_rm = VI_NULL;
};

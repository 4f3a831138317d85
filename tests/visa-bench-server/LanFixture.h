// A running server on the gateway bench and an open resource manager of the
// library; skips when rpcbind is not to be had.
#pragma once

#include "ServerProcess.h"
#include "visa/visa.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace lantest {

inline const std::filesystem::path kBenches = std::filesystem::path(CVS_SOURCE_DIR) / "tests/visa-bench-server/benches";

class LanFixture : public ::testing::Test {
protected:
    // The server's bench, in kBenches.
    virtual const char* BenchFile() const { return "gateway.yaml"; }

    void SetUp() override
    {
        if (const std::string why = EnsureRpcbind(); !why.empty())
            GTEST_SKIP() << why;
        m_state = std::filesystem::temp_directory_path() / ("lan-state-" + std::to_string(::getpid()) + ".yaml");
        m_server =
            std::make_unique<ServerProcess>(std::vector<std::string>{"--bench", (kBenches / BenchFile()).string()},
                                            std::map<std::string, std::string>{{"VISA_SIM_STATE", m_state.string()}});
        ASSERT_TRUE(m_server->Ready()) << m_server->Log();
        ASSERT_EQ(viOpenDefaultRM(&m_rm), VI_SUCCESS);
    }
    void TearDown() override
    {
        if (m_rm)
            viClose(m_rm);
        m_server.reset();
        std::filesystem::remove(m_state);
    }

    // "%echo%" and "%box%" in a name stand for the two instruments' socket ports.
    std::string Name(std::string text) const
    {
        for (const auto& [mark, resource] :
             {std::pair{"%echo%", "GPIB0::5::INSTR"}, std::pair{"%box%", "GPIB0::9::INSTR"}})
            if (const auto at = text.find(mark); at != std::string::npos)
                text.replace(at, std::string(mark).size(), std::to_string(m_server->SocketPort(resource)));
        return text;
    }

    ViSession Open(const std::string& name, ViUInt32 timeout = 2000)
    {
        ViSession vi = VI_NULL;
        EXPECT_EQ(viOpen(m_rm, Name(name).c_str(), VI_NULL, 0, &vi), VI_SUCCESS) << name;
        if (vi)
            viSetAttribute(vi, VI_ATTR_TMO_VALUE, timeout);
        return vi;
    }

    static ViStatus WriteText(ViSession vi, const std::string& text)
    {
        ViUInt32 n = 0;
        return viWrite(vi, reinterpret_cast<ViConstBuf>(text.data()), static_cast<ViUInt32>(text.size()), &n);
    }

    static std::string ReadText(ViSession vi, ViUInt32 count = 256, ViStatus* status = nullptr)
    {
        std::string buffer(count, '\0');
        ViUInt32 n = 0;
        const ViStatus st = viRead(vi, reinterpret_cast<ViPBuf>(buffer.data()), count, &n);
        if (status)
            *status = st;
        buffer.resize(n);
        return buffer;
    }

    std::string Query(ViSession vi, const std::string& text)
    {
        EXPECT_EQ(WriteText(vi, text), VI_SUCCESS);
        return ReadText(vi);
    }

    ViSession m_rm = VI_NULL;
    std::unique_ptr<ServerProcess> m_server;
    std::filesystem::path m_state;
};

}  // namespace lantest

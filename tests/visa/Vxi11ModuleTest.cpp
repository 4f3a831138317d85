// The VXI-11 transport lives in libvisa-vxi11.so beside libvisa.so: a
// program that opens no VXI-11 resource never loads it (nor libtirpc), a
// library reached through a link finds the module beside the real file,
// and a module that is missing or unusable makes a VXI-11 open fail with
// VI_ERROR_RSRC_NFOUND and its reason, and VXI-11 discovery report why,
// never a crash. Each case in a child with a copy of the library in a
// folder of its own.
#include "FreshLibrary.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

bool Mapped(const char* file)
{
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find(file) != std::string::npos;
}

// What the child saw, one line each on standard error, for the parent to read.
void Say(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
}

void SayLoaded(const char* when)
{
    Say(std::string(when) + ": module " + (Mapped("libvisa-vxi11.so") ? "loaded" : "not loaded") + ", libtirpc " +
        (Mapped("libtirpc.so") ? "loaded" : "not loaded"));
}

// Opens the built-in card, a raw socket and then a VXI-11 instrument
// (nothing listens on loopback's port 5025 or VXI-11 server there, so both
// LAN opens fail), saying what was loaded after each.
int OpenEachKind(const VisaEntryPoints& api)
{
    ViSession rm = VI_NULL;
    if (api.openDefaultRM(&rm) != VI_SUCCESS)
        return 1;
    ViSession vi = VI_NULL;
    if (api.open(rm, const_cast<ViRsrc>("GPIB-VXI0::72::INSTR"), VI_NULL, 0, &vi) != VI_SUCCESS)
        return 2;
    api.close(vi);
    SayLoaded("after the simulated card");
    api.open(rm, const_cast<ViRsrc>("TCPIP0::127.0.0.1::5025::SOCKET"), VI_NULL, 0, &vi);
    SayLoaded("after a socket");
    const ViStatus status = api.open(rm, const_cast<ViRsrc>("TCPIP0::127.0.0.1::inst0::INSTR"), VI_NULL, 0, &vi);
    Say("VXI-11 open: " + std::to_string(status));
    SayLoaded("after VXI-11");
    api.close(rm);
    return 0;
}

// A search with VXI-11 discovery on (and nothing to send to: no broadcast,
// no mDNS), then its report.
int SearchWithDiscovery(const VisaEntryPoints& api)
{
    using Report = ViStatus (*)(ViChar[], ViUInt32);
    const auto lanDiscoveryReport = reinterpret_cast<Report>(dlsym(api.library, "cvsLanDiscoveryReport"));
    ViSession rm = VI_NULL;
    if (api.openDefaultRM(&rm) != VI_SUCCESS || !lanDiscoveryReport)
        return 1;
    ViFindList list = VI_NULL;
    ViUInt32 count = 0;
    ViChar first[256] = "";
    api.findRsrc(rm, const_cast<ViString>("?*INSTR"), &list, &count, first);
    ViChar report[1024] = "";
    lanDiscoveryReport(report, sizeof report);
    Say(std::string("report: ") + report);
    api.close(rm);
    return 0;
}

enum class Module {
    Absent,
    NotALibrary,    // a text file by the module's name
    NoEntry,        // a library that is no VXI-11 module
    AnotherBuild,   // a module whose interface number is not ours
    LinkToLibrary,  // only a link to the built library here: its own folder has the module
};

struct ModuleCase {
    const char* name;
    Module module;
    const char* reason;  // what the message names; null: the module loads
};

class Vxi11Module : public testing::TestWithParam<ModuleCase> {
protected:
    // The library to load, in a folder laid out as the case says.
    std::string Lay()
    {
        const std::string library = m_dir.Path().string() + "/libvisa.so.0";
        const std::string module = m_dir.Path().string() + "/libvisa-vxi11.so";
        const fs::path built = fs::canonical(CVS_LIB_DIR "/libvisa.so.0");
        switch (GetParam().module) {
        case Module::LinkToLibrary:
            fs::create_symlink(built, library);
            return library;
        case Module::Absent:
            break;
        case Module::NotALibrary:
            std::ofstream(module) << std::string(200, '#') << "\nnot a library, however long\n";
            break;
        case Module::NoEntry:
            fs::copy_file(fs::canonical(CVS_LIB_DIR "/libregmacro.so.1"), module);
            break;
        case Module::AnotherBuild:
            fs::copy_file(VXI11_ANOTHER_BUILD, module);
            break;
        }
        fs::copy_file(built, library);
        return library;
    }

    ScratchDir m_dir;
};

TEST_P(Vxi11Module, LoadedOnlyForVxi11AndItsFailureSaysWhy)
{
    const ModuleCase& c = GetParam();
    const ChildOutcome outcome = RunWithFreshLibrary({}, OpenEachKind, std::chrono::seconds(10), Lay());
    ASSERT_TRUE(outcome.finished) << outcome.standardError;
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    const std::string& said = outcome.standardError;
    EXPECT_NE(said.find("after the simulated card: module not loaded, libtirpc not loaded"), std::string::npos) << said;
    EXPECT_NE(said.find("after a socket: module not loaded, libtirpc not loaded"), std::string::npos) << said;
    if (c.reason) {
        EXPECT_NE(said.find("VXI-11 open: " + std::to_string(VI_ERROR_RSRC_NFOUND)), std::string::npos) << said;
        EXPECT_NE(said.find("libvisa: VXI-11 resources cannot be opened: "), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_NE(said.find("after VXI-11: module not loaded, libtirpc not loaded"), std::string::npos) << said;
    } else {
        EXPECT_EQ(said.find("cannot be opened"), std::string::npos) << said;
        EXPECT_NE(said.find("after VXI-11: module loaded, libtirpc loaded"), std::string::npos) << said;
    }
}

TEST_P(Vxi11Module, DiscoveryReportsWhyItDidNotRun)
{
    const ModuleCase& c = GetParam();
    const std::string settings = m_dir.Path().string() + "/lan-resources.conf";
    std::ofstream(settings) << "discover on\ndiscover-time 50\ndiscover-broadcast off\ndiscover-mdns off\n";
    const ChildOutcome outcome =
        RunWithFreshLibrary({{"VISA_LAN_RESOURCES", settings}}, SearchWithDiscovery, std::chrono::seconds(10), Lay());
    ASSERT_TRUE(outcome.finished) << outcome.standardError;
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    if (c.reason) {
        EXPECT_NE(outcome.standardError.find("report: VXI-11 discovery did not run: "), std::string::npos)
            << outcome.standardError;
        EXPECT_NE(outcome.standardError.find(c.reason), std::string::npos) << outcome.standardError;
    } else {
        EXPECT_NE(outcome.standardError.find("report: VXI-11 discovery asked nobody"), std::string::npos)
            << outcome.standardError;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Vxi11Module,
    testing::Values(ModuleCase{"Absent", Module::Absent, "libvisa-vxi11.so: cannot open shared object file"},
                    ModuleCase{"NotALibrary", Module::NotALibrary, "libvisa-vxi11.so: invalid ELF header"},
                    ModuleCase{"NoEntry", Module::NoEntry, "libvisa-vxi11.so: no cvsVxi11Entries in it"},
                    ModuleCase{"AnotherBuild", Module::AnotherBuild,
                               "libvisa-vxi11.so: made by another build (module interface 0,"},
                    ModuleCase{"LinkToLibrary", Module::LinkToLibrary, nullptr}),
    [](const testing::TestParamInfo<ModuleCase>& info) { return std::string(info.param.name); });

}  // namespace

// VISA_SIM_STATE: the library writes the card states when it is unloaded.
// The library is loaded with dlopen so that the test can unload it.
#include "visa/visa.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Owns one dlopen handle and gives it up when it goes out of scope. Copying is deleted because two
// owners would close the same handle twice.
class VisaLibrary {
public:
    // RTLD_NOW resolves every function at load, so a missing one shows in Loaded() and not in a
    // later call.
    VisaLibrary() : m_handle(dlopen("libvisa.so.0", RTLD_NOW | RTLD_LOCAL)) {}
    ~VisaLibrary() { Unload(); }
    VisaLibrary(const VisaLibrary&) = delete;
    VisaLibrary& operator=(const VisaLibrary&) = delete;

    bool Loaded() const { return m_handle != nullptr; }
    // F must match the exported function's real type, as dlsym knows only the name. The pointer is
    // dead once the library is unloaded.
    template <typename F>
    F* Get(const char* name) const
    {
        return reinterpret_cast<F*>(dlsym(m_handle, name));
    }
    void Unload()
    {
        if (m_handle)
            dlclose(m_handle);
        // Keeps the destructor from closing the handle again after an explicit Unload.
        m_handle = nullptr;
    }

private:
    void* m_handle;
};

// A file that cannot be opened reads as "", which the check made before the dump exists relies on.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(StateDump, WrittenAtUnload)
{
    std::string dir = (std::filesystem::temp_directory_path() / "visa-state-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in dir itself, so path can only be built
    // afterwards.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string path = dir + "/state.yaml";
    setenv("VISA_SIM_STATE", path.c_str(), 1);
    setenv("VISA_SIM_BENCH", "builtin", 1);
    {
        // The end of this block unloads the library, which writes the dump read below.
        VisaLibrary visa;
        ASSERT_TRUE(visa.Loaded()) << dlerror();
        auto openRm = visa.Get<decltype(viOpenDefaultRM)>("viOpenDefaultRM");
        auto open = visa.Get<decltype(viOpen)>("viOpen");
        auto write = visa.Get<decltype(viWrite)>("viWrite");
        ViSession rm = VI_NULL, vi = VI_NULL;
        ASSERT_EQ(openRm(&rm), VI_SUCCESS);
        ASSERT_EQ(open(rm, "GPIB-VXI0::72::INSTR", VI_NULL, 0, &vi), VI_SUCCESS);
        // 100 and 101 close and then open, hence two cycles each and no place in the closed list.
        for (const char* message : {"ROUT:CLOS (@103,141)", "ROUT:CLOS (@1(00:01))", "ROUT:OPEN (@100,101)", "BOGUS"})
            ASSERT_EQ(
                write(vi, reinterpret_cast<ViConstBuf>(message), static_cast<ViUInt32>(std::strlen(message)), nullptr),
                VI_SUCCESS);
        EXPECT_EQ(ReadFile(path), "") << "nothing is written before the library is unloaded";
        // The sessions are left open: unloading does not need them closed.
    }
    EXPECT_EQ(ReadFile(path), "cards:\n"
                              "  - resource: GPIB-VXI0::72::INSTR\n"
                              "    card_number: 1\n"
                              "    closed: [103, 141]\n"
                              "    cycles: {100: 2, 101: 2, 103: 1, 141: 1}\n"
                              "    errors: [[-113, \"Undefined header\"]]\n"
                              "    resets: 0\n");

    // Loaded again, the library starts from a fresh bench.
    {
        VisaLibrary visa;
        ASSERT_TRUE(visa.Loaded()) << dlerror();
        ViSession rm = VI_NULL;
        ASSERT_EQ(visa.Get<decltype(viOpenDefaultRM)>("viOpenDefaultRM")(&rm), VI_SUCCESS);
    }
    // The first dump held no empty closed list, so a match can only come from the second.
    EXPECT_NE(ReadFile(path).find("closed: []"), std::string::npos);
    // rmdir removes only an empty folder, so the file has to go first.
    unlink(path.c_str());
    rmdir(dir.c_str());
}

}  // namespace

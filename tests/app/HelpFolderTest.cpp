// The folders the program finds from its own: the help page's and the
// driver's, each with the build tree in the installed shape.
#include <gtest/gtest.h>

#include <filesystem>

#include "discovery/DriverFolder.h"
#include "app/HelpFolder.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    const char* name;
    fs::path (*find)(const fs::path&);
    const char* file;  // what the build tree holds there
};

class ProgramFolder : public ::testing::TestWithParam<Folder> {};

TEST_P(ProgramFolder, TheBuiltProgramFindsItsFileInTheBuildTree)
{
    EXPECT_TRUE(fs::is_regular_file(GetParam().find(CVS_BIN_DIR) / GetParam().file));
}

TEST_P(ProgramFolder, StaysUnderTheProgramsPrefixWithNoDotsLeft)
{
    const fs::path folder = GetParam().find("/opt/cvs/bin");
    EXPECT_EQ(folder.string().rfind("/opt/cvs/", 0), 0u) << folder;
    for (const auto& part : folder)
        EXPECT_NE(part, "..") << folder;
}

// An unknown program folder must never turn into the current directory.
TEST_P(ProgramFolder, IsEmptyWhenTheProgramFolderIsUnknownOrRelative)
{
    EXPECT_TRUE(GetParam().find({}).empty());
    EXPECT_TRUE(GetParam().find("bin").empty());
}

INSTANTIATE_TEST_SUITE_P(, ProgramFolder,
                         ::testing::Values(Folder{"Help", HelpFolder, "cvr7316.hlp"},
                                           Folder{"Driver", DriverFolder, "cvr7316_32.so"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

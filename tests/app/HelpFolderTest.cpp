#include <gtest/gtest.h>

#include <filesystem>

#include "app/HelpFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(HelpFolder, TheBuiltProgramFindsItsHelpPageInTheBuildTree)
{
    EXPECT_TRUE(fs::is_regular_file(HelpFolder(CVS_BIN_DIR) / "cvr7316.hlp"));
}

TEST(HelpFolder, StaysUnderTheProgramsPrefixWithNoDotsLeft)
{
    const fs::path folder = HelpFolder("/opt/cvs/bin");
    EXPECT_EQ(folder.string().rfind("/opt/cvs/", 0), 0u) << folder;
    for (const auto& part : folder)
        EXPECT_NE(part, "..") << folder;
}

// An unknown program folder must never turn into the current directory.
TEST(HelpFolder, IsEmptyWhenTheProgramFolderIsUnknownOrRelative)
{
    EXPECT_TRUE(HelpFolder({}).empty());
    EXPECT_TRUE(HelpFolder("bin").empty());
}

}  // namespace

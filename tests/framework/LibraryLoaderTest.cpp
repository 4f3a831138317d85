// The system loader tells where it found a library, and why it found none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/DynamicLibrary.h"

namespace {

TEST(LibraryLoader, TellsTheFullPathItFoundTheLibraryAt)
{
    fw::SystemLibraryLoader loader;
    const auto visa = loader.Load("libvisa.so");
    ASSERT_TRUE(visa) << loader.LastError();
    const std::filesystem::path path = visa->Path();
    EXPECT_TRUE(path.is_absolute()) << path;
    EXPECT_EQ(path.filename(), "libvisa.so");
    EXPECT_TRUE(std::filesystem::equivalent(path, std::filesystem::path(CVS_LIB_DIR) / "libvisa.so")) << path;
    EXPECT_EQ(loader.LastError(), "");
}

TEST(LibraryLoader, GivesTheLoadersOwnReasonForAFailure)
{
    fw::SystemLibraryLoader loader;
    EXPECT_FALSE(loader.Load("libcvs-no-such-library.so"));
    EXPECT_NE(loader.LastError().find("libcvs-no-such-library.so: cannot open shared object file"), std::string::npos)
        << loader.LastError();
    EXPECT_FALSE(loader.Load("lib/libvisa.so")) << "a path is never loaded";
    EXPECT_NE(loader.LastError().find("not a bare file name"), std::string::npos) << loader.LastError();
}

// A private folder is searched after the loader path, so a library found
// there (a vendor's) wins; a relative folder is never searched.
TEST(LibraryLoader, SearchesItsPrivateFoldersAfterTheLoaderPath)
{
    const std::filesystem::path lib = CVS_LIB_DIR;
    fw::SystemLibraryLoader loader({lib / "no-such-folder", "lib", lib});
    const auto visa = loader.Load("libvisa.so");
    ASSERT_TRUE(visa) << loader.LastError();
    EXPECT_TRUE(std::filesystem::equivalent(visa->Path(), lib / "libvisa.so")) << visa->Path();

    EXPECT_FALSE(loader.Load("libcvs-no-such-library.so"));
    const std::string error = loader.LastError();
    EXPECT_NE(error.find("libcvs-no-such-library.so: cannot open shared object file"), std::string::npos) << error;
    EXPECT_NE(error.find("not in " + (lib / "no-such-folder").string()), std::string::npos) << error;
    EXPECT_EQ(error.find("not in lib "), std::string::npos) << "a relative folder was searched: " << error;
}

}  // namespace

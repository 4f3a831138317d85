#include "discovery/DriverFolder.h"

#include "cvs/InstallDirs.h"

std::filesystem::path DriverFolder(const std::filesystem::path& programDir)
{
    if (programDir.empty() || programDir.is_relative())
        return {};
    return (programDir / CVS_LIB_FROM_BIN).lexically_normal();
}

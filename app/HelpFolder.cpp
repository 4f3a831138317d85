/*
 * Derives the data folder from an absolute program folder and normalizes the path.
 */
#include "app/HelpFolder.h"

#include "cvs/InstallDirs.h"

std::filesystem::path HelpFolder(const std::filesystem::path& programDir)
{
    if (programDir.empty() || programDir.is_relative())
        return {};
    return (programDir / CVS_DATA_FROM_BIN).lexically_normal();
}

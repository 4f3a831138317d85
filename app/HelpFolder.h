#pragma once
// Where the help page lies: the program's data folder, found from the
// program's own folder, the same way installed and in the build tree.
#include <filesystem>

// The data folder for a program in programDir; empty when programDir is
// unknown, so that no help page is ever looked up in the current directory.
std::filesystem::path HelpFolder(const std::filesystem::path& programDir);

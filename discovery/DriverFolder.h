#pragma once
// Where the card's driver lies: the program's private library folder, found
// from the program's own folder, the same way installed and in the build
// tree. The loader's own search comes first, so a vendor's driver wins.
#include <filesystem>

// The private library folder for a program in programDir; empty when
// programDir is unknown, so that nothing is ever loaded from the current
// directory.
std::filesystem::path DriverFolder(const std::filesystem::path& programDir);

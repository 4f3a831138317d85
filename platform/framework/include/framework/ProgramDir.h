#pragma once
// The folder of the running executable, from which a program finds its
// private libraries and data files the same way installed and in the build
// tree.
#include <filesystem>

namespace fw {

// Empty when it cannot be told.
std::filesystem::path ProgramDir();

}  // namespace fw

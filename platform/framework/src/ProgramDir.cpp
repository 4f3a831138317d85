/*
 * Finds the running program's folder through Linux's /proc link; empty on failure.
 */
#include "framework/ProgramDir.h"

namespace fw {

std::filesystem::path ProgramDir()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return exe.parent_path();
}

}  // namespace fw

#pragma once
// The texts of --help and --version, which the program prints and then
// ends, before any window, display or library is needed.
#include <string>

// `helpPage`: where the help command finds the help page.
std::string UsageText(const std::string& helpPage);
// "cvs7316 " and the version of the build.
std::string VersionText();

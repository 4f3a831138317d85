#pragma once
// The texts of --help and --version.
#include <string>

std::string CtlUsageText();
std::string CtlVersionText();

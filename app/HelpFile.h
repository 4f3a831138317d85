#pragma once
// The help page's file name: the help command opens it, --help tells where.
inline constexpr const char* kHelpFile = "cvr7316.hlp";

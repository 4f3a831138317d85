// The command line of visa-bench-server.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace benchserver {

struct ServerOptions {
    std::string benchFile;  // empty: the built-in bench
    std::string listen = "127.0.0.1";
    unsigned short socketPort = 5025;  // the first instrument's; 0: any free ports
    bool help = false;
};

struct ParsedOptions {
    std::optional<ServerOptions> options;
    std::string error;  // why not, when options is empty
};

ParsedOptions ParseServerOptions(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace benchserver

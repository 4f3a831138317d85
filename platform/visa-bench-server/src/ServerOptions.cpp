#include "ServerOptions.h"

#include <arpa/inet.h>

namespace benchserver {

const char* const kUsage = "usage: visa-bench-server [--bench FILE] [--listen ADDRESS] [--socket-port N]\n"
                           "Serves the instruments of a simulated bench over VXI-11 and raw sockets.\n"
                           "  --bench FILE       the bench file (default: the built-in bench)\n"
                           "  --listen ADDRESS   the IPv4 address to serve on (default 127.0.0.1)\n"
                           "  --socket-port N    the raw socket port of the first instrument, the next\n"
                           "                     ones following it (default 5025; 0: any free ports)\n";

ParsedOptions ParseServerOptions(const std::vector<std::string>& args)
{
    ServerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        std::string value;
        std::string name = arg;
        if (const auto equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        } else if (arg == "--bench" || arg == "--listen" || arg == "--socket-port") {
            if (i + 1 >= args.size())
                return {std::nullopt, "option " + arg + " needs a value"};
            value = args[++i];
        } else {
            return {std::nullopt, "unknown argument '" + arg + "'"};
        }
        if (name == "--bench") {
            if (value.empty())
                return {std::nullopt, "--bench needs a file name"};
            options.benchFile = value;
        } else if (name == "--listen") {
            in_addr address{};
            if (::inet_pton(AF_INET, value.c_str(), &address) != 1)
                return {std::nullopt, "--listen needs an IPv4 address, not '" + value + "'"};
            options.listen = value;
        } else if (name == "--socket-port") {
            std::size_t used = 0;
            long port = -1;
            try {
                port = std::stol(value, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != value.size() || value.empty() || port < 0 || port > 65535)
                return {std::nullopt, "--socket-port needs a port number 0-65535, not '" + value + "'"};
            options.socketPort = static_cast<unsigned short>(port);
        } else {
            return {std::nullopt, "unknown option '" + name + "'"};
        }
    }
    return {options, {}};
}

}  // namespace benchserver

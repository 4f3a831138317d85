/*
 * Turns the argument list into a ServerOptions, or into an error text at the first argument it
 * cannot take. Each turn splits an argument into name and value, then checks the value for that
 * name before storing it. Options left out keep the defaults of ServerOptions; a repeated option
 * overwrites the earlier value, except --allow, which adds to a list.
 */
#include "ServerOptions.h"

#include <algorithm>
#include <arpa/inet.h>

namespace benchserver {

// The defaults here are plain text that repeats the initial values in ServerOptions, so the two
// must be changed together.
const char* const kUsage = "usage: visa-bench-server [--bench FILE] [--listen ADDRESS] [--socket-port N]\n"
                           "                         [--allow ADDRESS[/PREFIX]]... [--max-message BYTES]\n"
                           "                         [--max-connections N] [--advertise]\n"
                           "Serves the instruments of a simulated bench over VXI-11 and raw sockets.\n"
                           "  --bench FILE       the bench file (default: the built-in bench)\n"
                           "  --listen ADDRESS   the IPv4 address to serve on (default 127.0.0.1)\n"
                           "  --socket-port N    the raw socket port of the first instrument, the next\n"
                           "                     ones following it (default 5025; 0: any free ports)\n"
                           "  --allow ADDRESS[/PREFIX]  take clients from this network only; repeatable\n"
                           "                     (default: loopback when listening on loopback, else any)\n"
                           "  --max-message BYTES  the longest message a client may send (default 16M;\n"
                           "                     K and M may follow the number)\n"
                           "  --max-connections N  clients connected at once (default 64)\n"
                           "  --advertise        publish the instruments by mDNS/DNS-SD (avahi daemon)\n";

namespace {

// "4096", "64K", "16M"; nullopt for anything else.
std::optional<std::size_t> ParseSize(const std::string& text)
{
    // With no other character present find_first_not_of gives npos, which min turns into the full
    // length.
    const std::size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
    // Nine digits keep stoul within range, and one character at most may follow: "64KB" is
    // refused.
    if (digits == 0 || digits > 9 || text.size() > digits + 1)
        return std::nullopt;
    std::size_t value = std::stoul(text.substr(0, digits));
    const char unit = digits < text.size() ? text[digits] : '\0';
    // Units are binary: "64K" is 64 << 10 = 65536, "16M" is 16777216.
    if (unit == 'K' || unit == 'k')
        value <<= 10;
    else if (unit == 'M' || unit == 'm')
        value <<= 20;
    else if (unit != '\0')
        return std::nullopt;
    return value;
}

}  // namespace

ParsedOptions ParseServerOptions(const std::vector<std::string>& args)
{
    ServerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help, so a bad argument later in the line still yields an
            // error.
            options.help = true;
            continue;
        }
        if (arg == "--advertise") {
            options.advertise = true;
            continue;
        }
        std::string value;
        std::string name = arg;
        // Splits --name=value at the first '=', so the value may itself contain one. The name is
        // not checked here: "--foo=1" gets through and is refused by the last branch below.
        if (const auto equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        } else if (arg == "--bench" || arg == "--listen" || arg == "--socket-port" || arg == "--allow" ||
                   arg == "--max-message" || arg == "--max-connections") {
            // The next argument is taken as the value whatever it looks like, so "--bench --help"
            // names a file called --help.
            if (i + 1 >= args.size())
                return {std::nullopt, "option " + arg + " needs a value"};
            value = args[++i];
        } else {
            return {std::nullopt, "unknown argument '" + arg + "'"};
        }
        if (name == "--bench") {
            // An empty value can come from "--bench=", and an empty benchFile would mean the
            // built-in bench.
            if (value.empty())
                return {std::nullopt, "--bench needs a file name"};
            options.benchFile = value;
        } else if (name == "--listen") {
            in_addr address{};
            // Checked here but stored as text.
            if (::inet_pton(AF_INET, value.c_str(), &address) != 1)
                return {std::nullopt, "--listen needs an IPv4 address, not '" + value + "'"};
            options.listen = value;
        } else if (name == "--socket-port") {
            std::size_t used = 0;
            long port = -1;
            try {
                port = std::stol(value, &used);
            } catch (const std::exception&) {
                // Zero differs from the length of any non-empty value, so text stol rejects fails
                // the test below.
                used = 0;
            }
            // `used` must cover the whole value, which refuses "5025x". Empty text needs its own
            // test, since its length equals the zero in `used`.
            if (used != value.size() || value.empty() || port < 0 || port > 65535)
                return {std::nullopt, "--socket-port needs a port number 0-65535, not '" + value + "'"};
            options.socketPort = static_cast<unsigned short>(port);
        } else if (name == "--allow") {
            const auto network = ParseNetwork(value);
            if (!network)
                return {std::nullopt, "--allow needs an IPv4 address with an optional /PREFIX, not '" + value + "'"};
            options.allow.push_back(*network);
        } else if (name == "--max-message") {
            const auto bytes = ParseSize(value);
            // The bounds are inclusive, so both "1K" and "1024M" (1 << 30) are accepted.
            if (!bytes || *bytes < 1024 || *bytes > (std::size_t{1} << 30))
                return {std::nullopt, "--max-message needs a size from 1K to 1024M, not '" + value + "'"};
            options.maxMessage = *bytes;
        } else if (name == "--max-connections") {
            const auto count = ParseSize(value);
            // ParseSize would read "2K" as 2048; the digit test refuses units for a count.
            if (!count || value.find_first_not_of("0123456789") != std::string::npos || *count < 1 || *count > 10000)
                return {std::nullopt, "--max-connections needs a number 1-10000, not '" + value + "'"};
            options.maxConnections = *count;
        } else {
            // Reached by --name=value forms with an unknown name, and by "--help=x" or
            // "--advertise=x", since those two match only when written bare.
            return {std::nullopt, "unknown option '" + name + "'"};
        }
    }
    return {options, {}};
}

}  // namespace benchserver

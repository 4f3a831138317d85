#include "sim/StateDump.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace visasim {
namespace {

// A YAML double-quoted scalar.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

std::string FormatStateDump(const std::vector<DumpedCard>& cards)
{
    std::string out = cards.empty() ? "cards: []\n" : "cards:\n";
    for (const DumpedCard& card : cards) {
        const SimDevice::CardState& s = card.state;
        out += "  - resource: " + card.resource + "\n";
        out += "    card_number: " + std::to_string(s.cardNumber) + "\n";
        out += "    closed: [";
        for (std::size_t i = 0; i < s.closed.size(); ++i)
            out += (i ? ", " : "") + std::to_string(s.closed[i]);
        out += "]\n    cycles: {";
        for (std::size_t i = 0; i < s.cycles.size(); ++i)
            out += (i ? ", " : "") + std::to_string(s.cycles[i].first) + ": " + std::to_string(s.cycles[i].second);
        out += "}\n    errors: [";
        for (std::size_t i = 0; i < s.errors.size(); ++i)
            out += (i ? ", [" : "[") + std::to_string(s.errors[i].code) + ", " + Quoted(s.errors[i].message) + "]";
        out += "]\n";
        out += "    resets: " + std::to_string(s.resets) + "\n";
    }
    return out;
}

std::string WriteStateFile(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::string("cannot open it: ") + std::strerror(errno);
    // Blocking again once open, so a slow reader of a FIFO gets it all.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string error;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = "only " + std::to_string(done) + " of " + std::to_string(text.size()) +
                    " bytes written: " + (n < 0 ? std::strerror(errno) : "the file takes no more");
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && error.empty() && errno != EINTR)
        error = std::string("cannot close it: ") + std::strerror(errno);
    return error;
}

}  // namespace visasim

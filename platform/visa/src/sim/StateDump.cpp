/*
 * Formats the final card states as YAML and stores the text so that a regular file is replaced
 * whole or not at all. FormatStateDump builds the complete text in memory; WriteStateFile then
 * picks the way by what lstat finds at the path. A FIFO or character device goes to WriteStream, a
 * directory is refused, and the rest goes through a temporary file and a rename. Errors travel as
 * text, with an empty string for success, and the first failure is the one reported.
 */
#include "sim/StateDump.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace visasim {
namespace {

// A YAML double-quoted scalar.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    // Unsigned, so bytes from 0x80 up compare as large values, not negative ones, and print as two
    // hex digits. A newline comes out as \x0A.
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
    // A bare "cards:" with nothing below it would read back as null, so an empty list is spelled
    // out.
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
        // Each error is a pair in a list of its own: two of them give [[1, "a"], [2, "b"]].
        for (std::size_t i = 0; i < s.errors.size(); ++i)
            out += (i ? ", [" : "[") + std::to_string(s.errors[i].code) + ", " + Quoted(s.errors[i].message) + "]";
        out += "]\n";
        out += "    resets: " + std::to_string(s.resets) + "\n";
    }
    return out;
}

namespace {

// Writes all of `text` to `fd`; empty, or what failed.
std::string WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A signal that interrupts the call before any byte is taken is no failure; the same part
        // is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 sets no errno, hence its own wording, and treating it as a failure keeps
        // the loop from spinning.
        if (n <= 0)
            return "only " + std::to_string(done) + " of " + std::to_string(text.size()) +
                   " bytes written: " + (n < 0 ? std::strerror(errno) : "the file takes no more");
        done += static_cast<std::size_t>(n);
    }
    return {};
}

// A FIFO or a device is a stream, not a file to replace: written directly.
std::string WriteStream(const std::string& path, const std::string& text)
{
    // With O_NONBLOCK, opening a FIFO that has no reader fails at once instead of waiting.
    // O_NOFOLLOW refuses a link that took the path's place after the lstat, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::string("cannot open it: ") + std::strerror(errno);
    // Blocking again once open, so a slow reader of a FIFO gets it all.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string error = WriteAll(fd, text);
    if (::close(fd) != 0 && error.empty() && errno != EINTR)
        error = std::string("cannot close it: ") + std::strerror(errno);
    return error;
}

}  // namespace

std::string WriteStateFile(const std::string& path, const std::string& text)
{
    struct stat info {};
    // lstat looks at a link itself, so a link to a FIFO or directory counts as neither and is
    // replaced by the rename.
    const bool exists = ::lstat(path.c_str(), &info) == 0;
    if (exists && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)))
        return WriteStream(path, text);
    if (exists && S_ISDIR(info.st_mode))
        return std::string("cannot open it: ") + std::strerror(EISDIR);
    // A new file beside the old one, renamed over it once whole: a failed
    // write leaves the old file as it was, and a symbolic link at the path
    // is replaced, never written through.
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The same folder keeps both names on one file system, which rename needs. "out/state.yaml"
    // gives "out/.state.yaml.XXXXXX", and a bare "state.yaml" gives "./.state.yaml.XXXXXX".
    std::string temp = folder + (slash == std::string::npos ? "/." : ".") + name + ".XXXXXX";
    // Fills in the X's within temp itself, so temp is the real name for the rename and unlink
    // below.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return std::string("cannot open it: ") + std::strerror(errno);
    const std::string kept = exists ? "; the previous file is kept" : "";
    std::string error = WriteAll(fd, text);
    // mkostemp creates the file readable by its owner only; fchmod sets the final mode whatever
    // the umask.
    if (error.empty() && ::fchmod(fd, 0644) != 0)
        error = std::string("cannot set its mode: ") + std::strerror(errno);
    // Must come before the rename, or a crash could leave the new name on data that never reached
    // the disk.
    if (error.empty() && ::fsync(fd) != 0)
        error = std::string("cannot flush it: ") + std::strerror(errno);
    // Closed even after an earlier error, so the descriptor does not leak; that earlier error is
    // kept.
    if (::close(fd) != 0 && error.empty() && errno != EINTR)
        error = std::string("cannot close it: ") + std::strerror(errno);
    if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0)
        error = std::string("cannot put it in place: ") + std::strerror(errno);
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error + kept;
    }
    return {};
}

}  // namespace visasim

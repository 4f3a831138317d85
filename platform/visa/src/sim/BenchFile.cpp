#include "sim/BenchFile.h"

#include "sim/BenchParser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace visasim {
namespace {

// A bench describes a few resources; anything this large is no bench.
constexpr off_t kMaxBenchSize = 16 * 1024 * 1024;

const char* FileKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "no regular file";
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Two copies would close the same descriptor number twice.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// Reads errno, so it must be called directly after the system call that failed.
[[noreturn]] void FailWithErrno(const char* what)
{
    throw BenchError(0, std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

std::string ReadBenchFile(const std::string& path)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer. The type is
    // then checked on the open file, so nothing can swap it in between.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0)
        FailWithErrno("the file cannot be opened");
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
        FailWithErrno("the file cannot be examined");
    if (!S_ISREG(info.st_mode))
        throw BenchError(0, std::string("the file is ") + FileKind(info.st_mode) + ", not a regular file");
    // This size is only a first check. The file can still grow while it is read, so the loop below
    // counts again.
    if (info.st_size > kMaxBenchSize)
        throw BenchError(0, "the file is larger than 16 MiB");
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        // A signal interrupted the call before any data came; this is no error of the file.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            FailWithErrno("the file cannot be read");
        if (n == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(n));
        // Tested after each append, so the text exceeds the limit by at most one buffer.
        if (text.size() > static_cast<std::size_t>(kMaxBenchSize))
            throw BenchError(0, "the file is larger than 16 MiB");
    }
}

}  // namespace visasim

/*
 * Builds the new contents in a temporary file beside the target and renames it into place as the
 * last step that can fail. Until then the target is untouched, and an error after the temporary
 * file exists removes that file. Mode, data, fsync, close and rename must stay in this order, or
 * the new name could appear before its contents are on disk.
 */
#include "model/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace {

// Sole owner of a descriptor, closed on every return path; a negative value means there is none.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // write may take fewer bytes than offered: if 4 of 10 are taken, the loop goes on with the
        // other 6.
        data.remove_prefix(std::size_t(n));
    }
    return true;
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::string& fileName, std::string_view contents)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(fileName);
    if (fs::symlink_status(target, ec).type() == fs::file_type::symlink) {
        // rename would replace the link itself, so the path is resolved first.
        target = fs::weakly_canonical(target, ec);
        if (ec)
            return ec.message();
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    // O_EXCL on a name of our own: never writes through someone else's file.
    std::random_device random;
    std::string temp;
    int raw = -1;
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        temp =
            (folder / ("." + target.filename().string() + "." + std::to_string(random() % 1000000) + ".tmp")).string();
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw < 0 && errno != EEXIST)
            return std::string(std::strerror(errno));
    }
    if (raw < 0)
        return std::string(std::strerror(EEXIST));
    Fd fd(raw);
    // The error number arrives by value, so unlink cannot change it.
    auto failed = [&](int error) {
        ::unlink(temp.c_str());
        return std::optional<std::string>(std::strerror(error));
    };

    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd.Get(), old.st_mode & 07777) != 0)
        return failed(errno);
    if (!WriteAll(fd.Get(), contents) || ::fsync(fd.Get()) != 0)
        return failed(errno);
    // Released first, so the destructor does not close it again.
    if (::close(fd.Release()) != 0)
        return failed(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return failed(errno);
    // The rename itself reaches the disk with the folder.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
    return std::nullopt;
}

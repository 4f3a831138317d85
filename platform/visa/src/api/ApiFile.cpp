// viReadToFile and viWriteFromFile: a transfer between the instrument and
// a file, with the same END, termination and time-out rules as viRead and
// viWrite. Opening never waits (a FIFO without its other end is refused).
#include "api/ApiSupport.h"
#include "api/Trace.h"
#include "session/Events.h"
#include "session/MessageIo.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

using namespace visasim;

namespace {

constexpr std::size_t kChunk = 65536;

ViStatus FileSession(ViSession vi, std::shared_ptr<Session>& out)
{
    const ViStatus status = UsableSession(vi, out);
    if (status == VI_ERROR_INV_OBJECT)
        return status;
    if (!out->link->IsMessageBased())
        return VI_ERROR_NSUP_OPER;
    return status;
}

class File {
public:
    File(const char* name, int flags) : m_fd(::open(name, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644))
    {
        if (m_fd >= 0)
            ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    }
    ~File()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    bool Open() const { return m_fd >= 0; }
    bool WriteAll(const char* data, std::size_t n)
    {
        while (n > 0) {
            const ssize_t done = ::write(m_fd, data, n);
            if (done < 0 && errno == EINTR)
                continue;
            if (done <= 0)
                return false;
            data += done;
            n -= static_cast<std::size_t>(done);
        }
        return true;
    }
    // Bytes read, 0 at the end, -1 on an error.
    ssize_t Read(char* data, std::size_t n)
    {
        for (;;) {
            const ssize_t done = ::read(m_fd, data, n);
            if (done < 0 && errno == EINTR)
                continue;
            return done;
        }
    }

private:
    int m_fd;
};

}  // namespace

extern "C" {

static ViStatus viReadToFileCall(ViSession vi, ViConstString filename, ViUInt32 cnt, ViPUInt32 retCnt)
{
    if (retCnt)
        *retCnt = 0;
    std::shared_ptr<Session> s;
    if (const ViStatus status = FileSession(vi, s); status != VI_SUCCESS)
        return status;
    if (!filename)
        return VI_ERROR_USER_BUF;
    bool append;
    {
        std::lock_guard lock(s->mutex);
        append = s->fileAppend;
    }
    File file(filename, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC));
    if (!file.Open())
        return VI_ERROR_FILE_ACCESS;
    std::lock_guard io(s->io);
    std::vector<char> chunk(std::min<std::size_t>(kChunk, cnt));
    ViUInt32 total = 0;
    ViStatus status = cnt == 0 ? VI_SUCCESS_MAX_CNT : VI_SUCCESS;
    while (total < cnt) {
        std::size_t got = 0;
        status = ReceiveBytes(*s, chunk.data(), std::min<std::size_t>(chunk.size(), cnt - total), got);
        if (got > 0 && !file.WriteAll(chunk.data(), got)) {
            status = VI_ERROR_FILE_IO;
            break;
        }
        total += static_cast<ViUInt32>(got);
        if (status != VI_SUCCESS_MAX_CNT)
            break;  // END, the termination character, or a failure
    }
    if (retCnt)
        *retCnt = total;
    return status;
}

VI_API ViStatus viReadToFile(ViSession vi, ViConstString filename, ViUInt32 cnt, ViPUInt32 retCnt)
{
    return trace::Traced<viReadToFileCall>(vi, "viReadToFile", vi, filename, cnt, retCnt);
}

static ViStatus viWriteFromFileCall(ViSession vi, ViConstString filename, ViUInt32 cnt, ViPUInt32 retCnt)
{
    if (retCnt)
        *retCnt = 0;
    std::shared_ptr<Session> s;
    if (const ViStatus status = FileSession(vi, s); status != VI_SUCCESS)
        return status;
    if (!filename)
        return VI_ERROR_USER_BUF;
    File file(filename, O_RDONLY);
    if (!file.Open())
        return VI_ERROR_FILE_ACCESS;
    std::string data;
    std::vector<char> chunk(kChunk);
    while (data.size() < cnt) {
        const ssize_t n = file.Read(chunk.data(), std::min<std::size_t>(chunk.size(), cnt - data.size()));
        if (n < 0)
            return VI_ERROR_FILE_IO;
        if (n == 0)
            break;  // a shorter file is sent whole
        data.append(chunk.data(), static_cast<std::size_t>(n));
    }
    bool end;
    {
        std::lock_guard lock(s->mutex);
        end = s->sendEnd;
    }
    std::lock_guard io(s->io);
    if (const ViStatus status = SendBytes(*s, data, end); status != VI_SUCCESS)
        return status;
    if (retCnt)
        *retCnt = static_cast<ViUInt32>(data.size());
    return VI_SUCCESS;
}

VI_API ViStatus viWriteFromFile(ViSession vi, ViConstString filename, ViUInt32 cnt, ViPUInt32 retCnt)
{
    return trace::Traced<viWriteFromFileCall>(vi, "viWriteFromFile", vi, filename, cnt, retCnt);
}

}  // extern "C"

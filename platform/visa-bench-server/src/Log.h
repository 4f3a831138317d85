// The server's log: whole lines on standard error, never interleaved.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace benchserver {

class Log {
public:
    void Line(const std::string& text)
    {
        std::lock_guard lock(m_mutex);
        std::fprintf(stderr, "visa-bench-server: %s\n", text.c_str());
        std::fflush(stderr);
    }

private:
    std::mutex m_mutex;
};

}  // namespace benchserver

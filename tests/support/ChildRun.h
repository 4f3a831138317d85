#pragma once
// Runs one discovery in a child process, so that each case meets a VISA
// library that reads its bench afresh (the simulated library reads the
// bench once per process), and hands back what the child saw.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// Length-prefixed fields, so any text (blanks, line feeds) survives.
class FieldWriter {
public:
    FieldWriter& Put(const std::string& text)
    {
        m_out << text.size() << ':' << text;
        return *this;
    }
    FieldWriter& Put(long long value) { return Put(std::to_string(value)); }
    FieldWriter& Put(const std::vector<std::string>& list)
    {
        Put(static_cast<long long>(list.size()));
        for (const auto& s : list)
            Put(s);
        return *this;
    }
    std::string Text() const { return m_out.str(); }

private:
    std::ostringstream m_out;
};

class FieldReader {
public:
    explicit FieldReader(std::string text) : m_text(std::move(text)) {}
    std::string Text()
    {
        const auto colon = m_text.find(':', m_pos);
        if (colon == std::string::npos)
            throw std::runtime_error("truncated child report");
        const std::size_t n = std::stoul(m_text.substr(m_pos, colon - m_pos));
        std::string s = m_text.substr(colon + 1, n);
        m_pos = colon + 1 + n;
        return s;
    }
    long long Number() { return std::stoll(Text()); }
    std::vector<std::string> List()
    {
        std::vector<std::string> list(static_cast<std::size_t>(Number()));
        for (auto& s : list)
            s = Text();
        return list;
    }

private:
    std::string m_text;
    std::size_t m_pos = 0;
};

// The child's report, or nothing when it crashed or exited abnormally.
// With exitNormally the child ends through exit(), so the libraries it
// loaded run their unload code (the simulated VISA library writes its
// state dump then); otherwise through _exit(). A child that handed over its
// whole report and then failed only in that exit code (a sanitizer finding
// what the toolkit leaves behind at exit) still counts.
inline std::optional<std::string> RunInChild(const std::function<std::string()>& body, bool exitNormally = false)
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        close(fds[0]);
        std::string report;
        try {
            report = body();
        } catch (...) {
            _exit(3);
        }
        const char* p = report.data();
        std::size_t left = report.size();
        while (left > 0) {
            const ssize_t n = write(fds[1], p, left);
            if (n <= 0)
                _exit(4);
            p += n;
            left -= std::size_t(n);
        }
        close(fds[1]);
        if (exitNormally)
            std::exit(0);
        _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, std::size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && !(exitNormally && !report.empty())))
        return std::nullopt;
    return report;
}

/*
 * Picks a label file, checks that it can be read and streams it into a LabelFileReader.
 * ReadLabelFile runs LabelFileProblem before opening, then passes chunks through TextModeFilter,
 * which feeds the reader one character at a time. Labels are filled through the reference given to
 * the reader, while interlocks and problems are returned.
 */
#include "model/ReadLabelFile.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "model/LabelFileReader.h"

namespace {

// Drops a CR that stands right before an LF, across chunk boundaries.
class TextModeFilter {
public:
    explicit TextModeFilter(LabelFileReader& reader) : m_reader(reader) {}

    void Feed(const char* bytes, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            const char c = bytes[i];
            // A held CR is let through once the next character is not an LF. CR CR LF thus reaches
            // the reader as CR LF: only the last CR is dropped.
            if (m_pendingCr && c != '\n')
                m_reader.Feed('\r');
            m_pendingCr = c == '\r';
            if (!m_pendingCr)
                m_reader.Feed(c);
        }
    }

    void Finish()
    {
        if (m_pendingCr)
            m_reader.Feed('\r');
        m_pendingCr = false;
    }

private:
    LabelFileReader& m_reader;
    bool m_pendingCr = false;
};

}  // namespace

std::string LabelFileToRead(const std::string& given)
{
    std::error_code ec;
    if (given.empty() || std::filesystem::exists(given, ec))
        return given;
    std::string lower = given;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    // The whole path is lowered, directories included. When neither form exists, the name comes
    // back as given.
    return lower != given && std::filesystem::exists(lower, ec) ? lower : given;
}

std::optional<std::string> LabelFileProblem(const std::string& fileName)
{
    namespace fs = std::filesystem;
    if (fileName.empty())
        return "no file name";
    std::error_code ec;
    const fs::file_status status = fs::status(fileName, ec);
    // Tested before ec, which may be set as well when the file is missing.
    if (status.type() == fs::file_type::not_found)
        return std::strerror(ENOENT);
    if (ec)
        return ec.message();
    switch (status.type()) {
    case fs::file_type::regular:
        break;
    case fs::file_type::directory:
        return "a directory, not a regular file";
    case fs::file_type::fifo:
        return "a FIFO, not a regular file";
    default:
        return "not a regular file";
    }
    if (::access(fileName.c_str(), R_OK) != 0)
        return std::strerror(errno);
    return std::nullopt;
}

LabelFileInterlocks ReadLabelFile(const std::string& fileName, const std::string& addressText,
                                  ChannelLabelTable& labels)
{
    if (LabelFileProblem(fileName))
        return {};
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return {};

    LabelFileReader reader(labels, addressText);
    TextModeFilter text(reader);
    std::array<char, 16 * 1024> chunk;
    // A short last read sets the fail state, but gcount still counts its bytes, and they are fed
    // before the loop ends.
    while (in) {
        in.read(chunk.data(), std::streamsize(chunk.size()));
        text.Feed(chunk.data(), std::size_t(in.gcount()));
    }
    // In this order, because a CR held at the end must reach the reader before its last line is
    // closed.
    text.Finish();
    reader.Finish();
    return {reader.GetInterlocks(), reader.GetInterlockProblems()};
}

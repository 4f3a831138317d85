#include "model/ReadLabelFile.h"

#include <array>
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

void ReadLabelFile(const std::string& fileName, const std::string& addressText, ChannelLabelTable& labels)
{
    std::error_code ec;
    if (fileName.empty() || !std::filesystem::is_regular_file(fileName, ec))
        return;
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return;

    LabelFileReader reader(labels, addressText);
    TextModeFilter text(reader);
    std::array<char, 16 * 1024> chunk;
    while (in) {
        in.read(chunk.data(), std::streamsize(chunk.size()));
        text.Feed(chunk.data(), std::size_t(in.gcount()));
    }
    text.Finish();
}

#pragma once
// Ids to texts, verbatim. The program's table lives in res/.
#include <span>
#include <string>

namespace fw {

struct StringEntry {
    unsigned id;
    const char* text;
};

class StringTable {
public:
    constexpr explicit StringTable(std::span<const StringEntry> entries) : m_entries(entries) {}
    // The text of the id, or an empty text when the table has none.
    std::string Load(unsigned id) const
    {
        for (const auto& e : m_entries)
            if (e.id == id)
                return e.text;
        return {};
    }

private:
    std::span<const StringEntry> m_entries;
};

}  // namespace fw

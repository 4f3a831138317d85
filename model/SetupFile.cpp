/*
 * Parses, looks up and writes relay setups. ReadSetupFile checks the file and hands its whole text
 * to ParseSetup, which goes line by line, keeps a pointer to the current section and gives up at
 * the first line it cannot read, with no sections kept. FindSetupSection then picks the section
 * for a card. FormatSetup goes the other way and takes its header from SetupSectionName.
 */
#include "model/SetupFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace {

constexpr std::size_t kMaxSetupBytes = 1024 * 1024;

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // The CR is taken off too, so lines ending in CR LF parse like the others.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string WithoutBlanks(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\t')
            out += c;
    return out;
}

bool StartsWithKeyword(std::string_view line, std::string_view keyword)
{
    if (line.size() < keyword.size())
        return false;
    // Clearing bit 0x20 upper-cases an ASCII letter ('c' 0x63 becomes 'C' 0x43), so the keyword
    // must be given in capitals. What follows it is not tested here: CLOSEDX[1] passes and is then
    // refused by ParseList.
    for (std::size_t i = 0; i < keyword.size(); ++i)
        if ((line[i] & ~0x20) != keyword[i])
            return false;
    return true;
}

// What follows a "]" may only be a comment.
bool OnlyCommentAfter(std::string_view rest)
{
    rest = Trim(rest);
    return rest.empty() || rest.starts_with("//");
}

// "[" list "]" after a keyword: numbers and ranges (a-b) separated by commas.
// Returns an error text, or nothing with `out` filled.
std::optional<std::string> ParseList(std::string_view text, int highest, std::vector<int>& out)
{
    text = Trim(text);
    if (!text.starts_with('['))
        return "[ expected";
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos)
        return "the list has no closing ]";
    if (!OnlyCommentAfter(text.substr(close + 1)))
        return "text after ]";
    std::string_view list = Trim(text.substr(1, close - 1));
    // CLOSED[] is valid and closes nothing; for CARD[] the caller refuses the empty result by its
    // count.
    if (list.empty())
        return std::nullopt;
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view item = Trim(list.substr(0, comma));
        int from = -1, to = -1;
        const std::size_t dash = item.find('-');
        auto number = [&](std::string_view digits, int& value) {
            digits = Trim(digits);
            // Empty digits are refused, so "3," and "3,,5" are errors. At most three digits keep
            // value below 1000, so it cannot overflow.
            if (digits.empty() || digits.size() > 3)
                return false;
            value = 0;
            for (char c : digits) {
                if (c < '0' || c > '9')
                    return false;
                value = value * 10 + (c - '0');
            }
            return value <= highest;
        };
        // A single number becomes a range of one, with from copied only after number has filled
        // it: "7" gives 7 to 7, "4-6" gives 4, 5 and 6, and "6-4" is refused.
        const bool ok = dash == std::string_view::npos
                            ? number(item, from) && (to = from, true)
                            : number(item.substr(0, dash), from) && number(item.substr(dash + 1), to) && from <= to;
        if (!ok)
            return "\"" + std::string(item) + "\" is not a channel (0-" + std::to_string(highest) +
                   ") or a range of them";
        for (int n = from; n <= to; ++n)
            out.push_back(n);
        if (comma == std::string_view::npos)
            return std::nullopt;
        list = list.substr(comma + 1);
    }
}

}  // namespace

std::string SetupRead::Message(const std::string& fileName) const
{
    if (errorLine > 0)
        return fileName + ", line " + std::to_string(errorLine) + ": " + error;
    return fileName + ": " + error;
}

SetupRead ParseSetup(std::string_view text)
{
    SetupRead result;
    SetupSection* section = nullptr;
    int lineNumber = 0;
    // Captures by reference, so it reports the line being read at the time of the call. Clearing
    // the sections keeps a caller from acting on those read before the error.
    auto fail = [&](std::string why) {
        result.errorLine = lineNumber;
        result.error = std::move(why);
        result.setup.sections.clear();
        return result;
    };
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        // Moved on before any continue below, so the loop always advances. The last line needs no
        // newline.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        if (line.empty() || line.starts_with("//"))
            continue;
        if (line.starts_with('[')) {
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos)
                return fail("the section header has no closing ]");
            if (!OnlyCommentAfter(line.substr(close + 1)))
                return fail("text after the section header");
            const std::string name = WithoutBlanks(line.substr(1, close - 1));
            // Names are compared without blanks, so [GPIB0 :: 9] repeats [GPIB0::9].
            for (const SetupSection& other : result.setup.sections)
                if (other.name == name)
                    return fail("section [" + name + "] again (first at line " + std::to_string(other.line) + ")");
            result.setup.sections.push_back({name, std::nullopt, {}, lineNumber});
            // push_back may move the sections in memory, so the pointer is taken anew after each
            // one.
            section = &result.setup.sections.back();
            continue;
        }
        const bool closedLine = StartsWithKeyword(line, "CLOSED");
        const bool cardLine = !closedLine && StartsWithKeyword(line, "CARD");
        if (!closedLine && !cardLine) {
            const std::string shown(line.substr(0, 40));
            return fail("\"" + shown + (line.size() > 40 ? "...\"" : "\"") +
                        " is not a setup line (CLOSED[...], CARD[n], [address] or // comment)");
        }
        // The empty name matches every address in FindSetupSection. A later [] header has the same
        // name and is refused as a repeat.
        if (!section) {  // lines before any header: every card
            result.setup.sections.push_back({"", std::nullopt, {}, lineNumber});
            section = &result.setup.sections.back();
        }
        std::vector<int> numbers;
        if (closedLine) {
            if (auto why = ParseList(line.substr(6), kChannelCount - 1, numbers))
                return fail("CLOSED: " + *why);
            // Several CLOSED lines in one section add up; a channel listed twice just sets its bit
            // again.
            for (int n : numbers)
                section->closed.set(std::size_t(n));
        } else {
            if (auto why = ParseList(line.substr(4), 99, numbers))
                return fail("CARD: " + *why);
            // CARD shares the list syntax, so this count is what refuses CARD[], CARD[1,2] and
            // CARD[1-3].
            if (numbers.size() != 1 || section->card)
                return fail("CARD: one card number per section");
            section->card = numbers.front();
        }
    }
    return result;
}

SetupRead ReadSetupFile(const std::string& fileName)
{
    SetupRead result;
    struct stat st {};
    // stat comes before the open, because opening a FIFO that has no writer would block.
    if (::stat(fileName.c_str(), &st) != 0) {
        result.error = std::strerror(errno);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = "not a regular file";
        return result;
    }
    if (std::size_t(st.st_size) > kMaxSetupBytes) {
        result.error = "larger than a setup can be (1 MiB)";
        return result;
    }
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        result.error = std::strerror(errno);
        return result;
    }
    std::string text(std::size_t(st.st_size), '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // If fewer bytes arrive than stat announced, the NULs the string was filled with must not
    // reach the parser.
    text.resize(std::size_t(in.gcount()));
    return ParseSetup(text);
}

std::string SetupSectionName(const std::string& address)
{
    std::string name = WithoutBlanks(address);
    constexpr std::string_view kInstr = "::INSTR";
    // The strict comparison leaves a bare "::INSTR" alone; cutting it would give an empty name,
    // which applies to every card.
    if (name.size() > kInstr.size() && std::string_view(name).ends_with(kInstr))
        name.resize(name.size() - kInstr.size());
    return name;
}

// The first match in file order wins, so an unnamed section without a CARD line hides all sections
// after it. The pointer goes into setup and is valid only while its sections stay unchanged.
const SetupSection* FindSetupSection(const Setup& setup, const std::string& address, int card)
{
    const std::string_view addr(address);
    for (const SetupSection& section : setup.sections) {
        if (section.card && *section.card != card)
            continue;
        // What is left after the name must be nothing or start with "::". [GPIB-VXI0::7] takes
        // GPIB-VXI0::7::INSTR but not GPIB-VXI0::72::INSTR, where "2::INSTR" is left.
        const bool applies = section.name.empty() ||
                             (addr.starts_with(section.name) && (addr.size() == section.name.size() ||
                                                                 addr.substr(section.name.size()).starts_with("::")));
        if (applies)
            return &section;
    }
    return nullptr;
}

std::string FormatSetup(const std::string& address, std::optional<int> card, const ChannelSet& closed,
                        const std::string& savedAt)
{
    std::ostringstream out;
    out << "// saved " << savedAt << " from " << address << "\n";
    out << "[" << SetupSectionName(address) << "]\n";
    if (card)
        out << "CARD[" << *card << "]\n";
    out << "CLOSED[";
    // Empty until the first number is out, so 0, 3 and 12 give CLOSED[0,3,12]. With no relay
    // closed the line is CLOSED[], which ParseSetup accepts.
    const char* sep = "";
    for (int n = 0; n < kChannelCount; ++n)
        if (closed.test(std::size_t(n))) {
            out << sep << n;
            sep = ",";
        }
    out << "]\n";
    return out.str();
}

std::string SetupTimeStamp(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

#include "discovery/CommandLine.h"

#include "discovery/DebugLog.h"

namespace {

// ASCII only: the program relies on nothing else being folded.
char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string UpperCase(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The option letter (lower case) an argument begins with, and whether it
// was written with a slash; nothing when it begins with no option.
struct Lead {
    char letter;
    bool slash;
};
std::optional<Lead> OptionLead(const std::string& arg)
{
    if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-') || !IsLetter(arg[1]))
        return std::nullopt;
    return Lead{Lower(arg[1]), arg[0] == '/'};
}

// The first slash-form text, else the first hyphen-form one.
struct TextOption {
    std::optional<std::string> slash;
    std::optional<std::string> hyphen;

    void Take(bool bySlash, std::string text)
    {
        auto& slot = bySlash ? slash : hyphen;
        if (!slot)
            slot = std::move(text);
    }
    std::optional<std::string> Value() const { return slash ? slash : hyphen; }
};

// Blank-free texts stand as they are; others are quoted for a shell.
std::string ShellWord(const std::string& text)
{
    if (!text.empty() && text.find_first_of(" \t\n'\"\\$`*?[]#;&|<>(){}~") == std::string::npos)
        return text;
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Blanks (spaces only) between an option letter and its text.
std::string SkipBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

CommandLineOptions ParseArguments(const std::vector<std::string>& args)
{
    CommandLineOptions options;
    TextOption label;
    TextOption resource;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.empty())
            continue;
        if (arg == "--help") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        if (arg == "--visa" || arg.starts_with("--visa=")) {
            if (arg.size() > 6)
                options.visaFile = arg.substr(7);
            else if (i + 1 < args.size())
                options.visaFile = args[++i];
            else
                options.visaFile = std::string();
            continue;
        }
        const auto lead = OptionLead(arg);
        const char letter = lead ? lead->letter : '\0';
        if (letter == 'l' || letter == 'a') {
            std::string text;
            if (arg.size() > 2)
                text = SkipBlanks(arg.substr(2));  // "/a GPIB-VXI0::72::INSTR" as one argument
            else if (i + 1 < args.size())
                text = args[++i];  // taken whole, never read as an option
            (letter == 'l' ? label : resource).Take(lead->slash, std::move(text));
            continue;
        }
        if (lead && arg.size() == 2 && (letter == 'd' || letter == 'n' || letter == 'r')) {
            bool& flag = letter == 'd' ? options.debug : letter == 'n' ? options.noIdent : options.reset;
            flag = true;
            continue;
        }
        options.ignored.push_back(arg);
    }
    options.labelFile = label.Value();
    if (const auto text = resource.Value())
        options.resource = UpperCase(*text);
    return options;
}

std::string CommandLineText(const CommandLineOptions& options)
{
    std::string text;
    const auto add = [&text](const std::string& word) { text += (text.empty() ? "" : " ") + word; };
    if (options.debug)
        add("/d");
    if (options.labelFile)
        add("/l " + ShellWord(*options.labelFile));
    if (options.resource)
        add("/a " + ShellWord(*options.resource));
    if (options.noIdent)
        add("/n");
    if (options.reset)
        add("/r");
    if (options.visaFile)
        add("--visa " + ShellWord(*options.visaFile));
    return text;
}

std::string DescribeOptions(const CommandLineOptions& o)
{
    std::string text = std::string("debug ") + (o.debug ? "on" : "off");
    text += "; label file " + (o.labelFile ? Quoted(*o.labelFile) : std::string("default"));
    text += "; " + (o.resource ? "open " + Quoted(*o.resource) + " directly" : std::string("search for the card"));
    // A resource opened directly is never identified.
    text += o.resource ? "; identification skipped: /a" : o.noIdent ? "; identification off" : "; identification on";
    text += o.reset ? "; reset on" : "; reset off";
    if (o.visaFile)
        text += "; VISA library " + Quoted(*o.visaFile);
    return text;
}

std::string IgnoredArgumentMessage(const std::string& argument)
{
    return "cvs7316: ignoring argument '" + argument + "'";
}

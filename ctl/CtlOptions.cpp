/*
 * Parses the arguments in one pass from left to right, collecting options and commands, and stops
 * at the first error. Words go to the latest command named, so their number can be checked only
 * after the pass. The verb table serves both directions, from word to verb here and from verb to
 * word in the messages and reports.
 */
#include "ctl/CtlOptions.h"

#include <array>
#include <charconv>
#include <utility>

namespace {

constexpr std::array<std::pair<const char*, Verb>, 8> kVerbs{{
    {"close", Verb::Close},
    {"open", Verb::Open},
    {"reset", Verb::Reset},
    {"read", Verb::Read},
    {"save", Verb::Save},
    {"restore", Verb::Restore},
    {"list", Verb::List},
    {"selftest", Verb::SelfTest},
}};

constexpr std::int32_t kMaxTimeoutMs = 3'600'000;  // an hour: longer is a mistake, not a wait
constexpr int kMaxCard = 99;

std::optional<Verb> VerbOf(const std::string& word)
{
    for (const auto& [name, verb] : kVerbs)
        if (word == name)
            return verb;
    return std::nullopt;
}

// A whole decimal number in [low, high].
std::optional<long> Number(const std::string& text, long low, long high)
{
    long value = 0;
    const char* end = text.data() + text.size();
    // from_chars may stop early, takes no leading blank and no plus sign; the test on ptr then
    // refuses text such as "12x".
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high)
        return std::nullopt;
    return value;
}

// Words each command takes: at least, at most.
std::pair<std::size_t, std::size_t> WordCount(Verb verb)
{
    // SIZE_MAX means no upper limit. Read may have no words at all, which stands for every relay.
    switch (verb) {
    case Verb::Close:
    case Verb::Open:
        return {1, SIZE_MAX};
    case Verb::Read:
        return {0, SIZE_MAX};
    case Verb::Save:
    case Verb::Restore:
        return {1, 1};
    case Verb::Reset:
    case Verb::List:
    case Verb::SelfTest:
        break;
    }
    return {0, 0};
}

std::string CheckWords(const CtlCommand& command)
{
    // Gives an empty text when the count fits. The words quoted below exist whenever they are
    // used: more than 0 words means words[0] is there, and more than 1 means words[1] is.
    const auto [least, most] = WordCount(command.verb);
    const std::string name = VerbName(command.verb);
    if (command.words.size() < least)
        return name + (command.verb == Verb::Save || command.verb == Verb::Restore ? " needs a file name"
                                                                                   : " needs at least one channel");
    if (command.words.size() > most)
        return name + (most == 0 ? " takes nothing after it, not \"" + command.words[0] + "\""
                                 : " takes one file name, not \"" + command.words[1] + "\" as well");
    return {};
}

}  // namespace

const char* VerbName(Verb verb)
{
    for (const auto& [name, v] : kVerbs)
        if (v == verb)
            return name;
    return "?";
}

CtlParse ParseCtlArguments(const std::vector<std::string>& args)
{
    CtlParse parse;
    CtlOptions& o = parse.options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // Only a double dash marks an option, so "-x" or a single "-" is an ordinary word.
        if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            // Command names are looked for even after "--", so a word spelled like a command
            // starts a command there too.
            if (const auto verb = VerbOf(arg))
                o.commands.push_back({*verb, {}});
            else if (!o.commands.empty())
                o.commands.back().words.push_back(arg);
            else
                return {o, "unknown command \"" + arg + "\""};
            continue;
        }
        if (arg == "--") {
            // From here on, words that begin with dashes are kept as words: "save -- --x" names
            // the file "--x".
            optionsEnded = true;
            continue;
        }
        // --name=value or --name value
        std::optional<std::string> inlineValue;
        // The first "=" splits, so "--labels=a=b" gives the value "a=b". The name is cut out of
        // arg because the comparisons and messages below use it bare.
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg.resize(eq);
        }
        // Moves i past the argument it takes, so it may be called only once for each option. The
        // next argument is taken whatever it looks like: "--labels --json" makes "--json" the file
        // name.
        const auto value = [&]() -> std::optional<std::string> {
            if (inlineValue)
                return inlineValue;
            if (i + 1 < args.size())
                return args[++i];
            return std::nullopt;
        };
        // Returns the message for a value that does not belong, as in "--json=1", or an empty
        // text.
        const auto flag = [&](bool& field) {
            field = true;
            return inlineValue ? arg + " takes no value" : std::string();
        };
        std::string error;
        if (arg == "--resource" || arg == "--labels" || arg == "--visa" || arg == "--card" || arg == "--timeout") {
            const auto text = value();
            if (!text)
                return {o, arg + " needs a value"};
            if (arg == "--resource")
                o.resource = *text;
            else if (arg == "--labels")
                o.labels = *text;
            else if (arg == "--visa")
                o.visa = *text;
            else if (arg == "--card") {
                const auto n = Number(*text, 1, kMaxCard);
                if (!n)
                    return {o,
                            "--card needs a number from 1 to " + std::to_string(kMaxCard) + ", not \"" + *text + "\""};
                o.card = int(*n);
            } else {
                // A repeated option overwrites the earlier value, so the last one counts; this
                // holds for the others with a value as well.
                const auto n = Number(*text, 1, kMaxTimeoutMs);
                if (!n)
                    return {o, "--timeout needs milliseconds from 1 to " + std::to_string(kMaxTimeoutMs) + ", not \"" +
                                   *text + "\""};
                o.timeoutMs = std::int32_t(*n);
            }
        } else if (arg == "--reset") {
            error = flag(o.reset);
        } else if (arg == "--verify") {
            error = flag(o.verify);
        } else if (arg == "--json") {
            error = flag(o.json);
        } else if (arg == "--keep-going") {
            error = flag(o.keepGoing);
        } else if (arg == "--debug") {
            error = flag(o.debug);
        } else if (arg == "--help") {
            error = flag(o.help);
        } else if (arg == "--version") {
            error = flag(o.version);
        } else {
            return {o, "unknown option \"" + arg + "\""};
        }
        if (!error.empty())
            return {o, error};
    }
    // Tested before the commands, so --help needs no command beside it. A bad option has already
    // returned its error by now.
    if (o.help || o.version)
        return parse;
    if (o.commands.empty())
        return {o, "no command given"};
    for (const CtlCommand& command : o.commands)
        if (std::string error = CheckWords(command); !error.empty())
            return {o, error};
    return parse;
}

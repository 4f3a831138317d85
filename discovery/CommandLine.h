#pragma once
// The program's options, read from its arguments one at a time.
//
// An argument that is a slash or a hyphen followed by one letter (either
// case) is that option. /l and /a take their text from the rest of the same
// argument (/lrack.lbl, or "/l rack.lbl" as one argument: blanks after the
// letter are skipped), else from the next argument, which is taken whole,
// blanks and all, and never read as an option. The arguments are never
// joined and scanned again, so a file name such as /run/media/rack.lbl
// switches nothing on. --visa takes the next argument whole, or the text
// after --visa=; the last one given counts.
#include <optional>
#include <string>
#include <vector>

struct CommandLineOptions {
    bool debug = false;    // /d: tell on standard error what start-up did
    bool noIdent = false;  // /n: take every resource unidentified, always ask
    bool reset = false;    // /r: the driver resets the card when it opens it
    // A card reached directly over the backplane is reset when it is opened
    // (the panel's rule); cvs7316-ctl keeps its relays between runs.
    bool resetDirectVxi = true;
    // /l: the label file, case kept; empty when nothing followed the option.
    std::optional<std::string> labelFile;
    // /a: the resource to open directly, upper-cased.
    std::optional<std::string> resource;
    // --visa: exactly this VISA library file, instead of the search by name.
    std::optional<std::string> visaFile;
    bool help = false;     // --help
    bool version = false;  // --version
    // Arguments that are none of the above, in order, for one report each.
    std::vector<std::string> ignored;

    bool operator==(const CommandLineOptions&) const = default;
};

// `args` are the arguments after the program's name. Of /l and /a the slash
// form's first occurrence wins; the hyphen form's first counts only when the
// slash form occurs nowhere. An empty argument is no argument at all.
CommandLineOptions ParseArguments(const std::vector<std::string>& args);

// The options as a command line of their own, arguments quoted where they
// need it: the text the program shows for what it understood.
std::string CommandLineText(const CommandLineOptions& options);

// One line: every option as understood, in words ("... reset off").
std::string DescribeOptions(const CommandLineOptions& options);

// The report for an argument the program does not know.
std::string IgnoredArgumentMessage(const std::string& argument);

#pragma once
// cvs7316-ctl's command line: GNU-style options, then one or more commands
// with their words, in the order they run.
//
//     cvs7316-ctl [--resource TEXT] [--labels FILE] [--visa FILE] [--reset] [--card N]
//                 [--verify] [--timeout MS] [--json] [--keep-going]
//                 COMMAND [WORD...] [COMMAND [WORD...]]...
//
// A word that names a command starts the next command, so `close 3 read`
// closes 3 and then reads every relay.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class Verb { Close, Open, Reset, Read, Save, Restore, List, SelfTest };

struct CtlCommand {
    Verb verb = Verb::Read;
    std::vector<std::string> words;  // channels for close/open/read, the file for save/restore
    friend bool operator==(const CtlCommand&, const CtlCommand&) = default;
};

struct CtlOptions {
    std::optional<std::string> resource;  // --resource: opened directly, upper-cased, no search
    std::optional<std::string> labels;    // --labels: the label file, else the panel's default
    std::optional<std::string> visa;      // --visa: exactly this VISA library file
    bool reset = false;                   // --reset: the driver resets the card when it opens it
    std::optional<int> card;              // --card: which of several cards the search found
    bool verify = false;                  // --verify: read back after every switch
    std::optional<std::int32_t> timeoutMs;
    bool json = false;
    bool keepGoing = false;
    bool debug = false;  // --debug: discovery tells each step on standard error
    bool help = false;
    bool version = false;
    std::vector<CtlCommand> commands;
    friend bool operator==(const CtlOptions&, const CtlOptions&) = default;
};

struct CtlParse {
    CtlOptions options;
    std::string error;  // empty when the command line was understood
};

// `args` are the arguments after the program's name.
CtlParse ParseCtlArguments(const std::vector<std::string>& args);

// The command's name as written on the command line ("close").
const char* VerbName(Verb verb);

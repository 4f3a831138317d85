#pragma once
// Recognising the program's options in its command-line text.
//
// An option is a slash or a hyphen followed by a letter, recognised only
// where those two characters begin a blank-separated word (the start of the
// text, or right after a space). Inside a word, a path such as
// /home/me/rack.lbl, they mean nothing, so folder names never switch options
// on. Option letters are case-blind; arguments keep their case.
#include <optional>
#include <string>

// True when "/x" or "-x" (x = letter, either case) begins a word.
bool HasOption(const std::string& cmdLine, char letter);

// The argument of an option: the slash form's first occurrence is used, the
// hyphen form's only when the slash form occurs nowhere. Spaces after the
// option are skipped and the argument runs to the next space or the end, so
// it may be empty. No value when the option is absent.
std::optional<std::string> OptionArgument(const std::string& cmdLine, char letter);

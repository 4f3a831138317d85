#pragma once
// A test's command line as the program receives it: the words of a text
// split at blanks, as a shell splits an unquoted line.
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> ArgumentWords(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

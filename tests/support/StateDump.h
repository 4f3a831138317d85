#pragma once
// What the simulated VISA library wrote of a card when it was unloaded
// (VISA_SIM_STATE): the closed channels of one resource's card.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The closed channels of one resource's card in the state dump.
inline std::vector<int> DumpedClosed(const std::string& dump, const std::string& resource)
{
    const std::regex entry("resource: " + resource + "\\n    card_number: \\d+\\n    closed: \\[([^\\]]*)\\]");
    std::smatch m;
    if (!std::regex_search(dump, m, entry)) {
        ADD_FAILURE() << "no entry for " << resource << " in\n" << dump;
        return {};
    }
    std::vector<int> closed;
    std::istringstream list(m[1].str());
    for (std::string item; std::getline(list, item, ',');)
        closed.push_back(std::stoi(item));
    return closed;
}

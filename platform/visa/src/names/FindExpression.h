// A find expression of the VISA regular-expression rules, compiled once and
// matched against whole resource names, ignoring case:
//   ?       any one character          [list]  one character of the list
//   \c      the character c itself     [^list] one character not in it
//   x*      x zero or more times       x+      x one or more times
//   a|b     a or b                     (a)     grouping
// Matching runs a state machine, so time grows only linearly with the name;
// for the usual small expressions its sets of states are worked out once,
// at compile time, and a name costs one table look-up per character.
#pragma once

#include <bitset>
#include <optional>
#include <string_view>
#include <vector>

namespace visasim {

class FindExpression {
public:
    // nullopt when the text is not a valid expression.
    static std::optional<FindExpression> Compile(std::string_view text);

    bool Matches(std::string_view name) const;

private:
    struct Edge {
        bool consumes;           // false: an empty move
        std::bitset<256> chars;  // the characters a consuming edge accepts
        int target;
    };
    struct State {
        std::vector<Edge> edges;
    };
    friend class FindExpressionParser;

    void AddClosure(int state, std::vector<unsigned>& mark, unsigned stamp, std::vector<int>& stack,
                    std::vector<int>& list) const;
    void BuildTable();
    bool MatchesStateByState(std::string_view name) const;

    std::vector<State> m_states;
    int m_start = 0;
    int m_accept = 0;
    // [set * 256 + byte]: the set of states after that byte, -1 for none;
    // set 0 is the start. Empty for an expression too large to tabulate.
    std::vector<int> m_table;
    std::vector<bool> m_accepting;  // per set
};

}  // namespace visasim

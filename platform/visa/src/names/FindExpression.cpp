/*
 * Compiles a find pattern into a graph of states and tests whole resource names against it,
 * ignoring case. The parser adds states and edges as it reads the text; BuildTable then tries to
 * turn the graph into a table with one step per byte. If the graph or the number of state sets is
 * too large, the table stays empty and matching follows the sets of states through the graph
 * instead, with the same result. Matching changes nothing in the expression.
 */
#include "names/FindExpression.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace visasim {
namespace {

constexpr std::size_t kMaxLength = 4096;
// Counts nested parentheses, each of which recurses through ParseAlternatives; the outermost level
// is 0 and level 65 is refused.
constexpr int kMaxNesting = 64;

// The byte itself with its lower and upper case: 'a' gives {a, A}, '7' only itself. The parameter
// is unsigned because tolower and toupper are undefined for negative values other than EOF.
std::bitset<256> BothCases(unsigned char c)
{
    std::bitset<256> set;
    set.set(c);
    set.set(static_cast<unsigned char>(std::tolower(c)));
    set.set(static_cast<unsigned char>(std::toupper(c)));
    return set;
}

}  // namespace

// Recursive descent straight into the state graph (Thompson's construction):
// each Parse... call adds the states for what it read after `from` and
// returns the state where that part ends.
class FindExpressionParser {
public:
    FindExpressionParser(std::string_view text, FindExpression& out) : m_text(text), m_out(out) {}

    bool Run()
    {
        m_out.m_start = NewState();
        const auto end = ParseAlternatives(m_out.m_start, 0);
        // A stray ')' ends ParseAlternatives early without an error, so "a)" is caught only by the
        // text left over here.
        if (!end || m_pos != m_text.size())
            return false;
        m_out.m_accept = *end;
        return true;
    }

private:
    using Result = std::optional<int>;

    // States are named by index, not by pointer, so edges stay valid while m_states grows.
    int NewState()
    {
        m_out.m_states.emplace_back();
        return static_cast<int>(m_out.m_states.size()) - 1;
    }
    void Empty(int from, int to) { m_out.m_states[from].edges.push_back({false, {}, to}); }
    void Consume(int from, const std::bitset<256>& chars, int to)
    {
        m_out.m_states[from].edges.push_back({true, chars, to});
    }
    bool AtEnd() const { return m_pos >= m_text.size(); }
    // Callers must have ruled out AtEnd first.
    char Peek() const { return m_text[m_pos]; }

    Result ParseAlternatives(int from, int depth)
    {
        if (depth > kMaxNesting)
            return std::nullopt;
        // All branches meet in this one state: for "a|b" two empty moves leave `from` and two
        // arrive here. The loop also stops at ')', which the caller has to check and consume.
        const int end = NewState();
        for (;;) {
            const int branch = NewState();
            Empty(from, branch);
            const Result branchEnd = ParseSequence(branch, depth);
            if (!branchEnd)
                return std::nullopt;
            Empty(*branchEnd, end);
            if (AtEnd() || Peek() != '|')
                return end;
            ++m_pos;
        }
    }

    // One or more repeated atoms; an empty branch is no valid expression.
    Result ParseSequence(int from, int depth)
    {
        int at = from;
        bool any = false;
        while (!AtEnd() && Peek() != '|' && Peek() != ')') {
            const Result next = ParseRepeat(at, depth);
            if (!next)
                return std::nullopt;
            at = *next;
            any = true;
        }
        // Refuses "a|", "|a" and "()", where a branch holds no atom.
        return any ? Result(at) : std::nullopt;
    }

    Result ParseRepeat(int from, int depth)
    {
        // The way back after the atom leads to this state of its own, so the repetition covers
        // this atom and nothing before it.
        const int loop = NewState();
        Empty(from, loop);
        const Result atomEnd = ParseAtom(loop, depth);
        if (!atomEnd)
            return std::nullopt;
        if (AtEnd() || (Peek() != '*' && Peek() != '+'))
            return atomEnd;
        // Any run of '*' and '+' after one atom: one '*' makes it optional.
        bool optional = false;
        while (!AtEnd() && (Peek() == '*' || Peek() == '+'))
            optional |= m_text[m_pos++] == '*';
        Empty(*atomEnd, loop);
        const int end = NewState();
        // With '*' the exit leaves from before the atom, so "a*" accepts no 'a' at all; with '+'
        // it leaves from behind the atom, so one pass is required.
        Empty(optional ? loop : *atomEnd, end);
        return end;
    }

    // Expects at least one character left, which ParseSequence has checked.
    Result ParseAtom(int from, int depth)
    {
        const char c = m_text[m_pos++];
        const int end = NewState();
        switch (c) {
        case '?':
            Consume(from, std::bitset<256>().set(), end);
            return end;
        case '[':
            return ParseSet(from, end);
        case '(': {
            const Result inner = ParseAlternatives(from, depth + 1);
            if (!inner || AtEnd() || Peek() != ')')
                return std::nullopt;
            ++m_pos;
            return inner;
        }
        case '\\':
            if (AtEnd())
                return std::nullopt;
            // A backslash takes away a character's special meaning but not the case folding: "\*"
            // matches a star, "\a" matches both 'a' and 'A'.
            Consume(from, BothCases(static_cast<unsigned char>(m_text[m_pos++])), end);
            return end;
        case '*':
        case '+':
        case ']':
        case ')':
        case '{':
        case '}':
            return std::nullopt;  // nothing to repeat, or attribute expressions
        default:
            Consume(from, BothCases(static_cast<unsigned char>(c)), end);
            return end;
        }
    }

    Result ParseSet(int from, int end)
    {
        bool negate = false;
        if (!AtEnd() && Peek() == '^') {
            negate = true;
            ++m_pos;
        }
        std::bitset<256> set;
        bool any = false;
        while (!AtEnd() && Peek() != ']') {
            unsigned char low = static_cast<unsigned char>(m_text[m_pos++]);
            if (low == '\\') {
                if (AtEnd())
                    return std::nullopt;
                low = static_cast<unsigned char>(m_text[m_pos++]);
            }
            unsigned char high = low;
            // A '-' right before the closing bracket is an ordinary character: "[a-]" holds 'a'
            // and '-', while "[0-9]" is a range.
            if (m_pos + 1 < m_text.size() && Peek() == '-' && m_text[m_pos + 1] != ']') {
                high = static_cast<unsigned char>(m_text[m_pos + 1]);
                m_pos += 2;
                if (high < low)
                    return std::nullopt;
            }
            // The counter is an int because an unsigned char would wrap from 255 to 0 and never
            // pass a `high` of 255.
            for (int ch = low; ch <= high; ++ch)
                set |= BothCases(static_cast<unsigned char>(ch));
            any = true;
        }
        // A set must be closed and hold something: ']' always closes it, so "[]" and "[^]" are
        // invalid.
        if (AtEnd() || !any)
            return std::nullopt;
        ++m_pos;
        // The complement is taken after both cases were added, so "[^a]" excludes 'A' too.
        Consume(from, negate ? ~set : set, end);
        return end;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    FindExpression& m_out;
};

std::optional<FindExpression> FindExpression::Compile(std::string_view text)
{
    if (text.empty() || text.size() > kMaxLength)
        return std::nullopt;
    FindExpression expr;
    if (!FindExpressionParser(text, expr).Run())
        return std::nullopt;
    expr.BuildTable();
    return expr;
}

// The sets of states a name can lead to, each with its 256 successors, as
// long as there are few: a search matches every name of the bench with the
// same expression, so the work is done once here instead of per name.
void FindExpression::BuildTable()
{
    // Beyond either limit m_table stays empty, which tells Matches to go state by state. Within
    // them the table has at most 64 * 256 = 16384 entries.
    constexpr std::size_t kMaxStates = 64;
    constexpr std::size_t kMaxSets = 64;
    if (m_states.size() > kMaxStates)
        return;
    std::vector<unsigned> mark(m_states.size(), 0);
    std::vector<int> stack;
    unsigned stamp = 1;
    std::map<std::vector<int>, int> known;
    std::vector<std::vector<int>> sets;
    const auto number = [&](std::vector<int> set) {
        // Sorting makes one set reached in different orders compare equal and get one number.
        // Numbers follow the order of discovery.
        std::sort(set.begin(), set.end());
        const auto [it, added] = known.emplace(set, static_cast<int>(sets.size()));
        if (added)
            sets.push_back(std::move(set));
        return it->second;
    };
    // Bytes that no edge tells apart lead every set to the same successor:
    // each such class is worked out once, by its first byte. Classes are
    // numbered in the order of their first bytes, so sets are numbered as
    // byte by byte.
    std::array<int, 256> classOf{};
    int classes = 1;
    std::vector<int> split;
    for (const State& state : m_states)
        for (const Edge& e : state.edges) {
            if (!e.consumes)
                continue;
            // Splits each class into the bytes this edge takes and those it does not, at index 2 *
            // class + 0 or 1. Starting from one class, an edge for {a, A} leaves byte 0 in class 0
            // and moves 65 and 97 to class 1.
            split.assign(static_cast<std::size_t>(classes) * 2, -1);
            int next = 0;
            for (std::size_t c = 0; c < 256; ++c) {
                int& to = split[static_cast<std::size_t>(classOf[c]) * 2 + (e.chars.test(c) ? 1 : 0)];
                if (to < 0)
                    to = next++;
                classOf[c] = to;
            }
            classes = next;
        }
    std::vector<int> firstOfClass(static_cast<std::size_t>(classes), -1);
    // Running downwards lets the smallest byte of each class be written last and stay.
    for (int c = 255; c >= 0; --c)
        firstOfClass[static_cast<std::size_t>(classOf[static_cast<std::size_t>(c)])] = c;

    std::vector<int> set;
    AddClosure(m_start, mark, stamp, stack, set);
    // The start set is the first one numbered and so gets 0, where Matches begins.
    number(set);
    std::vector<int> table;
    std::vector<int> successor(static_cast<std::size_t>(classes));
    for (std::size_t d = 0; d < sets.size(); ++d) {
        if (sets.size() > kMaxSets)
            return;  // matched state by state instead
        // A copy, because number() may append to `sets` and move its elements while this one is
        // still being read.
        const std::vector<int> from = sets[d];
        for (std::size_t k = 0; k < successor.size(); ++k) {
            const auto c = static_cast<std::size_t>(firstOfClass[k]);
            ++stamp;
            set.clear();
            for (int s : from)
                for (const Edge& e : m_states[s].edges)
                    if (e.consumes && e.chars.test(c))
                        AddClosure(e.target, mark, stamp, stack, set);
            // -1 marks a dead end from which no further byte can lead to a match.
            successor[k] = set.empty() ? -1 : number(set);
        }
        table.resize((d + 1) * 256);
        for (std::size_t c = 0; c < 256; ++c)
            table[d * 256 + c] = successor[static_cast<std::size_t>(classOf[c])];
    }
    m_accepting.clear();
    for (const auto& s : sets)
        m_accepting.push_back(std::find(s.begin(), s.end(), m_accept) != s.end());
    // Stored last, so an early return above leaves no half-built table for Matches to use.
    m_table = std::move(table);
}

bool FindExpression::Matches(std::string_view name) const
{
    if (m_table.empty())
        return MatchesStateByState(name);
    int d = 0;
    for (char ch : name) {
        // The cast keeps bytes above 127 from becoming negative indexes.
        d = m_table[static_cast<std::size_t>(d) * 256 + static_cast<unsigned char>(ch)];
        if (d < 0)
            return false;
    }
    // The whole name has to be used up in an accepting set, so the pattern "GPIB" does not match
    // "GPIB0".
    return m_accepting[static_cast<std::size_t>(d)];
}

// Adds `state` and every state its empty moves reach to `list`, once each:
// `mark[s] == stamp` means s is already in.
void FindExpression::AddClosure(int state, std::vector<unsigned>& mark, unsigned stamp, std::vector<int>& stack,
                                std::vector<int>& list) const
{
    // `list` is not cleared, so several calls under one stamp collect a union without duplicates.
    stack.clear();
    stack.push_back(state);
    while (!stack.empty()) {
        const int s = stack.back();
        stack.pop_back();
        // A state can be stacked twice before it is visited, and patterns such as "(a*)*" form
        // cycles of empty moves; this test ends both.
        if (mark[s] == stamp)
            continue;
        mark[s] = stamp;
        list.push_back(s);
        for (const Edge& e : m_states[s].edges)
            if (!e.consumes)
                stack.push_back(e.target);
    }
}

// The buffers are made once per call, not per character: a search matches
// every resource of the bench.
bool FindExpression::MatchesStateByState(std::string_view name) const
{
    const std::size_t n = m_states.size();
    std::vector<unsigned> mark(n, 0);
    std::vector<int> current, next, stack;
    current.reserve(n);
    next.reserve(n);
    stack.reserve(n);
    unsigned stamp = 1;
    AddClosure(m_start, mark, stamp, stack, current);
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        // A new stamp invalidates all marks at once, without refilling the vector for each
        // character.
        ++stamp;
        next.clear();
        for (int s : current)
            for (const Edge& e : m_states[s].edges)
                if (e.consumes && e.chars.test(c))
                    AddClosure(e.target, mark, stamp, stack, next);
        if (next.empty())
            return false;
        // Swapping keeps the reserved memory of both lists in use.
        current.swap(next);
    }
    for (int s : current)
        if (s == m_accept)
            return true;
    return false;
}

}  // namespace visasim

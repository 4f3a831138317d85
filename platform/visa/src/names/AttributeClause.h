// The attribute part of a find expression, "?*INSTR{VI_ATTR_VXI_LA==72}":
// comparisons of resource attributes with numbers and quoted strings
// (== != < > <= >=), joined by && and ||, negated by !, grouped by
// parentheses. A string compared with == or != is a find pattern matched
// against the attribute's text. A comparison of an attribute the resource
// does not have is false.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace visasim {

class AttributeClause {
public:
    using Value = std::variant<std::int64_t, std::string>;
    // The value of an attribute of the resource being tested, by id;
    // nullopt when it has none.
    using Lookup = std::function<std::optional<Value>(std::uint32_t id, bool text, int width, bool isSigned)>;

    // The text between the braces; nullopt when it is no valid clause.
    static std::optional<AttributeClause> Compile(std::string_view text);

    bool Matches(const Lookup& lookup) const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
};

// Splits a whole find expression into its pattern and its clause (the
// text inside the braces, if any); nullopt when the braces are unbalanced
// or anything follows the clause.
std::optional<std::pair<std::string_view, std::optional<std::string_view>>>
SplitFindExpression(std::string_view expression);

}  // namespace visasim

/*
 * Compiles the condition in the braces of a find expression into a tree and evaluates that tree
 * against one resource at a time. A recursive-descent parser builds the nodes and checks attribute
 * names, constant types and string patterns as it goes, so evaluation meets only well-formed
 * comparisons. Evaluation walks the tree, asks the caller's lookup for each value it needs, and
 * stops early at || and && once the result is settled. The splitting function at the end separates
 * the clause text, which Compile takes, from the name pattern before it.
 */
#include "names/AttributeClause.h"

#include "names/AttributeText.h"
#include "names/FindExpression.h"
#include "visa/visa.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace visasim {
namespace {

// Each '(' and each '!' goes one level deeper and level 65 is refused, which bounds the parser's
// recursion. A chain such as a||b||c does not count here: it nests to the left in the tree, and
// only kMaxLength limits how deep Evaluate recurses on it.
constexpr int kMaxNesting = 64;
constexpr std::size_t kMaxLength = 4096;

// An attribute a search can ask about, as a comparison needs it.
struct Searchable {
    const char* name;
    std::uint32_t id;
    bool text;
    int width;  // bytes of a number
    bool isSigned;
};

// The attributes a search can ask about; their names and widths are the
// header's (names/AttributeText).
constexpr ViAttr kSearchable[] = {
    VI_ATTR_RSRC_CLASS,     VI_ATTR_RSRC_NAME,         VI_ATTR_RSRC_MANF_NAME,
    VI_ATTR_RSRC_MANF_ID,   VI_ATTR_INTF_TYPE,         VI_ATTR_INTF_NUM,
    VI_ATTR_INTF_INST_NAME, VI_ATTR_GPIB_PRIMARY_ADDR, VI_ATTR_GPIB_SECONDARY_ADDR,
    VI_ATTR_VXI_LA,         VI_ATTR_MAINFRAME_LA,      VI_ATTR_SLOT,
    VI_ATTR_MANF_ID,        VI_ATTR_MODEL_CODE,        VI_ATTR_MEM_SPACE,
    VI_ATTR_MANF_NAME,      VI_ATTR_MODEL_NAME,        VI_ATTR_TCPIP_ADDR,
    VI_ATTR_TCPIP_HOSTNAME, VI_ATTR_TCPIP_PORT,        VI_ATTR_TCPIP_DEVICE_NAME,
};

// Gives 0 for text, which has no fixed width. The default of 4 also takes Pointer, a kind that no
// entry of kSearchable has.
int Width(AttributeKind kind)
{
    switch (kind) {
    case AttributeKind::U8:
        return 1;
    case AttributeKind::Boolean:
    case AttributeKind::U16:
    case AttributeKind::I16:
        return 2;
    case AttributeKind::U64:
        return 8;
    case AttributeKind::Text:
        return 0;
    default:
        return 4;
    }
}

// Built on the first call and never changed afterwards, which lets a Node keep a plain pointer to
// its entry.
const std::vector<Searchable>& SearchableAttributes()
{
    static const std::vector<Searchable> all = [] {
        std::vector<Searchable> out;
        for (const ViAttr id : kSearchable) {
            // Every id in kSearchable needs a row in FindAttribute's table, because the result is
            // dereferenced without a null test.
            const AttributeInfo& a = *FindAttribute(id);
            out.push_back({a.name, id, a.kind == AttributeKind::Text, Width(a.kind),
                           a.kind == AttributeKind::I16 || a.kind == AttributeKind::I32});
        }
        return out;
    }();
    return all;
}

enum class Op { Or, And, Not, Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

}  // namespace

struct AttributeClause::Node {
    Op op;
    std::shared_ptr<const Node> left, right;  // Or, And, Not (left only)
    // Comparisons: an attribute against a constant, in that order.
    const Searchable* attribute = nullptr;
    // Holds a string exactly when the attribute is text; Comparison refuses any other pairing.
    Value constant;
    std::optional<FindExpression> pattern;  // a string constant compared with == or !=
};

namespace {

class ClauseParser {
public:
    explicit ClauseParser(std::string_view text) : m_text(text) {}

    std::shared_ptr<const AttributeClause::Node> Run()
    {
        // Blanks may follow the clause, but nothing else: "VI_ATTR_SLOT==3)" parses up to the
        // parenthesis and is then refused because text is left over.
        auto root = Or(0);
        Blanks();
        return root && m_pos == m_text.size() ? root : nullptr;
    }

private:
    using NodePtr = std::shared_ptr<const AttributeClause::Node>;

    void Blanks()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }
    // On a mismatch only blanks are consumed, so the caller can try another token at the same
    // place.
    bool Take(std::string_view token)
    {
        Blanks();
        if (m_text.substr(m_pos, token.size()) != token)
            return false;
        m_pos += token.size();
        return true;
    }
    static NodePtr Join(Op op, NodePtr left, NodePtr right)
    {
        auto node = std::make_shared<AttributeClause::Node>();
        node->op = op;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    // Each operand is a whole && chain, so && binds tighter: a||b&&c becomes a||(b&&c). A failed
    // right operand sets `left` to null, which ends the loop and reports the failure.
    NodePtr Or(int depth)
    {
        NodePtr left = And(depth);
        while (left && Take("||")) {
            NodePtr right = And(depth);
            left = right ? Join(Op::Or, left, right) : nullptr;
        }
        return left;
    }
    NodePtr And(int depth)
    {
        NodePtr left = Unary(depth);
        while (left && Take("&&")) {
            NodePtr right = Unary(depth);
            left = right ? Join(Op::And, left, right) : nullptr;
        }
        return left;
    }
    NodePtr Unary(int depth)
    {
        if (depth > kMaxNesting)
            return nullptr;
        Blanks();
        // The negation covers the whole comparison that follows, unlike in C: !VI_ATTR_SLOT==3
        // means !(VI_ATTR_SLOT==3). A leading != is left to Comparison, which refuses it.
        if (m_text.substr(m_pos, 2) != "!=" && Take("!")) {
            NodePtr inner = Unary(depth + 1);
            return inner ? Join(Op::Not, inner, nullptr) : nullptr;
        }
        if (Take("(")) {
            NodePtr inner = Or(depth + 1);
            return inner && Take(")") ? inner : nullptr;
        }
        return Comparison();
    }

    // Compares a whole word, case included, so VI_ATTR_SLOTS does not pass for VI_ATTR_SLOT.
    // Without a match the word stays unread and Comparison tries it as a constant.
    const Searchable* Attribute()
    {
        Blanks();
        std::size_t end = m_pos;
        while (end < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[end])) || m_text[end] == '_'))
            ++end;
        const std::string_view name = m_text.substr(m_pos, end - m_pos);
        for (const Searchable& a : SearchableAttributes())
            if (name == a.name) {
                m_pos = end;
                return &a;
            }
        return nullptr;
    }

    std::optional<AttributeClause::Value> Constant()
    {
        Blanks();
        if (m_pos < m_text.size() && m_text[m_pos] == '"') {
            // The string ends at the next quote; there is no escape that would put a quote inside
            // it.
            const std::size_t close = m_text.find('"', m_pos + 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            std::string text(m_text.substr(m_pos + 1, close - m_pos - 1));
            m_pos = close + 1;
            return text;
        }
        std::size_t end = m_pos;
        if (end < m_text.size() && m_text[end] == '-')
            ++end;
        while (end < m_text.size() && std::isalnum(static_cast<unsigned char>(m_text[end])))
            ++end;
        const std::string digits(m_text.substr(m_pos, end - m_pos));
        if (digits.empty() || digits == "-")
            return std::nullopt;
        char* stop = nullptr;
        // Base 0 reads 0x48 as 72 and 010 as 8. `stop` must reach the end of the word, so 72L is
        // refused instead of being read as 72.
        const long long value = std::strtoll(digits.c_str(), &stop, 0);
        if (*stop != '\0')
            return std::nullopt;
        m_pos = end;
        return static_cast<std::int64_t>(value);
    }

    std::optional<Op> Relation()
    {
        // The two-character tokens come first: with "<" ahead of "<=", the text "<=5" would leave
        // "=5" behind, which is no constant.
        static constexpr std::pair<std::string_view, Op> kOps[] = {{"==", Op::Equal},     {"!=", Op::NotEqual},
                                                                   {"<=", Op::LessEqual}, {">=", Op::GreaterEqual},
                                                                   {"<", Op::Less},       {">", Op::Greater}};
        for (const auto& [token, op] : kOps)
            if (Take(token))
                return op;
        return std::nullopt;
    }

    // Swaps the sides of a comparison and does not negate it: 5<A becomes A>5, not A>=5. Equality
    // reads the same both ways.
    static Op Mirrored(Op op)
    {
        switch (op) {
        case Op::Less:
            return Op::Greater;
        case Op::Greater:
            return Op::Less;
        case Op::LessEqual:
            return Op::GreaterEqual;
        case Op::GreaterEqual:
            return Op::LessEqual;
        default:
            return op;
        }
    }

    // attribute op constant, or constant op attribute.
    NodePtr Comparison()
    {
        auto node = std::make_shared<AttributeClause::Node>();
        const std::size_t start = m_pos;
        if ((node->attribute = Attribute())) {
            const auto op = Relation();
            const auto constant = Constant();
            if (!op || !constant)
                return nullptr;
            node->op = *op;
            node->constant = *constant;
        } else {
            m_pos = start;
            const auto constant = Constant();
            const auto op = Relation();
            if (!constant || !op || !(node->attribute = Attribute()))
                return nullptr;
            node->op = Mirrored(*op);
            node->constant = *constant;
        }
        const bool textConstant = std::holds_alternative<std::string>(node->constant);
        if (textConstant != node->attribute->text)
            return nullptr;  // a number for a text attribute, or the other way round
        if (textConstant && (node->op == Op::Equal || node->op == Op::NotEqual)) {
            // Compiled once here, not for each resource. FindExpression refuses an empty pattern,
            // so == or != with an empty string makes the whole clause invalid, while < and the
            // other order relations accept one.
            node->pattern = FindExpression::Compile(std::get<std::string>(node->constant));
            if (!node->pattern)
                return nullptr;
        }
        return node;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

// Strings are ordered byte by byte and case counts, whereas == and != on text go through a pattern
// that ignores case.
template <typename T>
bool Compare(Op op, const T& a, const T& b)
{
    switch (op) {
    case Op::Equal:
        return a == b;
    case Op::NotEqual:
        return a != b;
    case Op::Less:
        return a < b;
    case Op::Greater:
        return a > b;
    case Op::LessEqual:
        return a <= b;
    case Op::GreaterEqual:
        return a >= b;
    default:
        return false;
    }
}

bool Evaluate(const AttributeClause::Node& node, const AttributeClause::Lookup& lookup)
{
    switch (node.op) {
    case Op::Or:
        return Evaluate(*node.left, lookup) || Evaluate(*node.right, lookup);
    case Op::And:
        return Evaluate(*node.left, lookup) && Evaluate(*node.right, lookup);
    case Op::Not:
        return !Evaluate(*node.left, lookup);
    default:
        break;
    }
    const Searchable& a = *node.attribute;
    const auto value = lookup(a.id, a.text, a.width, a.isSigned);
    // An attribute the resource lacks fails != too: without a slot, VI_ATTR_SLOT!=3 is false but
    // !VI_ATTR_SLOT==3 is true. Comparing the indexes also keeps the std::get calls below from
    // throwing on a value of the other type.
    if (!value || value->index() != node.constant.index())
        return false;
    if (node.pattern) {
        const bool matches = node.pattern->Matches(std::get<std::string>(*value));
        return node.op == Op::Equal ? matches : !matches;
    }
    if (a.text)
        return Compare(node.op, std::get<std::string>(*value), std::get<std::string>(node.constant));
    return Compare(node.op, std::get<std::int64_t>(*value), std::get<std::int64_t>(node.constant));
}

}  // namespace

std::optional<AttributeClause> AttributeClause::Compile(std::string_view text)
{
    if (text.size() > kMaxLength)
        return std::nullopt;
    AttributeClause clause;
    // Empty or blank text gives a null root as well, so it is no valid clause.
    clause.m_root = ClauseParser(text).Run();
    if (!clause.m_root)
        return std::nullopt;
    return clause;
}

// Needs a clause that came from Compile, which never hands one out without a root.
bool AttributeClause::Matches(const Lookup& lookup) const
{
    return Evaluate(*m_root, lookup);
}

// The views returned point into the caller's text, which must outlive them. "?*{}" yields a clause
// that is present but empty, and Compile then refuses it; an expression with no '{' yields no
// clause at all.
std::optional<std::pair<std::string_view, std::optional<std::string_view>>>
SplitFindExpression(std::string_view expression)
{
    const std::size_t open = expression.find('{');
    if (open == std::string_view::npos)
        return std::make_pair(expression, std::optional<std::string_view>());
    // Quoted strings in the clause may hold braces.
    bool quoted = false;
    for (std::size_t i = open + 1; i < expression.size(); ++i) {
        if (expression[i] == '"')
            quoted = !quoted;
        else if (expression[i] == '}' && !quoted) {
            // The first '}' outside quotes closes the clause and must be the last character, so
            // even a trailing blank makes the expression invalid.
            if (i + 1 != expression.size())
                return std::nullopt;
            return std::make_pair(expression.substr(0, open),
                                  std::optional<std::string_view>(expression.substr(open + 1, i - open - 1)));
        }
    }
    return std::nullopt;
}

}  // namespace visasim

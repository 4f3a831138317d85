#include "YamlTree.h"

#include <yaml.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

namespace visasim {
namespace {

const YamlNode& UndefinedNode()
{
    static const YamlNode none;
    return none;
}

const std::vector<YamlChild>& NoChildren()
{
    static const std::vector<YamlChild> none;
    return none;
}

// A plain value that YAML reads as null: nothing, ~ or null.
bool IsNullText(std::string_view text)
{
    return text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL";
}

// libyaml's parser over the text, released on every path.
class Parser {
public:
    explicit Parser(std::string_view text)
    {
        yaml_parser_initialize(&m_parser);
        yaml_parser_set_input_string(&m_parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
    ~Parser() { yaml_parser_delete(&m_parser); }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    yaml_parser_t* Get() { return &m_parser; }

private:
    yaml_parser_t m_parser{};
};

class Event {
public:
    ~Event()
    {
        if (m_valid)
            yaml_event_delete(&m_event);
    }
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    // False, with the parser's problem set, when the text is no YAML.
    bool Next(Parser& parser)
    {
        m_valid = yaml_parser_parse(parser.Get(), &m_event) != 0;
        return m_valid;
    }
    const yaml_event_t& Get() const { return m_event; }

private:
    yaml_event_t m_event{};
    bool m_valid = false;
};

std::string ProblemText(const yaml_parser_t& parser)
{
    std::string text = parser.problem ? parser.problem : "the text cannot be read as YAML";
    if (parser.context)
        text += std::string(" (") + parser.context + ")";
    return text;
}

std::string AnchorName(const yaml_char_t* anchor)
{
    return anchor ? reinterpret_cast<const char*>(anchor) : "";
}

}  // namespace

// Builds the tree from the parser's events: the open lists and maps on a
// stack, an anchor's node kept for its aliases.
class YamlBuilder {
public:
    explicit YamlBuilder(int maxDepth) : m_maxDepth(maxDepth) {}

    YamlNode Build(std::string_view text)
    {
        Parser parser(text);
        for (;;) {
            Event event;
            if (!event.Next(parser))
                throw YamlError(int(parser.Get()->problem_mark.line) + 1, ProblemText(*parser.Get()));
            const yaml_event_t& e = event.Get();
            const int line = int(e.start_mark.line);
            switch (e.type) {
            case YAML_STREAM_END_EVENT:
                return m_root ? *m_root : New(YamlNode::Kind::Null, 0);
            case YAML_DOCUMENT_END_EVENT:
                if (m_root)
                    return *m_root;  // the first document only
                break;
            case YAML_SCALAR_EVENT: {
                std::string value(reinterpret_cast<const char*>(e.data.scalar.value), e.data.scalar.length);
                const bool null = e.data.scalar.style == YAML_PLAIN_SCALAR_STYLE && IsNullText(value);
                const YamlNode node = New(null ? YamlNode::Kind::Null : YamlNode::Kind::Scalar, line, std::move(value));
                if (e.data.scalar.anchor)
                    m_anchors[AnchorName(e.data.scalar.anchor)] = node;
                Add(node);
                break;
            }
            case YAML_SEQUENCE_START_EVENT:
                Open(YamlNode::Kind::Sequence, line, e.data.sequence_start.anchor);
                break;
            case YAML_MAPPING_START_EVENT:
                Open(YamlNode::Kind::Map, line, e.data.mapping_start.anchor);
                break;
            case YAML_SEQUENCE_END_EVENT:
            case YAML_MAPPING_END_EVENT:
                Close();
                break;
            case YAML_ALIAS_EVENT: {
                const std::string name = AnchorName(e.data.alias.anchor);
                const auto found = m_anchors.find(name);
                if (found == m_anchors.end())
                    throw YamlError(line + 1, "the alias '*" + name + "' names no anchor before it");
                Add(found->second);
                break;
            }
            default:
                break;
            }
        }
    }

private:
    struct OpenCollection {
        YamlNode node;
        std::string anchor;  // named once the collection is complete
        std::optional<YamlNode> key;
    };

    static YamlNode New(YamlNode::Kind kind, int line, std::string text = {})
    {
        YamlNode node;
        node.m_data = std::make_shared<YamlNode::Data>();
        node.m_data->kind = kind;
        node.m_data->line = line;
        node.m_data->text = std::move(text);
        return node;
    }

    void Open(YamlNode::Kind kind, int line, const yaml_char_t* anchor)
    {
        if (int(m_open.size()) >= m_maxDepth)
            throw YamlError(line + 1, "the nesting is deeper than " + std::to_string(m_maxDepth) + " levels",
                            m_maxDepth);
        const YamlNode node = New(kind, line);
        Add(node);
        m_open.push_back({node, AnchorName(anchor), std::nullopt});
    }

    void Close()
    {
        if (m_open.empty())
            return;
        if (!m_open.back().anchor.empty())
            m_anchors[m_open.back().anchor] = m_open.back().node;
        m_open.pop_back();
    }

    // Into the innermost open list or map, or as the document.
    void Add(const YamlNode& node)
    {
        if (m_open.empty()) {
            if (!m_root)
                m_root = node;
            return;
        }
        OpenCollection& top = m_open.back();
        YamlChild child;
        if (top.node.IsSequence()) {
            static_cast<YamlNode&>(child) = node;
        } else if (!top.key) {
            top.key = node;
            return;
        } else {
            child.first = *top.key;
            child.second = node;
            top.key.reset();
        }
        top.node.m_data->children.push_back(std::move(child));
    }

    int m_maxDepth;
    std::vector<OpenCollection> m_open;
    std::map<std::string, YamlNode> m_anchors;
    std::optional<YamlNode> m_root;
};

const std::string& YamlNode::Scalar() const
{
    static const std::string none;
    return m_data ? m_data->text : none;
}

std::size_t YamlNode::size() const
{
    return m_data ? m_data->children.size() : 0;
}

const YamlNode& YamlNode::operator[](std::size_t i) const
{
    if (!IsSequence() || i >= m_data->children.size())
        return UndefinedNode();
    return m_data->children[i];
}

const YamlNode& YamlNode::operator[](std::string_view key) const
{
    if (!IsMap())
        return UndefinedNode();
    for (const YamlChild& entry : m_data->children)
        if ((entry.first.IsScalar() || entry.first.IsNull()) && entry.first.Scalar() == key)
            return entry.second;
    return UndefinedNode();
}

std::vector<YamlChild>::const_iterator YamlNode::begin() const
{
    return m_data ? m_data->children.begin() : NoChildren().begin();
}

std::vector<YamlChild>::const_iterator YamlNode::end() const
{
    return m_data ? m_data->children.end() : NoChildren().end();
}

template <>
std::string YamlNode::as<std::string>() const
{
    return Scalar();
}

// A decimal number as YAML writes one (also .inf and .nan); no hexadecimal.
template <>
double YamlNode::as<double>() const
{
    if (!IsScalar())
        throw YamlConversionError("not a number");
    const std::string& text = Scalar();
    const std::string_view unsigned_text =
        std::string_view(text).substr(!text.empty() && (text[0] == '-' || text[0] == '+'));
    if (unsigned_text == ".inf" || unsigned_text == ".Inf" || unsigned_text == ".INF")
        return text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    if (text == ".nan" || text == ".NaN" || text == ".NAN")
        return std::nan("");
    for (const char c : unsigned_text)
        if (!(c >= '0' && c <= '9') && c != '.' && c != 'e' && c != 'E' && c != '-' && c != '+')
            throw YamlConversionError("not a number");
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0')
        throw YamlConversionError("not a number");
    return value;
}

YamlNode LoadYaml(std::string_view text, int maxDepth)
{
    return YamlBuilder(maxDepth).Build(text);
}

}  // namespace visasim

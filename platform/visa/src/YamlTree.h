// A YAML document as a tree of maps, lists and single values, each with the
// line it starts on, read by libyaml's event parser (a bench of 10,000
// resources reads in a few milliseconds). The node offers the few
// operations the bench reader needs, under the names YAML readers use.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace visasim {

class YamlChild;

class YamlNode {
public:
    enum class Kind { Undefined, Null, Scalar, Sequence, Map };
    struct Position {
        int line = 0;  // 0-based
    };

    YamlNode() = default;

    // False for a key a map does not hold.
    explicit operator bool() const { return m_data != nullptr; }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsScalar() const { return GetKind() == Kind::Scalar; }
    bool IsSequence() const { return GetKind() == Kind::Sequence; }
    bool IsMap() const { return GetKind() == Kind::Map; }
    // The text of a value as written (empty for a list or map).
    const std::string& Scalar() const;
    Position Mark() const { return {m_data ? m_data->line : 0}; }

    // Items of a list, entries of a map.
    std::size_t size() const;
    // The item at index i of a list; an undefined node past its end.
    const YamlNode& operator[](std::size_t i) const;
    const YamlNode& operator[](int i) const { return (*this)[std::size_t(i)]; }
    // The value of the first entry of a map whose key is this text; an
    // undefined node when there is none.
    const YamlNode& operator[](std::string_view key) const;
    const YamlNode& operator[](const char* key) const { return (*this)[std::string_view(key)]; }

    // A list's items (each a node) or a map's entries (first the key,
    // second the value).
    std::vector<YamlChild>::const_iterator begin() const;
    std::vector<YamlChild>::const_iterator end() const;

    // The text of a value; for a number, the value (YamlConversionError
    // when it is none).
    template <class T>
    T as() const;

private:
    friend class YamlBuilder;
    struct Data {
        Kind kind = Kind::Undefined;
        int line = 0;
        std::string text;
        std::vector<YamlChild> children;
    };
    Kind GetKind() const { return m_data ? m_data->kind : Kind::Undefined; }

    // Shared, so an alias costs nothing however often it is repeated.
    std::shared_ptr<Data> m_data;
};

// One item of a list (the node itself) or one entry of a map (first and
// second).
class YamlChild : public YamlNode {
public:
    YamlNode first;
    YamlNode second;
};

template <>
std::string YamlNode::as<std::string>() const;
template <>
double YamlNode::as<double>() const;

class YamlConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text that is no YAML, or nested deeper than the reader takes.
class YamlError : public std::runtime_error {
public:
    YamlError(int line, const std::string& what, int depth = 0) : std::runtime_error(what), m_line(line), m_depth(depth)
    {
    }
    int Line() const { return m_line; }  // 1-based
    // The nesting allowed, when that was exceeded; else 0.
    int Depth() const { return m_depth; }

private:
    int m_line;
    int m_depth;
};

// The first document of the text (a null node when there is none). Throws
// YamlError.
YamlNode LoadYaml(std::string_view text, int maxDepth);

}  // namespace visasim

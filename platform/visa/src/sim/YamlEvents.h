// A YAML text as libyaml's parser gives it: one event at a time (a scalar
// with its line, the start or end of a sequence or map), no document tree.
// Aliases are replayed from their anchors, nesting is bounded, and a syntax
// error throws BenchError with its line.
#pragma once

#include <yaml.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace visasim {

struct YamlEvent {
    enum class Type { Scalar, SequenceStart, SequenceEnd, MapStart, MapEnd, End };
    Type type = Type::End;
    int line = 0;       // 1-based
    std::string value;  // a scalar's text
    bool null = false;  // a plain, untagged scalar that YAML reads as null: "", "~", "null"
    bool flow = false;  // a collection written [..] or {..}
};

class YamlEvents {
public:
    // Positioned on the first document's root node, or on End when the text
    // holds no document.
    explicit YamlEvents(std::string_view text);
    YamlEvents(const YamlEvents&) = delete;
    YamlEvents& operator=(const YamlEvents&) = delete;

    // The current event; its value may be moved out before Next().
    YamlEvent& Current() { return m_current; }
    // Moves on; End once the first document is over.
    void Next();

private:
    struct Recording {
        std::string anchor;
        std::vector<YamlEvent> events;
        int depth = 0;
    };
    void Deliver(YamlEvent event, const char* anchor);
    [[noreturn]] void FailSyntax() const;

    // Freed however the reader ends, also when the constructor throws.
    struct Parser {
        yaml_parser_t parser;
        Parser();
        ~Parser() { yaml_parser_delete(&parser); }
        Parser(const Parser&) = delete;
        Parser& operator=(const Parser&) = delete;
    };
    Parser m_holder;
    yaml_parser_t& m_parser = m_holder.parser;
    std::string_view m_text;
    YamlEvent m_current;
    struct Open {
        bool list;
        bool flow;
    };
    std::vector<Open> m_open;  // the collections begun and not ended, innermost last
    bool m_ended = false;
    std::vector<Recording> m_recording;  // open anchors, innermost last
    std::map<std::string, std::vector<YamlEvent>> m_anchors;
    const std::vector<YamlEvent>* m_replay = nullptr;
    std::size_t m_replayAt = 0;
    std::size_t m_replayed = 0;
};

}  // namespace visasim

/*
 * Pulls events from libyaml one at a time and expands aliases, so a reader sees plain nodes only.
 * The constructor moves to the first document's root; after that each Next() takes an event from a
 * running replay or from the parser and passes it through Deliver. Deliver tracks the open
 * collections, copies the event into every open recording and makes it current. A finished
 * recording lands in m_anchors, where a later alias finds it. Replayed events pass through Deliver
 * as well, so they count towards the nesting bound and the recordings around them.
 */
#include "sim/YamlEvents.h"

#include "sim/BenchParser.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace visasim {
namespace {

// Deeper nesting is no bench, and a bound keeps the readers above from
// recursing without end.
constexpr std::size_t kMaxDepth = 500;
// Aliases may repeat an anchored part, but not blow a small file up into a
// huge one ("billion laughs").
constexpr std::size_t kMaxReplayed = 100000;

// libyaml's words for the common faults, said as bench files have always
// said them.
std::string ProblemText(const char* problem, const char* context)
{
    static const std::pair<const char*, const char*> kWords[] = {
        {"did not find expected ',' or ']'", "end of sequence flow not found"},
        {"did not find expected ',' or '}'", "end of map flow not found"},
        {"did not find expected key", "end of map not found"},
        {"did not find expected '-' indicator", "end of sequence not found"},
        {"mapping values are not allowed in this context", "illegal map value"},
        {"block sequence entries are not allowed in this context", "illegal block entry"},
        {"found unknown escape character", "unknown escape character"},
        {"found unexpected end of stream", "illegal EOF in scalar"},
        {"found character that cannot start any token", "unknown token"},
        {"found a tab character that violates indentation", "illegal tab when looking for indentation"},
    };
    const std::string said = problem ? problem : "the text cannot be read as YAML";
    // Only an exact match is reworded; any other problem keeps libyaml's words, with the context
    // in front when there is one.
    for (const auto& [libyaml, ours] : kWords)
        if (said == libyaml)
            return ours;
    return context ? std::string(context) + ": " + said : said;
}

bool IsNullText(std::string_view text)
{
    return text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL";
}

// Frees an event however the reader leaves.
struct EventHolder {
    // Zeroed, so the destructor has a valid empty event to delete even when parsing fails.
    yaml_event_t event{};
    ~EventHolder() { yaml_event_delete(&event); }
};

}  // namespace

YamlEvents::Parser::Parser()
{
    if (!yaml_parser_initialize(&parser))
        throw BenchError(0, "out of memory for the YAML reader");
}

YamlEvents::YamlEvents(std::string_view text) : m_text(text)
{
    // libyaml reads from this pointer without copying, and m_text is a view of the same bytes, so
    // the caller's text must outlive this object.
    yaml_parser_set_input_string(&m_parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    // Skips the stream start. Empty text, or text with nothing but comments, reaches the stream
    // end without a document start.
    for (;;) {
        EventHolder e;
        if (!yaml_parser_parse(&m_parser, &e.event))
            FailSyntax();
        if (e.event.type == YAML_STREAM_END_EVENT) {
            m_ended = true;  // no document: m_current is End
            return;
        }
        if (e.event.type == YAML_DOCUMENT_START_EVENT)
            break;
    }
    Next();
}

void YamlEvents::Next()
{
    if (m_replay) {
        // Replayed events keep the line of the anchored text, not that of the alias. They pass no
        // anchor, so nothing is recorded anew under its own name.
        if (m_replayAt < m_replay->size()) {
            Deliver((*m_replay)[m_replayAt++], nullptr);
            return;
        }
        m_replay = nullptr;
    }
    // The End event stays current, so further calls change nothing.
    if (m_ended)
        return;
    EventHolder e;
    if (!yaml_parser_parse(&m_parser, &e.event))
        FailSyntax();
    const yaml_event_t& ev = e.event;
    YamlEvent out;
    out.line = static_cast<int>(ev.start_mark.line) + 1;
    const char* anchor = nullptr;
    switch (ev.type) {
    case YAML_SCALAR_EVENT: {
        out.type = YamlEvent::Type::Scalar;
        out.value.assign(reinterpret_cast<const char*>(ev.data.scalar.value), ev.data.scalar.length);
        // Only a bare word counts: ~ is null, while "~" in quotes or !!str ~ stays text.
        out.null = ev.data.scalar.style == YAML_PLAIN_SCALAR_STYLE && !ev.data.scalar.tag && IsNullText(out.value);
        anchor = reinterpret_cast<const char*>(ev.data.scalar.anchor);
        break;
    }
    case YAML_SEQUENCE_START_EVENT:
        out.type = YamlEvent::Type::SequenceStart;
        out.flow = ev.data.sequence_start.style == YAML_FLOW_SEQUENCE_STYLE;
        anchor = reinterpret_cast<const char*>(ev.data.sequence_start.anchor);
        break;
    case YAML_SEQUENCE_END_EVENT:
        out.type = YamlEvent::Type::SequenceEnd;
        break;
    case YAML_MAPPING_START_EVENT:
        out.type = YamlEvent::Type::MapStart;
        out.flow = ev.data.mapping_start.style == YAML_FLOW_MAPPING_STYLE;
        anchor = reinterpret_cast<const char*>(ev.data.mapping_start.anchor);
        break;
    case YAML_MAPPING_END_EVENT:
        out.type = YamlEvent::Type::MapEnd;
        break;
    case YAML_ALIAS_EVENT: {
        // An anchor is stored only once its node is over, so a node that refers to itself finds no
        // entry, or an earlier node of that name, and cannot replay without end.
        const auto found = m_anchors.find(reinterpret_cast<const char*>(ev.data.alias.anchor));
        if (found == m_anchors.end())
            throw BenchError(out.line, "the referenced anchor is not defined");
        // The sum runs over the whole text, not per alias. Recordings hold aliases already
        // expanded: if a is a list of three scalars (5 events), then b: [*a, *a] records 12, and
        // each alias to b adds 12.
        m_replayed += found->second.size();
        if (m_replayed > kMaxReplayed)
            throw BenchError(out.line, "the aliases repeat more than " + std::to_string(kMaxReplayed) + " nodes");
        // The pointer stays good because map entries do not move, and no recording can complete
        // while the balanced events of a replay are being delivered.
        m_replay = &found->second;
        m_replayAt = 0;
        // A recording holds at least its node's own event, so this call serves from the replay at
        // once; the alias itself is never delivered.
        Next();
        return;
    }
    default:  // the first document's end (or the stream's)
        out.type = YamlEvent::Type::End;
        m_ended = true;
        break;
    }
    Deliver(std::move(out), anchor);
}

void YamlEvents::Deliver(YamlEvent event, const char* anchor)
{
    const bool starts = event.type == YamlEvent::Type::SequenceStart || event.type == YamlEvent::Type::MapStart;
    const bool ends = event.type == YamlEvent::Type::SequenceEnd || event.type == YamlEvent::Type::MapEnd;
    if (starts) {
        // Checked before the push, so 500 open levels are accepted and the next one throws.
        if (m_open.size() >= kMaxDepth)
            throw BenchError(event.line, "the nesting is deeper than " + std::to_string(kMaxDepth) + " levels");
        m_open.push_back({event.type == YamlEvent::Type::SequenceStart, event.flow});
    }
    if (ends && !m_open.empty())
        m_open.pop_back();
    // Every open anchor records what is inside it; one is complete when its
    // node is.
    for (Recording& r : m_recording) {
        r.events.push_back(event);
        r.depth += starts ? 1 : ends ? -1 : 0;
    }
    // A collection starts at depth 1 and waits for its end; a scalar starts at 0 and is complete
    // in the loop below. For &a [1, &b 2], b is stored with one event at once, and a with four at
    // the closing bracket.
    if (anchor)
        m_recording.push_back(Recording{anchor, {event}, starts ? 1 : 0});
    while (!m_recording.empty() && m_recording.back().depth == 0) {
        // A later anchor of the same name replaces the earlier one, so an alias gets the latest
        // finished node.
        m_anchors[m_recording.back().anchor] = std::move(m_recording.back().events);
        m_recording.pop_back();
    }
    // Comes last, since the recordings above copy from event before it is moved away.
    m_current = std::move(event);
}

void YamlEvents::FailSyntax() const
{
    // A reader fault (bytes that are no text) has an offset, not a mark.
    int line = static_cast<int>(m_parser.problem_mark.line) + 1;
    if (m_parser.error == YAML_READER_ERROR) {
        // Clamped so that the count of line breaks before the fault never runs past the text.
        const std::size_t offset = std::min(m_parser.problem_offset, m_text.size());
        line =
            static_cast<int>(std::count(m_text.begin(), m_text.begin() + static_cast<std::ptrdiff_t>(offset), '\n')) +
            1;
    }
    // The text ends inside a list or map: say which one is left open. (The
    // scanner reads ahead of the events, so only the parser's faults tell.)
    const std::size_t at = std::min(m_parser.problem_mark.index, m_text.size());
    if (m_parser.error == YAML_PARSER_ERROR && !m_open.empty() &&
        m_text.find_first_not_of(" \t\r\n", at) == std::string_view::npos) {
        // The innermost open collection is named: "cards: [1, 2" gives "end of sequence flow not
        // found", not a fault of the map around it.
        throw BenchError(line, std::string(m_open.back().list ? "end of sequence" : "end of map") +
                                   (m_open.back().flow ? " flow not found" : " not found"));
    }
    throw BenchError(line, ProblemText(m_parser.problem, m_parser.context));
}

}  // namespace visasim

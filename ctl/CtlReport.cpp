/*
 * Formats the result of a run in two ways: short text lines for one command at a time, and a JSON
 * document for the whole run. Both take the finished report structures and change nothing in them.
 * The state and look words are shared, so a relay reads the same in either form, and every free
 * text in the JSON goes through one quoting function.
 */
#include "ctl/CtlReport.h"

#include <cstdio>

namespace {

const char* StateWord(std::int32_t state)
{
    return state != 0 ? "closed" : "open";
}

const char* LookWord(RelayLook look)
{
    switch (look) {
    case RelayLook::Mismatch:
        return "mismatch";
    case RelayLook::Unknown:
        return "unknown";
    case RelayLook::Outside:
        return "outside";  // switched by someone else while this run went on
    case RelayLook::Normal:
        break;
    }
    return "normal";
}

void JsonStrings(std::ostream& out, const std::vector<std::string>& texts)
{
    out << '[';
    for (std::size_t n = 0; n < texts.size(); ++n)
        out << (n ? ", " : "") << JsonString(texts[n]);
    out << ']';
}

void JsonRelay(std::ostream& out, const RelayReport& r)
{
    // An unknown relay gets "unknown" as its state, since the number held for it does not tell
    // where the relay stands.
    out << "{\"channel\": " << r.channel << ", \"label\": " << JsonString(r.label)
        << ", \"state\": " << (r.look == RelayLook::Unknown ? "\"unknown\"" : JsonString(StateWord(r.state)))
        << ", \"look\": " << JsonString(LookWord(r.look));
    // A negative value means nothing was commanded, so the key is left out.
    if (r.look == RelayLook::Mismatch && r.commanded >= 0)
        out << ", \"commanded\": " << JsonString(StateWord(r.commanded));
    out << '}';
}

}  // namespace

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x7F) {
            // Bytes outside printable ASCII (label files are 8-bit text) as
            // their code points, so the document is always valid UTF-8.
            char escaped[8];
            // The longest result is a backslash, a "u", four digits and the closing null: 7 of the
            // 8 bytes.
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(u));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string RelayLine(const RelayReport& relay)
{
    std::string line = std::to_string(relay.channel);
    if (!relay.label.empty())
        line += " " + relay.label;
    // Returns before the state is added, so no line claims open or closed for a relay in doubt.
    if (relay.look == RelayLook::Unknown)
        return line + " unknown";
    line += std::string(" ") + StateWord(relay.state);
    if (relay.look == RelayLook::Mismatch && relay.commanded >= 0)
        line += std::string(" (commanded ") + StateWord(relay.commanded) + ")";
    return line;
}

std::string ListLine(const ListEntry& entry)
{
    std::string line = std::to_string(entry.card) + " " + entry.resource;
    if (entry.cardNumber)
        line += " card " + std::to_string(*entry.cardNumber);
    return line;
}

void WriteCommandText(std::ostream& out, const CommandReport& command)
{
    for (const RelayReport& relay : command.relays)
        out << RelayLine(relay) << '\n';
    if (!command.summary.empty())
        out << command.summary << '\n';
    // Flushed for each command, so a reader on a pipe sees a result before the next command
    // starts.
    out.flush();
}

void WriteJson(std::ostream& out, const RunReport& run)
{
    // The document is written by hand, with each comma put before an element other than the first,
    // so lists of any length stay valid.
    out << "{\n  \"resource\": " << JsonString(run.resource) << ",\n  \"card\": " << run.cardNumber
        << ",\n  \"exit\": " << run.exitStatus << ",\n  \"errors\": ";
    JsonStrings(out, run.errors);
    out << ",\n  \"list\": [";
    for (std::size_t n = 0; n < run.list.size(); ++n) {
        const ListEntry& e = run.list[n];
        out << (n ? ", " : "") << "{\"card\": " << e.card << ", \"resource\": " << JsonString(e.resource);
        // The key is absent, not null, while the card number is not known.
        if (e.cardNumber)
            out << ", \"cardNumber\": " << *e.cardNumber;
        out << '}';
    }
    out << "],\n  \"commands\": [";
    for (std::size_t n = 0; n < run.commands.size(); ++n) {
        const CommandReport& c = run.commands[n];
        out << (n ? "," : "") << "\n    {\"command\": " << JsonString(VerbName(c.command.verb)) << ", \"words\": ";
        JsonStrings(out, c.command.words);
        // A command skipped after a failure has "ran" false but "ok" still true, its starting
        // value; a reader has to look at both.
        out << ", \"ran\": " << (c.ran ? "true" : "false") << ", \"ok\": " << (c.ok ? "true" : "false")
            << ", \"errors\": ";
        JsonStrings(out, c.errors);
        out << ", \"summary\": " << JsonString(c.summary) << ", \"relays\": [";
        for (std::size_t r = 0; r < c.relays.size(); ++r) {
            out << (r ? ", " : "");
            JsonRelay(out, c.relays[r]);
        }
        out << "]}";
    }
    // With no commands the bracket closes at once as [].
    out << (run.commands.empty() ? "" : "\n  ") << "]\n}\n";
    out.flush();
}

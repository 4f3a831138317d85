/*
 * Turns YAML text into a Bench, or stops at the first fault with a BenchError. ParseBench walks
 * the top map event by event, while ReadValue builds a Value tree for one node and leaves the
 * events just past it, so the loops know where they stand. Each resource tree goes to
 * ParseResource, which starts from the defaults of NewResource, applies the keys through the
 * ResourceKeys table and then checks what depends on several keys at once. Scalar, Integer,
 * Boolean and Number convert single values and fail with the line of the value they were given.
 */
#include "sim/BenchParser.h"

#include "names/LanResourceName.h"
#include "sim/PrintableText.h"
#include "sim/YamlEvents.h"
#include "visa/visa.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <locale>
#include <map>
#include <set>
#include <sstream>

namespace visasim {
namespace {

// One value as the file writes it: a scalar, or a small list or map of
// them. The file itself is never held: the top map and the resource list are
// read event by event, and only one resource's keys at a time become values.
struct Value {
    enum class Kind { Null, Scalar, Sequence, Map };
    Kind kind = Kind::Null;
    int line = 0;
    std::string text;          // a scalar's
    std::vector<Value> items;  // a list's items; a map's keys and values, alternating
    bool IsScalar() const { return kind == Kind::Scalar; }
    bool IsSequence() const { return kind == Kind::Sequence; }
    bool IsMap() const { return kind == Kind::Map; }
    // A map's value under `key`, or null when it has none.
    const Value* Find(std::string_view key) const
    {
        // Steps over key and value pairs, so only the even items are compared; a value whose text
        // equals the key is not mistaken for it.
        for (std::size_t i = 0; i + 1 < items.size(); i += 2)
            if (items[i].IsScalar() && items[i].text == key)
                return &items[i + 1];
        return nullptr;
    }
};

int LineOf(const Value& value)
{
    return value.line;
}

[[noreturn]] void Fail(const Value& value, const std::string& what)
{
    throw BenchError(LineOf(value), what);
}

// The keys of one map seen so far: a bench that says two things about one
// key is wrong, so it is refused where the second stands.
class KeyLines {
public:
    void Add(const Value& key)
    {
        // A null, list or map used as a key is not recorded here. The code that later interprets
        // the map refuses it.
        if (!key.IsScalar())
            return;
        const auto [it, added] = m_lines.emplace(key.text, key.line);
        if (!added)
            Fail(key, "the key '" + it->first + "' is given twice (first on line " + std::to_string(it->second) + ")");
    }

private:
    std::map<std::string, int> m_lines;
};

// Reads the node the events stand on, and moves past it.
Value ReadValue(YamlEvents& events)
{
    // This refers to the reader's current event, so the line, the null flag and the text are taken
    // before Next moves on.
    YamlEvent& e = events.Current();
    Value v;
    v.line = e.line;
    switch (e.type) {
    case YamlEvent::Type::Scalar:
        // A null keeps its own kind, so Scalar refuses a key written without a value instead of
        // taking it as empty text.
        v.kind = e.null ? Value::Kind::Null : Value::Kind::Scalar;
        v.text = std::move(e.value);
        events.Next();
        return v;
    case YamlEvent::Type::SequenceStart:
        v.kind = Value::Kind::Sequence;
        // Each recursive call consumes its whole item, nested ends included, so the end event seen
        // here belongs to this list.
        for (events.Next(); events.Current().type != YamlEvent::Type::SequenceEnd;)
            v.items.push_back(ReadValue(events));
        events.Next();
        return v;
    case YamlEvent::Type::MapStart: {
        v.kind = Value::Kind::Map;
        KeyLines keys;
        // Keys and values are pushed in turn, which gives items the alternating layout that Find
        // relies on. The key is checked before its value is read, so a repeated key is reported
        // ahead of any fault in its value.
        for (events.Next(); events.Current().type != YamlEvent::Type::MapEnd;) {
            v.items.push_back(ReadValue(events));
            keys.Add(v.items.back());
            v.items.push_back(ReadValue(events));
        }
        events.Next();
        return v;
    }
    default:
        // libyaml balances every start with its end before the document ends.
        throw BenchError(e.line, "the file ends inside a value");
    }
}

std::string Scalar(const Value& node, const std::string& key)
{
    if (!node.IsScalar())
        Fail(node, "'" + key + "' must be a single value");
    return node.text;
}

// Decimal, or hexadecimal after "0x"; an optional minus sign.
long long Integer(const Value& node, const std::string& key, long long low, long long high)
{
    // The sign and the 0x prefix are taken off by hand and strtoll gets only the digits. For
    // "-0x10" the digits are "0x10", strtoll reads "10" in base 16 as 16, and the sign makes it
    // -16.
    const std::string text = Scalar(node, key);
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    const bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    const char* start = digits.c_str() + (hex ? 2 : 0);
    long long value = std::strtoll(start, &end, hex ? 16 : 10);
    // strtoll would accept a sign of its own, so "--5" and "0x-5" are refused here. A bare "0x" is
    // too short to count as hexadecimal; it is read as decimal, stops at the x and fails the test
    // on end.
    if (digits.empty() || *start == '\0' || *start == '-' || *start == '+' || *end != '\0' || errno == ERANGE)
        Fail(node, "'" + key + "' must be an integer, not '" + text + "'");
    if (negative)
        value = -value;
    // Both bounds are inclusive. Callers narrow the result with a cast, so the range they pass
    // must fit the type they cast to.
    if (value < low || value > high)
        Fail(node, "'" + key + "' must lie between " + std::to_string(low) + " and " + std::to_string(high) + ", not " +
                       text);
    return value;
}

bool Boolean(const Value& node, const std::string& key)
{
    // Only these two lower-case spellings count; "True" or "yes" is refused.
    const std::string text = Scalar(node, key);
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    Fail(node, "'" + key + "' must be true or false, not '" + text + "'");
}

// A number as YAML writes one: decimal or with an exponent, or .inf, -.inf
// and .nan.
double Number(const Value& node, const std::string& key)
{
    if (node.IsScalar()) {
        const std::string& t = node.text;
        if (t == ".inf" || t == ".Inf" || t == ".INF" || t == "+.inf" || t == "+.Inf" || t == "+.INF")
            return std::numeric_limits<double>::infinity();
        if (t == "-.inf" || t == "-.Inf" || t == "-.INF")
            return -std::numeric_limits<double>::infinity();
        if (t == ".nan" || t == ".NaN" || t == ".NAN")
            return std::numeric_limits<double>::quiet_NaN();
        // The classic locale makes the decimal point a dot whatever the global locale of the host
        // program is.
        std::istringstream in(t);
        in.imbue(std::locale::classic());
        double value = 0;
        // Leading blanks are refused and trailing ones accepted. Anything else after the number
        // leaves the stream short of its end, so "1.5 V" is no number.
        if ((in >> std::noskipws >> value) && (in >> std::ws).eof())
            return value;
    }
    Fail(node, "'" + key + "' must be a number");
}

QueuedError ErrorPair(const Value& node)
{
    if (!node.IsSequence() || node.items.size() != 2)
        Fail(node, "an error must be written [code, \"message\"]");
    // The code is held to the signed 16-bit range.
    return {static_cast<int>(Integer(node.items[0], "code", -32768, 32767)), Scalar(node.items[1], "message")};
}

ChannelSet Channels(const Value& node, const std::string& key)
{
    if (!node.IsSequence())
        Fail(node, "'" + key + "' must be a list of channel numbers such as [103, 110]");
    ChannelSet set;
    // The line is kept because the channels are checked only once the whole resource has been
    // read, when this value is no longer at hand.
    set.line = LineOf(node);
    // The bounds run from card 1, index 0 to card 99, index 63. A number such as 170 passes here
    // although index 70 does not exist; CheckChannels refuses it.
    for (const Value& c : node.items)
        set.channels.push_back(static_cast<int>(Integer(c, key, 100, 9963)));
    return set;
}

// Every channel must name a relay of an R7316 of the resource.
void CheckChannels(const ChannelSet& set, const std::string& key, const BenchResource& r)
{
    for (const int channel : set.channels) {
        // Channel 110 is index 10 on card 1.
        const int card = channel / 100;
        // An R7316 has the one card of its own number; the other types look in the card map. That
        // map stays empty unless the type is a switchbox, so a non-empty 'stuck' list is refused
        // on an instrument, for example. The count test comes first because at() throws for a
        // missing card.
        const bool known =
            r.kind == DeviceKind::R7316 ? card == r.cardNumber : r.cards.count(card) && r.cards.at(card).r7316;
        if (!known || channel % 100 > 63)
            throw BenchError(set.line, "'" + key + "' names channel " + std::to_string(channel) +
                                           ", which is no relay of an R7316 of this resource");
    }
}

DeviceKind Kind(const Value& node)
{
    const std::string text = Scalar(node, "type");
    if (text == "r7316")
        return DeviceKind::R7316;
    if (text == "switchbox")
        return DeviceKind::Switchbox;
    if (text == "instrument")
        return DeviceKind::Instrument;
    if (text == "vxi-device")
        return DeviceKind::VxiDevice;
    if (text == "echo")
        return DeviceKind::Echo;
    Fail(node, "unknown type '" + text + "' (r7316, switchbox, instrument, vxi-device or echo)");
}

bool IsVxi(const ResourceName& name)
{
    return name.intfType == VI_INTF_VXI || name.intfType == VI_INTF_GPIB_VXI;
}

// One key of a resource: which types may carry it and what it sets.
struct Key {
    const char* name;
    std::set<DeviceKind> kinds;  // empty: every type
    // Converts the value, checks its range and stores it in the resource; throws BenchError when
    // the value does not fit.
    std::function<void(const Value&, BenchResource&)> apply;
};

const std::vector<Key>& ResourceKeys()
{
    using K = DeviceKind;
    // Built on the first call and shared by all later ones. To add a key, add an entry here:
    // ParseResource finds it by name and checks its types before apply runs.
    static const std::vector<Key> keys = {
        {"slot",
         {K::R7316, K::VxiDevice},
         [](const Value& n, BenchResource& r) { r.slot = static_cast<int>(Integer(n, "slot", -1, 255)); }},
        {"la",
         {K::R7316, K::VxiDevice},
         [](const Value& n, BenchResource& r) { r.la = static_cast<int>(Integer(n, "la", 0, 255)); }},
        {"manf_id",
         {K::R7316, K::VxiDevice},
         [](const Value& n, BenchResource& r) {
             r.manfId = static_cast<std::uint16_t>(Integer(n, "manf_id", 0, 0xFFFF));
         }},
        {"model_code",
         {K::R7316, K::VxiDevice},
         [](const Value& n, BenchResource& r) {
             r.modelCode = static_cast<std::uint16_t>(Integer(n, "model_code", 0, 0xFFFF));
         }},
        {"card_number",
         {K::R7316},
         [](const Value& n, BenchResource& r) { r.cardNumber = static_cast<int>(Integer(n, "card_number", 1, 99)); }},
        {"idn",
         {K::R7316, K::Switchbox, K::Instrument, K::Echo},
         [](const Value& n, BenchResource& r) { r.idn = Scalar(n, "idn"); }},
        {"macro_en",
         {},
         [](const Value& n, BenchResource& r) {
             r.macroEn = static_cast<std::uint32_t>(Integer(n, "macro_en", 0, 0xFFFFFFFFLL));
         }},
        {"cards",
         {K::Switchbox},
         [](const Value& n, BenchResource& r) {
             if (!n.IsMap())
                 Fail(n, "'cards' must map card numbers to \"identification\" or r7316");
             // Keys and values alternate, hence the step of two. With 1: r7316 and 2: "ABC", card
             // 1 becomes a simulated R7316 with the standard identification, and card 2 only
             // carries the text ABC.
             for (std::size_t i = 0; i < n.items.size(); i += 2) {
                 const int number = static_cast<int>(Integer(n.items[i], "card number", 1, 99));
                 const std::string text = Scalar(n.items[i + 1], "card");
                 r.cards[number] = text == "r7316" ? SlotCard{true, kR7316Idn} : SlotCard{false, text};
             }
         }},
        {"closed", {K::R7316}, [](const Value& n, BenchResource& r) { r.closed = Channels(n, "closed"); }},
        {"stuck", {}, [](const Value& n, BenchResource& r) { r.faults.stuck = Channels(n, "stuck"); }},
        {"fail_open", {}, [](const Value& n, BenchResource& r) { r.faults.failOpen = Boolean(n, "fail_open"); }},
        {"timeout_read",
         {},
         [](const Value& n, BenchResource& r) {
             // The range starts at 1 because a stored 0 means that the fault is absent.
             r.faults.timeoutRead = static_cast<unsigned long>(Integer(n, "timeout_read", 1, 0xFFFFFFFFLL));
         }},
        {"timeout_write",
         {},
         [](const Value& n, BenchResource& r) {
             r.faults.timeoutWrite = static_cast<unsigned long>(Integer(n, "timeout_write", 1, 0xFFFFFFFFLL));
         }},
        {"timeout_on", {}, [](const Value& n, BenchResource& r) { r.faults.timeoutOn = Scalar(n, "timeout_on"); }},
        {"errors",
         {},
         [](const Value& n, BenchResource& r) {
             if (!n.IsSequence())
                 Fail(n, "'errors' must be a list of [code, \"message\"]");
             for (const Value& e : n.items)
                 r.faults.errors.push_back(ErrorPair(e));
         }},
        {"error_on",
         {},
         [](const Value& n, BenchResource& r) {
             // The lookups may run before the type is known, since Find returns null on a scalar.
             // Six items are exactly three pairs, and repeated keys were refused while reading, so
             // with all three names found there is no room for an unknown fourth.
             const Value* prefix = n.Find("prefix");
             const Value* code = n.Find("code");
             const Value* message = n.Find("message");
             if (!n.IsMap() || !prefix || !code || !message || n.items.size() != 6)
                 Fail(n, "'error_on' must be {prefix: \"...\", code: n, message: \"...\"}");
             r.faults.errorOn =
                 ErrorOn{Scalar(*prefix, "prefix"),
                         {static_cast<int>(Integer(*code, "code", -32768, 32767)), Scalar(*message, "message")}};
         }},
        {"garble", {}, [](const Value& n, BenchResource& r) { r.faults.garble = Scalar(n, "garble"); }},
        {"none", {}, [](const Value& n, BenchResource& r) { r.faults.none = Boolean(n, "none"); }},
        {"never_none", {}, [](const Value& n, BenchResource& r) { r.faults.neverNone = Boolean(n, "never_none"); }},
        {"no_term", {}, [](const Value& n, BenchResource& r) { r.faults.noTerm = Boolean(n, "no_term"); }},
        {"reply_pad",
         {},
         [](const Value& n, BenchResource& r) {
             r.faults.replyPad = static_cast<std::size_t>(Integer(n, "reply_pad", 0, 65536));
         }},
        {"attr_fail",
         {},
         [](const Value& n, BenchResource& r) {
             if (!n.IsSequence())
                 Fail(n, "'attr_fail' must be a list of attribute ids");
             for (const Value& a : n.items)
                 r.faults.attrFail.push_back(static_cast<std::uint32_t>(Integer(a, "attribute id", 0, 0xFFFFFFFFLL)));
         }},
        {"macro_status",
         {},
         [](const Value& n, BenchResource& r) {
             // The range is that of a signed 32-bit status. VISA error codes are negative, so the
             // time-out status is written -1073807339; its unsigned form 0xBFFF0015 lies above the
             // upper bound.
             r.faults.macroStatus = static_cast<std::int32_t>(Integer(n, "macro_status", INT32_MIN, INT32_MAX));
         }},
    };
    return keys;
}

const char* KindName(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::R7316:
        return "r7316";
    case DeviceKind::Switchbox:
        return "switchbox";
    case DeviceKind::Instrument:
        return "instrument";
    case DeviceKind::VxiDevice:
        return "vxi-device";
    case DeviceKind::Echo:
        return "echo";
    }
    // Reached only by a value outside the enumeration, as each enumerator returns above.
    return "";
}

// Identity defaults that depend on the type and the name.
BenchResource NewResource(const ResourceName& name, DeviceKind kind)
{
    BenchResource r;
    r.name = name;
    r.kind = kind;
    // The address in the name serves as logical address until an 'la' key overrides it.
    r.la = name.address;
    switch (kind) {
    case DeviceKind::R7316:
        r.idn = kR7316Idn;
        break;
    case DeviceKind::Switchbox:
        r.idn = "CORVANTA,SWITCHBOX,0,A.01.00";
        break;
    case DeviceKind::Instrument:
        r.idn = "OTHERCO,INSTRUMENT,0,1.0";
        break;
    // This type gets ids of its own in place of the defaults in BenchResource, and its
    // identification stays empty because the 'idn' key does not apply to it.
    case DeviceKind::VxiDevice:
        r.manfId = 0xF00;
        r.modelCode = 0x100;
        break;
    case DeviceKind::Echo:
        r.idn = "OTHERCO,ECHO,0,1.0";
        break;
    }
    return r;
}

BenchResource ParseResource(const Value& node)
{
    if (!node.IsMap())
        Fail(node, "each resource must be a map of keys");
    // Both are looked up ahead of the loop, wherever they stand in the map, because the defaults
    // and the set of permitted keys depend on them.
    const Value* resource = node.Find("resource");
    const Value* type = node.Find("type");
    if (!resource)
        Fail(node, "a resource lacks its 'resource' name");
    if (!type)
        Fail(node, "a resource lacks its 'type'");
    const std::string text = Scalar(*resource, "resource");
    const auto name = ParseResourceName(text);
    if (!name)
        Fail(*resource, "'" + text + "' is no GPIB, GPIB-VXI or VXI instrument name");
    const DeviceKind kind = Kind(*type);
    const bool vxiKind = kind == DeviceKind::R7316 || kind == DeviceKind::VxiDevice;
    // The two register-based types need a VXI or GPIB-VXI name and the other three a GPIB name; a
    // mismatch either way is refused.
    if (vxiKind != IsVxi(*name))
        Fail(*type, std::string("a ") + KindName(kind) + " must be reached over " +
                        (vxiKind ? "VXI or GPIB-VXI" : "GPIB") + ", not '" + text + "'");

    BenchResource r = NewResource(*name, kind);
    // Needed because the default card number is 1, which cannot be told apart from a 1 given in
    // the file.
    bool cardNumberGiven = false;
    for (std::size_t i = 0; i < node.items.size(); i += 2) {
        const Value& keyNode = node.items[i];
        const std::string key = Scalar(keyNode, "key");
        if (key == "resource" || key == "type")
            continue;
        const Key* found = nullptr;
        for (const Key& k : ResourceKeys())
            if (key == k.name)
                found = &k;
        if (!found)
            Fail(keyNode, "unknown key '" + key + "'");
        // An empty set means that the key applies to every type.
        if (!found->kinds.empty() && !found->kinds.count(kind))
            Fail(keyNode, "'" + key + "' does not apply to a " + KindName(kind));
        found->apply(node.items[i + 1], r);
        cardNumberGiven |= key == "card_number";
    }
    // Derived after the loop so that an 'la' key counts wherever it stands. Over GPIB-VXI, address
    // 72 gives 72 % 8 + 1 = 1 and address 75 gives 4; over VXI the number is 1.
    if (kind == DeviceKind::R7316 && !cardNumberGiven)
        r.cardNumber = name->intfType == VI_INTF_GPIB_VXI ? r.la % 8 + 1 : 1;
    // The checks wait until here because they need the final card number and the complete card
    // map, whose keys may follow 'closed' or 'stuck' in the file.
    CheckChannels(r.closed, "closed", r);
    CheckChannels(r.faults.stuck, "stuck", r);
    return r;
}

// LAN resources are reached through the network, not simulated: the bench
// only names them so that a search lists them.
std::vector<std::string> LanNames(const Value& node)
{
    if (!node.IsSequence())
        Fail(node, "'lan' must be a list of TCPIP resource names");
    std::vector<std::string> names;
    for (const Value& item : node.items) {
        const std::string text = Scalar(item, "lan");
        const auto name = ParseLanResourceName(text);
        if (!name)
            Fail(item, "'" + text + "' is no TCPIP INSTR or SOCKET resource name");
        // The canonical form is stored, not the spelling of the file.
        names.push_back(name->Canonical());
    }
    return names;
}

}  // namespace

Bench DefaultBench()
{
    // The result is dereferenced unchecked, so this literal must remain a name that
    // ParseResourceName accepts.
    BenchResource card = NewResource(*ParseResourceName("GPIB-VXI0::72::INSTR"), DeviceKind::R7316);
    card.slot = 5;
    // Same rule as for a parsed GPIB-VXI card: address 72 gives card 1.
    card.cardNumber = card.la % 8 + 1;
    return Bench{1.0, {card}, {}};
}

Bench ParseBench(const std::string& yamlText)
{
    YamlEvents events(yamlText);
    const YamlEvent& root = events.Current();
    if (root.type == YamlEvent::Type::End || (root.type == YamlEvent::Type::Scalar && root.null))
        throw BenchError(0, "the file is empty; it must be a map with 'resources'");
    if (root.type != YamlEvent::Type::MapStart)
        throw BenchError(root.line, "the file must be a map with 'resources'");
    // Copied now because root refers to the current event, which the loop below moves past; the
    // message about missing resources still needs the line.
    const int rootLine = root.line;
    Bench bench;
    bench.resources.clear();
    // Tells a missing 'resources' key from an empty list, which is accepted.
    bool resourcesGiven = false;
    KeyLines keys;
    for (events.Next(); events.Current().type != YamlEvent::Type::MapEnd;) {
        const Value keyNode = ReadValue(events);
        keys.Add(keyNode);
        const std::string key = Scalar(keyNode, "key");
        if (key == "tmo_scale") {
            const Value value = ReadValue(events);
            bench.tmoScale = Number(value, "tmo_scale");
            // Written as a negated range test so that NaN, for which every comparison is false, is
            // refused as well.
            if (!(bench.tmoScale >= 0.0 && bench.tmoScale <= 1000.0))
                Fail(value, "'tmo_scale' must lie between 0 and 1000");
        } else if (key == "resources") {
            // The one long part of a bench: read resource by resource.
            if (events.Current().type != YamlEvent::Type::SequenceStart)
                Fail(ReadValue(events), "'resources' must be a list");
            bench.resources.clear();
            std::set<std::string> names;
            for (events.Next(); events.Current().type != YamlEvent::Type::SequenceEnd;) {
                // Only one resource's tree exists at a time; it is released before the next is
                // read.
                const Value item = ReadValue(events);
                BenchResource r = ParseResource(item);
                // Canonical names are compared, so two spellings with the same canonical form
                // count as one resource. The name is needed for the message, so the move into the
                // list comes afterwards.
                if (!names.insert(r.name.Canonical()).second)
                    Fail(item, "resource '" + r.name.Canonical() + "' is listed twice");
                bench.resources.push_back(std::move(r));
            }
            // Steps over the end of the list, so that the outer loop stands on the next key or the
            // end of the map.
            events.Next();
            resourcesGiven = true;
        } else if (key == "lan") {
            bench.lan = LanNames(ReadValue(events));
        } else {
            Fail(keyNode, "unknown key '" + key + "' (tmo_scale, resources or lan)");
        }
    }
    events.Next();  // a fault right after the map still counts
    if (!resourcesGiven)
        throw BenchError(rootLine, "the file has no 'resources' list");
    return bench;
}

std::string BenchErrorMessage(const std::string& fileName, const BenchError& error)
{
    std::string out = "libvisa: bad bench file " + PrintableText(fileName);
    if (error.Line() > 0)
        out += ", line " + std::to_string(error.Line());
    return out + ": " + PrintableText(error.what());
}

}  // namespace visasim

#include "sim/BenchParser.h"

#include "names/LanResourceName.h"
#include "sim/PrintableText.h"
#include "visa/visa.h"

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/yaml.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

namespace visasim {
namespace {

int LineOf(const YAML::Node& node)
{
    return node.Mark().line + 1;
}

[[noreturn]] void Fail(const YAML::Node& node, const std::string& what)
{
    throw BenchError(LineOf(node), what);
}

std::string Scalar(const YAML::Node& node, const std::string& key)
{
    if (!node.IsScalar())
        Fail(node, "'" + key + "' must be a single value");
    return node.Scalar();
}

// Decimal, or hexadecimal after "0x"; an optional minus sign.
long long Integer(const YAML::Node& node, const std::string& key, long long low, long long high)
{
    const std::string text = Scalar(node, key);
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    const bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    char* end = nullptr;
    errno = 0;
    const char* start = digits.c_str() + (hex ? 2 : 0);
    long long value = std::strtoll(start, &end, hex ? 16 : 10);
    if (digits.empty() || *start == '\0' || *start == '-' || *start == '+' || *end != '\0' || errno == ERANGE)
        Fail(node, "'" + key + "' must be an integer, not '" + text + "'");
    if (negative)
        value = -value;
    if (value < low || value > high)
        Fail(node, "'" + key + "' must lie between " + std::to_string(low) + " and " + std::to_string(high) + ", not " +
                       text);
    return value;
}

bool Boolean(const YAML::Node& node, const std::string& key)
{
    const std::string text = Scalar(node, key);
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    Fail(node, "'" + key + "' must be true or false, not '" + text + "'");
}

QueuedError ErrorPair(const YAML::Node& node)
{
    if (!node.IsSequence() || node.size() != 2)
        Fail(node, "an error must be written [code, \"message\"]");
    return {static_cast<int>(Integer(node[0], "code", -32768, 32767)), Scalar(node[1], "message")};
}

ChannelSet Channels(const YAML::Node& node, const std::string& key)
{
    if (!node.IsSequence())
        Fail(node, "'" + key + "' must be a list of channel numbers such as [103, 110]");
    ChannelSet set;
    set.line = LineOf(node);
    for (const auto& c : node)
        set.channels.push_back(static_cast<int>(Integer(c, key, 100, 9963)));
    return set;
}

// Every channel must name a relay of an R7316 of the resource.
void CheckChannels(const ChannelSet& set, const std::string& key, const BenchResource& r)
{
    for (const int channel : set.channels) {
        const int card = channel / 100;
        const bool known =
            r.kind == DeviceKind::R7316 ? card == r.cardNumber : r.cards.count(card) && r.cards.at(card).r7316;
        if (!known || channel % 100 > 63)
            throw BenchError(set.line, "'" + key + "' names channel " + std::to_string(channel) +
                                           ", which is no relay of an R7316 of this resource");
    }
}

DeviceKind Kind(const YAML::Node& node)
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
    std::function<void(const YAML::Node&, BenchResource&)> apply;
};

const std::vector<Key>& ResourceKeys()
{
    using K = DeviceKind;
    static const std::vector<Key> keys = {
        {"slot",
         {K::R7316, K::VxiDevice},
         [](const YAML::Node& n, BenchResource& r) { r.slot = static_cast<int>(Integer(n, "slot", -1, 255)); }},
        {"la",
         {K::R7316, K::VxiDevice},
         [](const YAML::Node& n, BenchResource& r) { r.la = static_cast<int>(Integer(n, "la", 0, 255)); }},
        {"manf_id",
         {K::R7316, K::VxiDevice},
         [](const YAML::Node& n, BenchResource& r) {
             r.manfId = static_cast<std::uint16_t>(Integer(n, "manf_id", 0, 0xFFFF));
         }},
        {"model_code",
         {K::R7316, K::VxiDevice},
         [](const YAML::Node& n, BenchResource& r) {
             r.modelCode = static_cast<std::uint16_t>(Integer(n, "model_code", 0, 0xFFFF));
         }},
        {"card_number",
         {K::R7316},
         [](const YAML::Node& n, BenchResource& r) {
             r.cardNumber = static_cast<int>(Integer(n, "card_number", 1, 99));
         }},
        {"idn",
         {K::R7316, K::Switchbox, K::Instrument, K::Echo},
         [](const YAML::Node& n, BenchResource& r) { r.idn = Scalar(n, "idn"); }},
        {"macro_en",
         {},
         [](const YAML::Node& n, BenchResource& r) {
             r.macroEn = static_cast<std::uint32_t>(Integer(n, "macro_en", 0, 0xFFFFFFFFLL));
         }},
        {"cards",
         {K::Switchbox},
         [](const YAML::Node& n, BenchResource& r) {
             if (!n.IsMap())
                 Fail(n, "'cards' must map card numbers to \"identification\" or r7316");
             for (const auto& entry : n) {
                 const int number = static_cast<int>(Integer(entry.first, "card number", 1, 99));
                 const std::string text = Scalar(entry.second, "card");
                 r.cards[number] = text == "r7316" ? SlotCard{true, kR7316Idn} : SlotCard{false, text};
             }
         }},
        {"closed", {K::R7316}, [](const YAML::Node& n, BenchResource& r) { r.closed = Channels(n, "closed"); }},
        {"stuck", {}, [](const YAML::Node& n, BenchResource& r) { r.faults.stuck = Channels(n, "stuck"); }},
        {"fail_open", {}, [](const YAML::Node& n, BenchResource& r) { r.faults.failOpen = Boolean(n, "fail_open"); }},
        {"timeout_read",
         {},
         [](const YAML::Node& n, BenchResource& r) {
             r.faults.timeoutRead = static_cast<unsigned long>(Integer(n, "timeout_read", 1, 0xFFFFFFFFLL));
         }},
        {"timeout_write",
         {},
         [](const YAML::Node& n, BenchResource& r) {
             r.faults.timeoutWrite = static_cast<unsigned long>(Integer(n, "timeout_write", 1, 0xFFFFFFFFLL));
         }},
        {"timeout_on", {}, [](const YAML::Node& n, BenchResource& r) { r.faults.timeoutOn = Scalar(n, "timeout_on"); }},
        {"errors",
         {},
         [](const YAML::Node& n, BenchResource& r) {
             if (!n.IsSequence())
                 Fail(n, "'errors' must be a list of [code, \"message\"]");
             for (const auto& e : n)
                 r.faults.errors.push_back(ErrorPair(e));
         }},
        {"error_on",
         {},
         [](const YAML::Node& n, BenchResource& r) {
             if (!n.IsMap() || !n["prefix"] || !n["code"] || !n["message"] || n.size() != 3)
                 Fail(n, "'error_on' must be {prefix: \"...\", code: n, message: \"...\"}");
             r.faults.errorOn = ErrorOn{
                 Scalar(n["prefix"], "prefix"),
                 {static_cast<int>(Integer(n["code"], "code", -32768, 32767)), Scalar(n["message"], "message")}};
         }},
        {"garble", {}, [](const YAML::Node& n, BenchResource& r) { r.faults.garble = Scalar(n, "garble"); }},
        {"none", {}, [](const YAML::Node& n, BenchResource& r) { r.faults.none = Boolean(n, "none"); }},
        {"never_none",
         {},
         [](const YAML::Node& n, BenchResource& r) { r.faults.neverNone = Boolean(n, "never_none"); }},
        {"no_term", {}, [](const YAML::Node& n, BenchResource& r) { r.faults.noTerm = Boolean(n, "no_term"); }},
        {"reply_pad",
         {},
         [](const YAML::Node& n, BenchResource& r) {
             r.faults.replyPad = static_cast<std::size_t>(Integer(n, "reply_pad", 0, 65536));
         }},
        {"attr_fail",
         {},
         [](const YAML::Node& n, BenchResource& r) {
             if (!n.IsSequence())
                 Fail(n, "'attr_fail' must be a list of attribute ids");
             for (const auto& a : n)
                 r.faults.attrFail.push_back(static_cast<std::uint32_t>(Integer(a, "attribute id", 0, 0xFFFFFFFFLL)));
         }},
        {"macro_status",
         {},
         [](const YAML::Node& n, BenchResource& r) {
             r.faults.macroStatus = static_cast<std::int32_t>(Integer(n, "macro_status", INT32_MIN, INT32_MAX));
         }},
    };
    return keys;
}

// yaml-cpp keeps both entries of a key written twice; a bench that says two
// things about one key is wrong, so it is refused where the second stands.
void CheckDuplicateKeys(const YAML::Node& node)
{
    if (node.IsSequence()) {
        for (const auto& item : node)
            CheckDuplicateKeys(item);
        return;
    }
    if (!node.IsMap())
        return;
    std::map<std::string, int> lines;
    for (const auto& entry : node) {
        if (entry.first.IsScalar()) {
            const auto [it, added] = lines.emplace(entry.first.Scalar(), LineOf(entry.first));
            if (!added)
                Fail(entry.first,
                     "the key '" + it->first + "' is given twice (first on line " + std::to_string(it->second) + ")");
        }
        CheckDuplicateKeys(entry.second);
    }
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
    return "";
}

// Identity defaults that depend on the type and the name.
BenchResource NewResource(const ResourceName& name, DeviceKind kind)
{
    BenchResource r;
    r.name = name;
    r.kind = kind;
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

BenchResource ParseResource(const YAML::Node& node)
{
    if (!node.IsMap())
        Fail(node, "each resource must be a map of keys");
    if (!node["resource"])
        Fail(node, "a resource lacks its 'resource' name");
    if (!node["type"])
        Fail(node, "a resource lacks its 'type'");
    const std::string text = Scalar(node["resource"], "resource");
    const auto name = ParseResourceName(text);
    if (!name)
        Fail(node["resource"], "'" + text + "' is no GPIB, GPIB-VXI or VXI instrument name");
    const DeviceKind kind = Kind(node["type"]);
    const bool vxiKind = kind == DeviceKind::R7316 || kind == DeviceKind::VxiDevice;
    if (vxiKind != IsVxi(*name))
        Fail(node["type"], std::string("a ") + KindName(kind) + " must be reached over " +
                               (vxiKind ? "VXI or GPIB-VXI" : "GPIB") + ", not '" + text + "'");

    BenchResource r = NewResource(*name, kind);
    bool cardNumberGiven = false;
    for (const auto& entry : node) {
        const std::string key = entry.first.as<std::string>();
        if (key == "resource" || key == "type")
            continue;
        const Key* found = nullptr;
        for (const Key& k : ResourceKeys())
            if (key == k.name)
                found = &k;
        if (!found)
            Fail(entry.first, "unknown key '" + key + "'");
        if (!found->kinds.empty() && !found->kinds.count(kind))
            Fail(entry.first, "'" + key + "' does not apply to a " + KindName(kind));
        found->apply(entry.second, r);
        cardNumberGiven |= key == "card_number";
    }
    if (kind == DeviceKind::R7316 && !cardNumberGiven)
        r.cardNumber = name->intfType == VI_INTF_GPIB_VXI ? r.la % 8 + 1 : 1;
    CheckChannels(r.closed, "closed", r);
    CheckChannels(r.faults.stuck, "stuck", r);
    return r;
}

// LAN resources are reached through the network, not simulated: the bench
// only names them so that a search lists them.
std::vector<std::string> LanNames(const YAML::Node& node)
{
    if (!node.IsSequence())
        Fail(node, "'lan' must be a list of TCPIP resource names");
    std::vector<std::string> names;
    for (const auto& item : node) {
        const std::string text = Scalar(item, "lan");
        const auto name = ParseLanResourceName(text);
        if (!name)
            Fail(item, "'" + text + "' is no TCPIP INSTR or SOCKET resource name");
        names.push_back(name->Canonical());
    }
    return names;
}

}  // namespace

Bench DefaultBench()
{
    BenchResource card = NewResource(*ParseResourceName("GPIB-VXI0::72::INSTR"), DeviceKind::R7316);
    card.slot = 5;
    card.cardNumber = card.la % 8 + 1;
    return Bench{1.0, {card}, {}};
}

Bench ParseBench(const std::string& yamlText)
{
    YAML::Node root;
    try {
        root = YAML::Load(yamlText);
    } catch (const YAML::DeepRecursion& e) {
        throw BenchError(e.mark.line + 1, "the nesting is deeper than " + std::to_string(e.depth()) + " levels");
    } catch (const YAML::ParserException& e) {
        throw BenchError(e.mark.line + 1, e.msg);
    }
    if (!root.IsMap())
        throw BenchError(root.IsNull() ? 0 : LineOf(root), root.IsNull()
                                                               ? "the file is empty; it must be a map with 'resources'"
                                                               : "the file must be a map with 'resources'");
    CheckDuplicateKeys(root);
    Bench bench;
    bench.resources.clear();
    for (const auto& entry : root) {
        const std::string key = entry.first.as<std::string>();
        if (key == "tmo_scale") {
            try {
                bench.tmoScale = entry.second.as<double>();
            } catch (const YAML::Exception&) {
                Fail(entry.second, "'tmo_scale' must be a number");
            }
            if (!(bench.tmoScale >= 0.0 && bench.tmoScale <= 1000.0))
                Fail(entry.second, "'tmo_scale' must lie between 0 and 1000");
        } else if (key == "resources") {
            if (!entry.second.IsSequence())
                Fail(entry.second, "'resources' must be a list");
            std::set<std::string> names;
            for (const auto& item : entry.second) {
                BenchResource r = ParseResource(item);
                if (!names.insert(r.name.Canonical()).second)
                    Fail(item, "resource '" + r.name.Canonical() + "' is listed twice");
                bench.resources.push_back(std::move(r));
            }
        } else if (key == "lan") {
            bench.lan = LanNames(entry.second);
        } else {
            Fail(entry.first, "unknown key '" + key + "' (tmo_scale, resources or lan)");
        }
    }
    if (!root["resources"])
        throw BenchError(LineOf(root), "the file has no 'resources' list");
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

// Resource names and find expressions from untrusted text. The input is a
// find expression, a line feed, then a resource name. Checks, besides the
// sanitizers: a parsed name's canonical form parses back to the same name,
// and "?*" matches every name. An attribute clause after the expression
// is compiled and evaluated too.
#include "names/AttributeClause.h"
#include "names/FindExpression.h"
#include "names/ResourceName.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\n');
    const std::string_view expression = input.substr(0, split);
    const std::string_view name = split == std::string_view::npos ? input : input.substr(split + 1);

    if (const auto parsed = visasim::ParseResourceName(name)) {
        const auto again = visasim::ParseResourceName(parsed->Canonical());
        if (!again || !(*again == *parsed))
            std::abort();
    }
    if (const auto expr = visasim::FindExpression::Compile(expression))
        expr->Matches(name);
    // The expression as a whole, attribute clause included, against a
    // resource whose every attribute reads as the name or its length.
    if (const auto parts = visasim::SplitFindExpression(expression); parts && parts->second)
        if (const auto clause = visasim::AttributeClause::Compile(*parts->second))
            clause->Matches([&](std::uint32_t, bool text, int, bool) -> std::optional<visasim::AttributeClause::Value> {
                if (text)
                    return std::string(name);
                return static_cast<std::int64_t>(name.size());
            });
    static const auto any = visasim::FindExpression::Compile("?*");
    if (!any->Matches(name))
        std::abort();
    return 0;
}

// Feeds arbitrary bytes to the bench file reader. It either gives a bench or
// refuses the text with a BenchError whose line lies within the text (0 for
// the file as a whole); nothing else may come out of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sim/BenchParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const visasim::Bench bench = visasim::ParseBench(text);
        if (bench.tmoScale < 0 || bench.tmoScale > 1000)
            std::abort();
    } catch (const visasim::BenchError& e) {
        if (e.Line() < 0 || static_cast<std::size_t>(e.Line()) > size + 1)
            std::abort();
    }
    return 0;
}

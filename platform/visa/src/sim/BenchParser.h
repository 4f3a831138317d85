// Reading a bench file: the built-in default bench, or YAML text read event
// by event (libyaml) straight into the bench, every fault reported with its
// line.
#pragma once

#include "sim/Bench.h"

#include <stdexcept>
#include <string>

namespace visasim {

// What is wrong with a bench file, and on which line (1-based; 0 when the
// file as a whole is at fault).
class BenchError : public std::runtime_error {
public:
    BenchError(int line, const std::string& what) : std::runtime_error(what), m_line(line) {}
    int Line() const { return m_line; }

private:
    int m_line;
};

Bench DefaultBench();

// Throws BenchError.
Bench ParseBench(const std::string& yamlText);

// The one message the library prints for a bad bench file.
std::string BenchErrorMessage(const std::string& fileName, const BenchError& error);

}  // namespace visasim

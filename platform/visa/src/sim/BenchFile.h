// Reading the bench file from disk. Only a regular file is read: a FIFO
// would block the first VISA call for ever, and a directory or device is
// never meant as a bench.
#pragma once

#include <string>

namespace visasim {

// The whole text of the file; throws BenchError (line 0) saying why the
// file cannot be read.
std::string ReadBenchFile(const std::string& path);

}  // namespace visasim

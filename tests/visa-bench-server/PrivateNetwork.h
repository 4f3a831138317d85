// A network namespace of the test's own: only a loopback, so a test may
// listen on fixed ports (the portmapper's 111) and run beside any other.
#pragma once

#include <string>

namespace lantest {

// Moves this process into a new network namespace with its loopback up.
// Call it before any thread starts. Empty when done, otherwise why not
// (only root may).
std::string EnterPrivateNetwork();

}  // namespace lantest

#pragma once
// The user exception: raised by a failed module call after its status was
// recorded; the caller reads the status and reports it.
#include <exception>

namespace fw {

class CUserException : public std::exception {
public:
    const char* what() const noexcept override { return "instrument call failed"; }
};

}  // namespace fw

// The I/O trace: with VISA_TRACE=FILE (`-`: standard error) every traced
// VISA call is one line: time, thread, function, session and resource, the
// arguments (buffers escaped and cut), the status by name and how long the
// call took. Off, a call costs one branch more.
#pragma once

#include "session/Events.h"
#include "visa/visa.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace visasim::trace {

// Set once as the library loads, from VISA_TRACE.
extern bool g_on;

using Clock = std::chrono::steady_clock;

// One argument as the trace shows it; a buffer with the length it holds.
std::string Show(std::intmax_t value);
std::string Show(std::uintmax_t value);
std::string Show(const void* pointer);
std::string Show(const char* text);
std::string ShowBuffer(const void* bytes, std::size_t count);

template <typename T>
std::string Arg(T value)
{
    if constexpr (std::is_pointer_v<T> && (std::is_same_v<T, const char*> || std::is_same_v<T, char*>))
        return Show(static_cast<const char*>(value));
    else if constexpr (std::is_pointer_v<T>)
        return Show(static_cast<const void*>(value));
    else if constexpr (std::is_signed_v<T>)
        return Show(static_cast<std::intmax_t>(value));
    else
        return Show(static_cast<std::uintmax_t>(value));
}

// Whether argument J of the tuple has type U.
template <std::size_t J, typename Tuple, typename U>
constexpr bool ArgIs()
{
    if constexpr (J < std::tuple_size_v<Tuple>)
        return std::is_same_v<std::tuple_element_t<J, Tuple>, U>;
    else
        return false;
}

// Argument I; a buffer followed by its count is shown as bytes: as many
// as the call returned when a count pointer follows (a read), else the
// count given.
template <std::size_t I, typename Tuple>
void Append(std::string& out, const Tuple& args)
{
    using T = std::tuple_element_t<I, Tuple>;
    if (I)
        out += ", ";
    if constexpr ((std::is_same_v<T, ViBuf> || std::is_same_v<T, ViConstBuf>)&&ArgIs<I + 1, Tuple, ViUInt32>()) {
        std::size_t n = std::get<I + 1>(args);
        if constexpr (ArgIs<I + 2, Tuple, ViPUInt32>())
            if (const ViPUInt32 returned = std::get<I + 2>(args))
                n = *returned;
        out += ShowBuffer(std::get<I>(args), n);
    } else {
        out += Arg(std::get<I>(args));
    }
}

template <typename... A>
std::string Args(A... args)
{
    const std::tuple<A...> all(args...);
    std::string out;
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (Append<I>(out, all), ...);
    }
    (std::index_sequence_for<A...>{});
    return out;
}

void Write(const char* function, ViObject vi, const std::string& arguments, ViStatus status, Clock::duration took);

// Runs `call` with `args`, tells exception handlers of a failure, and
// traces the call when the trace is on.
template <auto Call, typename... A>
ViStatus Traced(ViObject vi, const char* function, A... args)
{
    if (!g_on) [[likely]]
        return Reported(vi, function, Call(args...));
    const auto start = Clock::now();
    const ViStatus status = Call(args...);
    Write(function, vi, Args(args...), status, Clock::now() - start);
    return Reported(vi, function, status);
}

}  // namespace visasim::trace

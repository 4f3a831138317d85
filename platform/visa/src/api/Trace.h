// The I/O trace: with VISA_TRACE=FILE (`-`: standard error) every VISA
// call is one line: time, thread, function, session and resource, the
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

// An attribute id, shown by name (one the header does not define in hex).
struct Attribute {
    ViAttr id;
    operator ViAttr() const { return id; }
};

// The value viSetAttribute gives attribute `id`, shown as a number of the
// attribute's width.
struct AttributeState {
    ViAttr id;
    ViAttrState value;
    operator ViAttrState() const { return value; }
};

// Where viGetAttribute writes attribute `id`: after a success the value
// shows, read with the attribute's width (an attribute without a known
// width shows the address).
struct AttributeOut {
    ViAttr id;
    void* at;
    operator void*() const { return at; }
};

// An event type, shown by name; EventOut is where a wait writes one.
struct Event {
    ViEventType type;
    operator ViEventType() const { return type; }
};
struct EventOut {
    ViPEventType at;
    operator ViPEventType() const { return at; }
};

std::string Show(Attribute attribute);
std::string Show(AttributeState state);
std::string Show(Event event);
std::string Arg(AttributeOut out, ViStatus status);
std::string Arg(EventOut out, ViStatus status);

// What a call writes through a pointer: shown after the call as `->value`
// when it succeeded, else (or for a null pointer) as the address. It hands
// the pointer on to the call unchanged.
template <typename T>
struct Out {
    T* at;
    operator T*() const { return at; }
};
template <typename T>
Out(T*) -> Out<T>;

template <typename T>
std::string Arg(T value)
{
    if constexpr (std::is_same_v<T, Attribute> || std::is_same_v<T, AttributeState> || std::is_same_v<T, Event>)
        return Show(value);
    else if constexpr (std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>)
        return Show(reinterpret_cast<const void*>(value));  // a handler
    else if constexpr (std::is_pointer_v<T> && (std::is_same_v<T, const char*> || std::is_same_v<T, char*>))
        return Show(static_cast<const char*>(value));
    else if constexpr (std::is_pointer_v<T>)
        return Show(static_cast<const void*>(value));
    else if constexpr (std::is_signed_v<T>)
        return Show(static_cast<std::intmax_t>(value));
    else
        return Show(static_cast<std::uintmax_t>(value));
}

template <typename T>
std::string Arg(Out<T> out, ViStatus status)
{
    if (!out.at || status < VI_SUCCESS)
        return Show(static_cast<const void*>(out.at));
    if constexpr (std::is_same_v<T, ViChar> || std::is_same_v<T, ViByte>)
        return "->" + Show(reinterpret_cast<const char*>(out.at));  // text the call wrote, ended by a NUL
    else
        return "->" + Arg(*out.at);
}

template <typename T>
constexpr bool kIsOut = false;
template <typename T>
constexpr bool kIsOut<Out<T>> = true;
template <>
constexpr bool kIsOut<AttributeOut> = true;
template <>
constexpr bool kIsOut<EventOut> = true;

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
void Append(std::string& out, const Tuple& args, ViStatus status)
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
    } else if constexpr (kIsOut<T>) {
        out += Arg(std::get<I>(args), status);
    } else {
        out += Arg(std::get<I>(args));
    }
}

template <typename... A>
std::string Args(ViStatus status, A... args)
{
    const std::tuple<A...> all(args...);
    std::string out;
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (Append<I>(out, all, status), ...);
    }
    (std::index_sequence_for<A...>{});
    return out;
}

// The session's resource as the line shows it (" NAME", or nothing).
std::string Resource(ViObject vi);

void Write(const char* function, ViObject vi, const std::string& resource, const std::string& arguments,
           ViStatus status, Clock::duration took);

// Whether a call's failure also reaches the session's exception handlers.
enum class Failures { Reported, Unreported };

// Runs `body` and, when the trace is on, traces it as `function` with the
// arguments `shown`. The resource is looked up before the call, so that a
// close still names what it closed.
template <Failures F, typename Body, typename... A>
ViStatus Run(ViObject vi, const char* function, const Body& body, A... shown)
{
    const auto finish = [&](ViStatus status) {
        if constexpr (F == Failures::Reported)
            return Reported(vi, function, status);
        else
            return status;
    };
    if (!g_on) [[likely]]
        return finish(body());
    const std::string resource = Resource(vi);
    const auto start = Clock::now();
    const ViStatus status = body();
    Write(function, vi, resource, Args(status, shown...), status, Clock::now() - start);
    return finish(status);
}

// Runs `Call` with `args`, tells exception handlers of a failure, and
// traces the call when the trace is on.
template <auto Call, typename... A>
ViStatus Traced(ViObject vi, const char* function, A... args)
{
    const auto call = [&] { return Call(args...); };
    return Run<Failures::Reported>(vi, function, call, args...);
}

// The same for a call whose failures are no exception events (opening,
// searching, attributes, events): traced only.
template <auto Call, typename... A>
ViStatus Logged(ViObject vi, const char* function, A... args)
{
    const auto call = [&] { return Call(args...); };
    return Run<Failures::Unreported>(vi, function, call, args...);
}

// Traced for a call that cannot be a template argument as it is (a va_list
// form, whose list is not shown): `body` runs it, `shown` is what the line
// shows.
template <typename Body, typename... A>
ViStatus TracedAs(ViObject vi, const char* function, const Body& body, A... shown)
{
    return Run<Failures::Reported>(vi, function, body, shown...);
}

}  // namespace visasim::trace

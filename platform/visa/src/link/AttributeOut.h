// Writing an attribute's value into the caller's buffer, as viGetAttribute
// hands it over: a number with its own width, a text cut to fit
// VI_FIND_BUFLEN characters.
#pragma once

#include "visa/visa.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace visasim {

template <typename T>
ViStatus Put(void* out, T value)
{
    std::memcpy(out, &value, sizeof value);
    return VI_SUCCESS;
}

inline ViStatus PutText(void* out, const std::string& text)
{
    const std::size_t n = std::min<std::size_t>(text.size(), VI_FIND_BUFLEN - 1);
    std::memcpy(out, text.data(), n);
    static_cast<char*>(out)[n] = '\0';
    return VI_SUCCESS;
}

}  // namespace visasim

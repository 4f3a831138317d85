#pragma once
// The VISA entry points the driver uses, bound at run time from whatever
// VISA library the loader path offers, as a vendor's driver would.
#include <memory>

#include "visa/visa.h"

namespace cvr7316 {

struct VisaApi {
    // Null when no VISA library loads or one of these entry points is missing.
    static std::unique_ptr<VisaApi> Load();

    decltype(&viOpenDefaultRM) OpenDefaultRM = nullptr;
    decltype(&viOpen) Open = nullptr;
    decltype(&viClose) Close = nullptr;
    decltype(&viSetAttribute) SetAttribute = nullptr;
    decltype(&viWrite) Write = nullptr;
    decltype(&viRead) Read = nullptr;
    decltype(&viClear) Clear = nullptr;
};

}  // namespace cvr7316

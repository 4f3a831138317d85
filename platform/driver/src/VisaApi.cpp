#include "VisaApi.h"

#include <dlfcn.h>

namespace cvr7316 {
namespace {

// Bare names only: the loader path decides which VISA library serves us.
constexpr const char* kVisaNames[] = {"libvisa.so", "libvisa.so.0"};

template <class Fn>
bool Bind(void* handle, const char* name, Fn& fn)
{
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    return fn != nullptr;
}

}  // namespace

std::unique_ptr<VisaApi> VisaApi::Load()
{
    void* handle = nullptr;
    for (const char* name : kVisaNames) {
        handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle)
            break;
    }
    if (!handle)
        return nullptr;
    auto api = std::make_unique<VisaApi>();
    const bool complete = Bind(handle, "viOpenDefaultRM", api->OpenDefaultRM) && Bind(handle, "viOpen", api->Open) &&
                          Bind(handle, "viClose", api->Close) && Bind(handle, "viSetAttribute", api->SetAttribute) &&
                          Bind(handle, "viWrite", api->Write) && Bind(handle, "viRead", api->Read) &&
                          Bind(handle, "viClear", api->Clear);
    if (!complete) {
        dlclose(handle);
        return nullptr;
    }
    // The library stays loaded for the life of the process, like the driver
    // itself: sessions may still be open in it when the process ends.
    return api;
}

}  // namespace cvr7316

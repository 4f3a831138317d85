#include "VisaBinding.h"

#include <dlfcn.h>

namespace regmacro {
namespace {

// Written only by the load and unload hooks below, read by every call.
void* g_library = nullptr;
VisaEntryPoints g_visa;

template <typename Fn>
void Bind(Fn& slot, const char* name)
{
    slot = reinterpret_cast<Fn>(dlsym(g_library, name));
}

// By bare name, so the loader path decides which VISA library is used.
__attribute__((constructor)) void LoadVisa()
{
    g_library = dlopen("libvisa.so", RTLD_NOW | RTLD_LOCAL);
    if (g_library == nullptr)
        g_library = dlopen("libvisa.so.0", RTLD_NOW | RTLD_LOCAL);
    if (g_library == nullptr)
        return;  // every entry point stays absent; loading still succeeds
    g_visa.loaded = true;
    Bind(g_visa.peek8, "viPeek8");
    Bind(g_visa.peek16, "viPeek16");
    Bind(g_visa.peek32, "viPeek32");
    Bind(g_visa.poke8, "viPoke8");
    Bind(g_visa.poke16, "viPoke16");
    Bind(g_visa.poke32, "viPoke32");
    Bind(g_visa.cvMacro, "viCVMacro");
    Bind(g_visa.getAttribute, "viGetAttribute");
}

__attribute__((destructor)) void UnloadVisa()
{
    // A call arriving after this finds no library rather than stale pointers.
    g_visa = VisaEntryPoints{};
    if (g_library != nullptr)
        dlclose(g_library);
    g_library = nullptr;
}

}  // namespace

const VisaEntryPoints& BoundVisa()
{
    return g_visa;
}

}  // namespace regmacro

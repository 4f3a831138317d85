/*
 * Loads the VXI-11 module at run time and hands out its function table once it has been checked.
 * Entries and Error share one call_once, so whichever comes first runs Load, and later calls
 * return the stored outcome, a failure included. Load leaves either m_entries set or a reason in
 * m_error.
 */
#include "lan/Vxi11Loader.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>

namespace visasim::lan {

std::string FolderOfCode(const void* address)
{
    Dl_info info{};
    if (!::dladdr(address, &info) || !info.dli_fname || !*info.dli_fname)
        return {};
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(info.dli_fname, nullptr), &std::free);
    const std::string file = real ? real.get() : info.dli_fname;
    const auto slash = file.rfind('/');
    // The slash is kept: /opt/lib/libvisa.so gives /opt/lib/, ready for a file name to be
    // appended.
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

Vxi11Loader::~Vxi11Loader()
{
    // The module is linked -z nodelete: links it made may outlive this.
    if (m_handle)
        ::dlclose(m_handle);
}

const Vxi11Entries* Vxi11Loader::Entries()
{
    std::call_once(m_once, [this] { Load(); });
    return m_entries;
}

const std::string& Vxi11Loader::Error()
{
    std::call_once(m_once, [this] { Load(); });
    return m_error;
}

void Vxi11Loader::Load()
{
    if (m_path.empty()) {
        const std::string folder = FolderOfCode(reinterpret_cast<const void*>(&FolderOfCode));
        if (folder.empty()) {
            m_error = std::string(kVxi11ModuleFile) + ": the folder of the VISA library is unknown";
            return;
        }
        m_path = folder + kVxi11ModuleFile;
    }
    // RTLD_NOW makes an unresolved symbol fail here, with a reason, and not later in the middle of
    // a call.
    m_handle = ::dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = ::dlerror();
        m_error = why ? why : m_path + ": cannot be loaded";
        return;
    }
    using Entry = const Vxi11Entries* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(m_handle, kVxi11EntryName));
    // Below, abi and size are compared before the function pointers are read, as a table of
    // another layout may not have them there.
    const Vxi11Entries* entries = entry ? entry() : nullptr;
    if (!entries)
        m_error = m_path + ": no " + kVxi11EntryName + " in it";
    else if (entries->abi != kVxi11ModuleAbi || entries->size != sizeof(Vxi11Entries) || !entries->open ||
             !entries->discover)
        m_error = m_path + ": made by another build (module interface " + std::to_string(entries->abi) +
                  ", this library's " + std::to_string(kVxi11ModuleAbi) + ")";
    else
        m_entries = entries;
    if (!m_entries) {
        ::dlclose(m_handle);  // not a module of ours: nothing of it is kept
        // Cleared so that the destructor does not close it a second time.
        m_handle = nullptr;
    }
}

}  // namespace visasim::lan

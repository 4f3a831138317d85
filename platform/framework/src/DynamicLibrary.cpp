#include "framework/DynamicLibrary.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>

namespace fw {
namespace {

// Where the loader found a library: its link map holds the name as found on
// the search path, which is relative when the path entry was; made absolute
// at once, while the working folder is still the one the search used.
std::string FoundPath(void* handle)
{
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name || !*map->l_name)
        return {};
    std::error_code ec;
    const auto path = std::filesystem::absolute(map->l_name, ec);
    return ec ? std::string(map->l_name) : path.lexically_normal().string();
}

class SharedObject final : public DynamicLibrary {
public:
    explicit SharedObject(void* handle) : m_handle(handle), m_path(FoundPath(handle)) {}
    ~SharedObject() override { dlclose(m_handle); }
    SharedObject(const SharedObject&) = delete;
    SharedObject& operator=(const SharedObject&) = delete;

    void* Symbol(const char* name) const override { return dlsym(m_handle, name); }

    std::string Path() const override { return m_path; }

private:
    void* m_handle;
    std::string m_path;
};

}  // namespace

std::unique_ptr<DynamicLibrary> SystemLibraryLoader::Load(const std::string& fileName)
{
    m_lastError.clear();
    if (fileName.empty() || fileName.find('/') != std::string::npos) {
        m_lastError = "'" + fileName + "' is not a bare file name; only the loader path is searched";
        return nullptr;
    }
    void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        m_lastError = error ? error : "unknown loader error";
        return nullptr;
    }
    return std::make_unique<SharedObject>(handle);
}

}  // namespace fw

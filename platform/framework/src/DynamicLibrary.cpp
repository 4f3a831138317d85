#include "framework/DynamicLibrary.h"

#include <dlfcn.h>
#include <link.h>

namespace fw {
namespace {

class SharedObject final : public DynamicLibrary {
public:
    explicit SharedObject(void* handle) : m_handle(handle) {}
    ~SharedObject() override { dlclose(m_handle); }
    SharedObject(const SharedObject&) = delete;
    SharedObject& operator=(const SharedObject&) = delete;

    void* Symbol(const char* name) const override { return dlsym(m_handle, name); }

    std::string Path() const override
    {
        link_map* map = nullptr;
        if (dlinfo(m_handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
            return {};
        return map->l_name;
    }

private:
    void* m_handle;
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

#include "framework/DynamicLibrary.h"

#include <dlfcn.h>

namespace fw {
namespace {

class SharedObject final : public DynamicLibrary {
public:
    explicit SharedObject(void* handle) : m_handle(handle) {}
    ~SharedObject() override { dlclose(m_handle); }
    SharedObject(const SharedObject&) = delete;
    SharedObject& operator=(const SharedObject&) = delete;

    void* Symbol(const char* name) const override { return dlsym(m_handle, name); }

private:
    void* m_handle;
};

}  // namespace

std::unique_ptr<DynamicLibrary> SystemLibraryLoader::Load(const std::string& fileName)
{
    if (fileName.empty() || fileName.find('/') != std::string::npos)
        return nullptr;
    void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    return std::make_unique<SharedObject>(handle);
}

}  // namespace fw

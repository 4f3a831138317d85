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
    SharedObject(void* handle, LibraryOrigin origin) : m_handle(handle), m_path(FoundPath(handle)), m_origin(origin) {}
    ~SharedObject() override { dlclose(m_handle); }
    SharedObject(const SharedObject&) = delete;
    SharedObject& operator=(const SharedObject&) = delete;

    void* Symbol(const char* name) const override { return dlsym(m_handle, name); }

    std::string Path() const override { return m_path; }
    LibraryOrigin Origin() const override { return m_origin; }

private:
    void* m_handle;
    std::string m_path;
    LibraryOrigin m_origin;
};

// dlopen, with the loader's own words for a failure in error.
void* Open(const std::string& name, std::string& error)
{
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* text = dlerror();
        error = text ? text : "unknown loader error";
    }
    return handle;
}

}  // namespace

std::unique_ptr<DynamicLibrary> LibraryLoader::LoadFile(const std::filesystem::path&)
{
    return nullptr;
}

SystemLibraryLoader::SystemLibraryLoader(std::vector<std::filesystem::path> privateFolders)
{
    for (auto& folder : privateFolders)
        if (folder.is_absolute())
            m_privateFolders.push_back(std::move(folder));
}

std::unique_ptr<DynamicLibrary> SystemLibraryLoader::Load(const std::string& fileName)
{
    m_lastError.clear();
    if (fileName.empty() || fileName.find('/') != std::string::npos) {
        m_lastError = "'" + fileName + "' is not a bare file name; only the loader path is searched";
        return nullptr;
    }
    void* handle = Open(fileName, m_lastError);
    const LibraryOrigin origin = handle ? LibraryOrigin::LoaderPath : LibraryOrigin::PrivateFolder;
    for (auto folder = m_privateFolders.begin(); !handle && folder != m_privateFolders.end(); ++folder) {
        const std::filesystem::path path = *folder / fileName;
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            m_lastError += "; not in " + folder->string() + " either";
            continue;
        }
        std::string error;
        handle = Open(path.string(), error);
        if (!handle)
            m_lastError += "; " + error;
    }
    if (!handle)
        return nullptr;
    m_lastError.clear();
    return std::make_unique<SharedObject>(handle, origin);
}

std::unique_ptr<DynamicLibrary> SystemLibraryLoader::LoadFile(const std::filesystem::path& path)
{
    m_lastError.clear();
    std::error_code ec;
    // Absolute, so that dlopen never searches for it and the path told is whole.
    const auto file = std::filesystem::absolute(path, ec).lexically_normal();
    if (path.empty() || ec || !std::filesystem::is_regular_file(file, ec)) {
        m_lastError = "no such file";
        return nullptr;
    }
    void* handle = Open(file.string(), m_lastError);
    if (!handle)
        return nullptr;
    m_lastError.clear();
    return std::make_unique<SharedObject>(handle, LibraryOrigin::NamedFile);
}

}  // namespace fw

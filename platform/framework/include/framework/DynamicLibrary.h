#pragma once
// Run-time loading of a shared library by bare name through the normal
// loader search (never the current directory), or from a file the user
// named, with RAII release.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fw {

// Where a library came from, so that a program can tell why it took that one.
enum class LibraryOrigin { Unknown, LoaderPath, PrivateFolder, NamedFile };

class DynamicLibrary {
public:
    virtual ~DynamicLibrary() = default;
    // The entry point of that name, or null when the library lacks it.
    virtual void* Symbol(const char* name) const = 0;
    // The full path the loader found the library at; empty when unknown.
    virtual std::string Path() const { return {}; }
    virtual LibraryOrigin Origin() const { return LibraryOrigin::Unknown; }

    template <class Fn>
    Fn Bind(const char* name) const
    {
        return reinterpret_cast<Fn>(Symbol(name));
    }
};

class LibraryLoader {
public:
    virtual ~LibraryLoader() = default;
    // Null when the library cannot be loaded.
    virtual std::unique_ptr<DynamicLibrary> Load(const std::string& fileName) = 0;
    // Exactly the file at `path`, no search; null when that cannot be loaded.
    virtual std::unique_ptr<DynamicLibrary> LoadFile(const std::filesystem::path& path);
    // Why the last Load returned null, in the loader's own words.
    virtual std::string LastError() const { return {}; }
};

// The system loader (dlopen). A name containing a slash is refused: a
// library is found on the loader path first, so a vendor's installation
// wins, and only then in the private folders given (absolute ones only:
// never the current directory), where a program keeps its own.
class SystemLibraryLoader final : public LibraryLoader {
public:
    explicit SystemLibraryLoader(std::vector<std::filesystem::path> privateFolders = {});
    std::unique_ptr<DynamicLibrary> Load(const std::string& fileName) override;
    std::unique_ptr<DynamicLibrary> LoadFile(const std::filesystem::path& path) override;
    std::string LastError() const override { return m_lastError; }

private:
    std::vector<std::filesystem::path> m_privateFolders;
    std::string m_lastError;
};

}  // namespace fw

// libvisa's side of the VXI-11 module (lan/Vxi11Module.h): loads it on
// first use, from the folder of the library this code is in (symbolic
// links resolved, so the simulator's folder, which only links to the
// panel's library, finds the panel's module). A module that is missing or
// cannot be used leaves VXI-11 unavailable, with the reason, and nothing
// else changes.
#pragma once

#include "lan/Vxi11Module.h"

#include <mutex>
#include <string>

namespace visasim::lan {

class Vxi11Loader {
public:
    // The module beside the library, when first asked for.
    Vxi11Loader() = default;
    // Exactly this file.
    explicit Vxi11Loader(std::string path) : m_path(std::move(path)) {}
    ~Vxi11Loader();
    Vxi11Loader(const Vxi11Loader&) = delete;
    Vxi11Loader& operator=(const Vxi11Loader&) = delete;

    // The module's table, loaded on the first call; null when it cannot be
    // loaded, and Error() says why.
    const Vxi11Entries* Entries();
    // Why Entries() is null: the file and the loader's or our own reason.
    const std::string& Error();

private:
    void Load();

    std::once_flag m_once;
    std::string m_path;
    void* m_handle = nullptr;
    const Vxi11Entries* m_entries = nullptr;
    std::string m_error;
};

// The folder of the file holding the code at `address` (links resolved),
// with a trailing slash; empty when the loader cannot tell.
std::string FolderOfCode(const void* address);

}  // namespace visasim::lan

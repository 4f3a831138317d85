#pragma once
// The live module on a simulated card, opened as discovery would (driver
// init on the resource), for benchmarks that want the real stack.
#include <memory>
#include <stdexcept>
#include <string>

#include "cvr7316/cvr7316.h"
#include "framework/DynamicLibrary.h"
#include "instr/CInstrLive.h"

inline std::unique_ptr<CInstrLive> OpenLiveModule(const std::string& resource, bool detectErrors,
                                                  const ConnectionInfo& conn, fw::UserInterface& ui)
{
    auto driver = fw::SystemLibraryLoader().Load("cvr7316_32.so");
    if (!driver)
        throw std::runtime_error("cvr7316_32.so not on the loader path");
    const auto init = driver->Bind<decltype(&cvr7316_init)>("cvr7316_init");
    const auto detect = driver->Bind<decltype(&cvr7316_errorQueryDetect)>("cvr7316_errorQueryDetect");
    std::string name = resource;
    ViSession session = VI_NULL;
    if (!init || !detect || init(name.data(), VI_FALSE, VI_FALSE, &session) != VI_SUCCESS)
        throw std::runtime_error("driver init failed on " + resource);
    detect(session, detectErrors ? VI_TRUE : VI_FALSE);
    return std::make_unique<CInstrLive>(session, std::move(driver), conn, ui);
}

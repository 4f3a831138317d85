#pragma once
// Opens a simulated card through the real driver, as discovery does: init
// without reset, the 2000 ms time-out, error-query detection on, then the
// live module over the driver session.
#include <memory>
#include <string>

#include "cvr7316/cvr7316.h"
#include "framework/DynamicLibrary.h"
#include "instr/CInstrLive.h"
#include "visa/visa.h"

struct LiveCard {
    ViStatus initStatus = VI_SUCCESS;
    std::unique_ptr<CInstrLive> module;  // null when init failed

    LiveCard(std::string resource, const ConnectionInfo& conn, fw::UserInterface& ui,
             const char* driverName = "cvr7316_32.so")
    {
        auto driver = fw::SystemLibraryLoader().Load(driverName);
        if (!driver) {
            initStatus = VI_ERROR_LIBRARY_NFOUND;
            return;
        }
        const auto init = driver->Bind<decltype(&cvr7316_init)>("cvr7316_init");
        const auto timeOut = driver->Bind<decltype(&cvr7316_timeOut)>("cvr7316_timeOut");
        const auto detect = driver->Bind<decltype(&cvr7316_errorQueryDetect)>("cvr7316_errorQueryDetect");
        ViSession vi = VI_NULL;
        initStatus = init(resource.data(), VI_FALSE, VI_FALSE, &vi);
        if (initStatus != VI_SUCCESS)
            return;
        timeOut(vi, 2000);
        detect(vi, VI_TRUE);
        module = std::make_unique<CInstrLive>(vi, std::move(driver), conn, ui);
    }
};

// The one bench server a LAN benchmark program talks to: started on first
// use on loopback with the gateway bench, kept for the whole run.
#pragma once

#include "ServerProcess.h"
#include "visa/visa.h"

#include <memory>
#include <string>
#include <vector>

namespace lanbench {

struct Lan {
    std::unique_ptr<lantest::ServerProcess> server;
    std::string why;  // empty when the server runs
    ViSession rm = VI_NULL;
};

inline Lan& Shared()
{
    static Lan lan = [] {
        Lan l;
        viOpenDefaultRM(&l.rm);
        l.why = lantest::EnsureRpcbind();
        if (!l.why.empty())
            return l;
        l.server = std::make_unique<lantest::ServerProcess>(std::vector<std::string>{
            "--bench", std::string(CVS_SOURCE_DIR) + "/tests/visa-bench-server/benches/gateway.yaml"});
        if (!l.server->Ready())
            l.why = "the bench server did not start";
        return l;
    }();
    return lan;
}

}  // namespace lanbench

// A VXI-11 instrument server that misbehaves on purpose, with its own
// portmapper, for the hostile-peer table of the library's client. The
// device name a link is created with picks what goes wrong:
//   open-xid        create_link answered only with replies to other calls
//   open-drip       create_link's reply dripped a byte at a time
//   write-zero      device_write takes nothing and says no error
//   read-empty      device_read gives nothing, no reason, no error
//   read-long       device_read gives more than was asked
//   read-error      device_read gives 16 bytes and error 17
//   read-fragments  200 empty fragments before each reply of device_read
//   read-drip       device_read's reply dripped a byte at a time
//   read-xid        device_read answered only with replies to other calls
//   read-garbage    device_read answered with bytes that are no record
//   intr-half       the interrupt channel gets half a record and no more
// Any other name gets a well-behaved link. The portmapper may answer port 0.
// It listens on 127.0.0.1 with the portmapper on port 111, so it runs in a
// network namespace of the test's own.
#pragma once

#include <atomic>
#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace lantest {

class FakeVxi11Server {
public:
    // Empty `Error()` when it listens.
    explicit FakeVxi11Server(bool portmapperAnswersZero = false);
    ~FakeVxi11Server();
    FakeVxi11Server(const FakeVxi11Server&) = delete;
    FakeVxi11Server& operator=(const FakeVxi11Server&) = delete;

    const std::string& Error() const { return m_error; }

private:
    void Accept(int listener, bool portmapper);
    void Serve(int fd, bool portmapper);

    const bool m_portZero;
    std::string m_error;
    int m_portmapper = -1;
    int m_core = -1;
    unsigned short m_corePort = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::list<std::thread> m_threads;
    std::list<int> m_held;  // interrupt channels left with half a record
};

}  // namespace lantest

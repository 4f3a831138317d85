/*
 * Unshares the network namespace, then reads the flags of lo and writes them back with IFF_UP
 * added, because a new namespace starts with its loopback down.
 */
#include "PrivateNetwork.h"

#include <cerrno>
#include <cstring>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lantest {

std::string EnterPrivateNetwork()
{
    if (::unshare(CLONE_NEWNET) != 0)
        return std::string("no network namespace of the test's own: ") + std::strerror(errno);
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    const bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0 &&
                    (request.ifr_flags |= IFF_UP, ::ioctl(fd, SIOCSIFFLAGS, &request) == 0);
    // Saved before close, which may overwrite errno and so spoil the reason reported.
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    return up ? std::string() : std::string("cannot bring the loopback up: ") + std::strerror(error);
}

}  // namespace lantest

/*
 * Lists the listeners on the GPIB boards within a time budget. FindListeners starts a detached
 * thread that scans board after board and adds results to a shared Scan, then waits until the scan
 * is done or the budget runs out.
 */
#include "gpib/GpibListeners.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "visa/visa.h"

namespace visasim::gpib {
namespace {

constexpr int kAddresses = 31;  // primary addresses 0-30

// What a scan found so far; shared with the scanning thread, which may
// outlive the search that started it.
struct Scan {
    // Guards `done` and `found`.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::vector<ResourceName> found;
};

void ScanBoards(const GpibLibrary& library, Scan& scan)
{
    for (int board = 0; board < kBoards; ++board) {
        // Every address but the board's own.
        int own = 0;
        if (library.Ask(board, IbcPAD, own).Failed())
            continue;  // no such board
        // One more than the addresses, for the kNoAddress that ends the list.
        Addr4882 pads[kAddresses + 1];
        int n = 0;
        for (int pad = 0; pad < kAddresses; ++pad)
            if (pad != own)
                pads[n++] = static_cast<Addr4882>(pad);
        pads[n] = kNoAddress;
        Addr4882 found[kAddresses * kAddresses] = {};
        const int room = static_cast<int>(std::size(found));
        const CallStatus status = library.FindListeners(board, pads, found, room);
        // ETAB means more listeners than room; those that fitted are still kept.
        if (status.Failed() && status.err != ETAB)
            continue;
        const long count = std::min<long>(std::max<long>(status.count, 0), room);
        // Taken only after the bus search, so a slow board does not block a caller whose budget
        // has run out.
        std::lock_guard lock(scan.mutex);
        for (long i = 0; i < count; ++i)
            scan.found.push_back(ListenerName(board, found[i]));
    }
    std::lock_guard lock(scan.mutex);
    scan.done = true;
    scan.finished.notify_all();
}

}  // namespace

// The low byte is the primary address, the high byte the secondary. A high byte of kSecondaryBase
// + 2 over a low byte of 9 gives address 9, secondary 2.
ResourceName ListenerName(int board, Addr4882 address)
{
    ResourceName name;
    name.intfType = VI_INTF_GPIB;
    name.board = static_cast<std::uint16_t>(board);
    name.address = address & 0xFF;
    const int sad = address >> 8;
    name.secondary = sad >= kSecondaryBase ? sad - kSecondaryBase : -1;
    return name;
}

std::vector<ResourceName> FindListeners(std::shared_ptr<const GpibLibrary> library, std::chrono::milliseconds budget)
{
    auto scan = std::make_shared<Scan>();
    // The thread holds its own references to both objects, since it may outlive this call.
    std::thread([library, scan] { ScanBoards(*library, *scan); }).detach();
    std::unique_lock lock(scan->mutex);
    scan->finished.wait_for(lock, budget, [&] { return scan->done; });
    // Copied while the lock is held, as the scan may still be adding boards.
    return scan->found;
}

}  // namespace visasim::gpib

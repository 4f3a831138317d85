// A stand-in for linux-gpib's libgpib.so.0, for tests: the entry points
// our VISA library binds, answered by the simulated instruments of a bench
// file. FAKE_GPIB_BENCH names the bench (its GPIB resources sit on their
// boards; the other resources are ignored), FAKE_GPIB_BOARDS lists the
// boards that exist ("0,1"; default: those the bench names), and
// FAKE_GPIB_STATE a file where the cards' states and what each address was
// told are written when the library is unloaded; fake_gpib_state() gives
// the same text at any time.
#include "gpib/GpibApi.h"
#include "gpib/GpibListeners.h"
#include "sim/BenchFile.h"
#include "sim/BenchParser.h"
#include "sim/MessageExchange.h"
#include "sim/SimDevice.h"
#include "sim/StateDump.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace visasim;
using namespace visasim::gpib;

namespace {

using Clock = std::chrono::steady_clock;

// What one address was told, for the state dump.
struct Counts {
    // One entry per resource name, created the first time the address is opened. Closing a
    // descriptor does not reset it, and two sessions on one address add to the same numbers.
    int opens = 0;
    std::vector<int> timeouts;  // each time-out code the address was given, in order
    int eoiWrites = 0;
    int plainWrites = 0;
    int reads = 0;
    int serialPolls = 0;
    int clears = 0;
    int triggers = 0;
    int locals = 0;
};

// One handle given out by ibdev(). Its settings belong to it alone, while the exchange is shared
// with the other descriptors at the same address.
struct Descriptor {
    int board = 0;
    int pad = 0;
    int sad = 0;  // 0 or 0x60 + n
    // An index into kTimeoutMicros. ibdev() and ibconfig() check that it lies in 0 to
    // kLongestTimeout before storing it, and Deadline() relies on that.
    int timeout = 0;
    int eot = 1;
    int eosChar = 0;
    bool eosRead = false;
    int readdr = 0;
    int unaddr = 0;
    std::shared_ptr<MessageExchange> exchange;  // null: nobody at the address
};

// All state behind the entry points, guarded by the one mutex. ibwrt() and ibrd() let go of it
// before they block, so a slow instrument does not hold up calls to the others.
struct Fake {
    std::mutex mutex;
    std::set<int> boards;
    std::map<std::pair<int, int>, std::shared_ptr<SimDevice>> devices;  // (board, pad | sad << 8)
    // One per device: what it holds of a message or a reply is the
    // device's, whichever descriptor talks to it.
    std::map<std::pair<int, int>, std::shared_ptr<MessageExchange>> exchanges;
    // The devices in the order of the bench file, which the state dump follows; the map above
    // would sort them by board and address.
    std::vector<std::shared_ptr<SimDevice>> order;
    std::map<int, Descriptor> descriptors;
    std::map<std::string, Counts> counts;  // by resource name
    std::map<int, int> ren;                // board: REN state
    std::map<int, int> searches;           // board: FindLstn calls
    int next = 32;                         // device descriptors above the board numbers
};

// The status of the calling thread's last call. Only Fail() writes t_err, so after a success it
// still holds the code of an earlier failure and means something only while t_sta has kErr.
thread_local int t_sta = 0;
thread_local int t_err = 0;
thread_local int t_cnt = 0;

// Gives the VISA name that keys the counts: board 0, pad 12, sad kSecondaryBase + 3 becomes
// "GPIB0::12::3::INSTR", and sad 0 leaves the secondary part out.
std::string AddressName(int board, int pad, int sad)
{
    std::string name = "GPIB" + std::to_string(board) + "::" + std::to_string(pad);
    if (sad >= kSecondaryBase)
        name += "::" + std::to_string(sad - kSecondaryBase);
    return name + "::INSTR";
}

Fake& Instance()
{
    // Built once, at the first call, from the environment as it is then. The object is never
    // deleted, so AtUnload() can still use it whatever order static objects are destroyed in.
    static Fake* const fake = [] {
        auto* f = new Fake;
        const char* path = std::getenv("FAKE_GPIB_BENCH");
        Bench bench;
        if (path && *path) {
            try {
                bench = ParseBench(ReadBenchFile(path));
            } catch (const BenchError& error) {
                // A bench that cannot be read or parsed is reported and leaves the fake without
                // instruments; the boards then come from FAKE_GPIB_BOARDS alone.
                std::fprintf(stderr, "fake libgpib: %s\n", BenchErrorMessage(path, error).c_str());
            }
        }
        for (BenchResource& r : bench.resources) {
            if (r.name.intfType != VI_INTF_GPIB)
                continue;
            const int board = r.name.board;
            // The same packing as ibdev() looks up and FindLstn() reports. With a secondary base
            // of 0x60, address 12 with secondary 3 gives 0x0C | 0x63 << 8 = 0x630C; without a
            // secondary the key is just the primary address.
            const int key = r.name.address | (r.name.secondary < 0 ? 0 : (kSecondaryBase + r.name.secondary) << 8);
            // This moves from r, so board and key have to be taken before it.
            auto device = std::make_shared<SimDevice>(std::move(r));
            f->boards.insert(board);
            f->devices[{board, key}] = device;
            f->exchanges[{board, key}] = std::make_shared<MessageExchange>(device);
            f->order.push_back(device);
        }
        if (const char* boards = std::getenv("FAKE_GPIB_BOARDS"); boards && *boards) {
            // The list replaces the boards the bench names. Instruments on a board left out stay
            // in the map but cannot be reached, since ibdev() and FindLstn() check the board
            // first.
            f->boards.clear();
            std::stringstream list(boards);
            for (std::string item; std::getline(list, item, ',');)
                f->boards.insert(std::atoi(item.c_str()));
        }
        return f;
    }();
    return *fake;
}

// Ends a call well: kCmpl is added to whatever the caller passes, such as kEnd, and the result
// doubles as the entry point's return value.
int Done(int sta, int count = 0)
{
    t_sta = sta | kCmpl;
    t_cnt = count;
    return t_sta;
}

// Ends a call with an error and a count of zero. A caller that has a partial count to report must
// set t_cnt after this, as ibrd() and FindLstn() do.
int Fail(int err, int extra = 0)
{
    t_sta = kErr | extra;
    t_err = err;
    t_cnt = 0;
    return t_sta;
}

Clock::time_point Deadline(int code)
{
    // TNONE waits for ever on a real board; here long enough for any test.
    const long long micros = code == kTimeoutNone ? 10'000'000LL : kTimeoutMicros[code];
    return Clock::now() + std::chrono::microseconds(micros);
}

// The descriptor, or null (EDVR set) when there is none.
Descriptor* Find(Fake& fake, int ud)
{
    // The caller must hold the mutex, and the pointer is good only while it does: an ibonl() in
    // another thread may erase the descriptor as soon as the lock is gone.
    const auto found = fake.descriptors.find(ud);
    if (found == fake.descriptors.end()) {
        Fail(EDVR);
        return nullptr;
    }
    return &found->second;
}

Counts& CountsOf(Fake& fake, const Descriptor& d)
{
    return fake.counts[AddressName(d.board, d.pad, d.sad)];
}

// Needs the mutex held. Takes the fake by non-const reference because looking up the searches of a
// board that was never searched adds a zero for it.
std::string StateText(Fake& fake)
{
    std::ostringstream out;
    out << "gpib:\n";
    for (const auto& [name, c] : fake.counts) {
        out << "  - resource: " << name << "\n    opens: " << c.opens << "\n    timeouts: [";
        for (std::size_t i = 0; i < c.timeouts.size(); ++i)
            out << (i ? ", " : "") << c.timeouts[i];
        out << "]\n    eoi_writes: " << c.eoiWrites << "\n    plain_writes: " << c.plainWrites
            << "\n    reads: " << c.reads << "\n    serial_polls: " << c.serialPolls << "\n    clears: " << c.clears
            << "\n    triggers: " << c.triggers << "\n    locals: " << c.locals << "\n";
    }
    out << "boards:\n";
    for (int board : fake.boards) {
        const auto ren = fake.ren.find(board);
        // A ren of -1 means ibsre() was never called for the board, as opposed to 0 for REN
        // switched off.
        out << "  - board: " << board << "\n    ren: " << (ren == fake.ren.end() ? -1 : ren->second)
            << "\n    searches: " << fake.searches[board] << "\n";
    }
    std::vector<DumpedCard> cards;
    for (const auto& device : fake.order)
        for (SimDevice::CardState& state : device->Snapshot())
            cards.push_back({device->Name(), std::move(state)});
    out << FormatStateDump(cards);
    return out.str();
}

// Runs when the library is unloaded or the process ends. Without FAKE_GPIB_STATE nothing is
// written; with it a file is written even if no entry point was called, as Instance() then builds
// the fake here.
__attribute__((destructor)) void AtUnload()
{
    const char* path = std::getenv("FAKE_GPIB_STATE");
    if (!path || !*path)
        return;
    Fake& fake = Instance();
    std::lock_guard lock(fake.mutex);
    WriteStateFile(path, StateText(fake));
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int ibsta = 0;
__attribute__((visibility("default"))) int iberr = 0;
__attribute__((visibility("default"))) int ibcnt = 0;

#define FAKE_API __attribute__((visibility("default")))

FAKE_API int ThreadIbsta()
{
    return t_sta;
}

FAKE_API int ThreadIberr()
{
    return t_err;
}

FAKE_API int ThreadIbcnt()
{
    return t_cnt;
}

FAKE_API const char* fake_gpib_state()
{
    // One buffer per thread keeps the returned pointer good after the lock is released, until the
    // same thread calls again.
    static thread_local std::string text;
    Fake& fake = Instance();
    std::lock_guard lock(fake.mutex);
    text = StateText(fake);
    return text.c_str();
}

FAKE_API int ibdev(int board, int pad, int sad, int timeout, int sendEoi, int eos)
{
    Fake& fake = Instance();
    std::lock_guard lock(fake.mutex);
    if (!fake.boards.count(board)) {
        Fail(ENEB);
        return -1;
    }
    // Primary addresses run from 0 to 30; a secondary is either 0 for none or already carries
    // kSecondaryBase. A bad argument is refused before anything is counted or a descriptor used
    // up.
    if (pad < 0 || pad > 30 || (sad != 0 && (sad < kSecondaryBase || sad > 0x7E)) || timeout < 0 ||
        timeout > kLongestTimeout) {
        Fail(EARG);
        return -1;
    }
    Descriptor d;
    d.board = board;
    d.pad = pad;
    d.sad = sad;
    d.timeout = timeout;
    d.eot = sendEoi;
    d.eosChar = eos & 0xFF;
    // An address without an instrument still opens and keeps a null exchange. The absence shows
    // later: ibwrt() and the commands through Addressed() fail with ENOL, ibrd() times out.
    const auto exchange = fake.exchanges.find({board, pad | (sad << 8)});
    if (exchange != fake.exchanges.end())
        d.exchange = exchange->second;
    Counts& counts = CountsOf(fake, d);
    ++counts.opens;
    counts.timeouts.push_back(timeout);
    const int ud = fake.next++;
    fake.descriptors[ud] = d;
    Done(0);
    // Success returns the descriptor and failure -1, unlike the other calls, which return the
    // status word; here the status is had from ThreadIbsta().
    return ud;
}

FAKE_API int ibonl(int ud, int online)
{
    Fake& fake = Instance();
    std::lock_guard lock(fake.mutex);
    if (!Find(fake, ud))
        return t_sta;
    // Only the descriptor goes. The exchange stays in the fake's map, so a reply left unread is
    // still there for the next descriptor at the address.
    if (!online)
        fake.descriptors.erase(ud);
    return Done(0);
}

FAKE_API int ibconfig(int ud, int option, int setting)
{
    Fake& fake = Instance();
    std::lock_guard lock(fake.mutex);
    Descriptor* d = Find(fake, ud);
    if (!d)
        return t_sta;
    switch (option) {
    case IbcTMO:
        if (setting < 0 || setting > kLongestTimeout)
            return Fail(EARG);
        d->timeout = setting;
        // Recorded even when the code equals the one before, so the dump shows each accepted
        // setting and not just the changes.
        CountsOf(fake, *d).timeouts.push_back(setting);
        break;
    case IbcEOT:
        d->eot = setting;
        break;
    case IbcEOSrd:
        d->eosRead = setting != 0;
        break;
    case IbcEOSchar:
        d->eosChar = setting & 0xFF;
        break;
    case IbcREADDR:
        d->readdr = setting;
        break;
    case IbcUnAddr:
        d->unaddr = setting;
        break;
    default:
        return Fail(EARG);
    }
    return Done(0);
}

FAKE_API int ibask(int ud, int option, int* setting)
{
    Fake& fake = Instance();
    std::lock_guard lock(fake.mutex);
    // Numbers below kBoards mean boards and never clash with devices, whose descriptors start at
    // 32. A board answers only for its own address, which is 0 here.
    if (ud >= 0 && ud < kBoards) {  // a board descriptor
        if (!fake.boards.count(ud))
            return Fail(ENEB);
        if (option != IbcPAD)
            return Fail(EARG);
        *setting = 0;
        return Done(0);
    }
    Descriptor* d = Find(fake, ud);
    if (!d)
        return t_sta;
    switch (option) {
    case IbcTMO:
        *setting = d->timeout;
        break;
    case IbcREADDR:
        *setting = d->readdr;
        break;
    case IbcUnAddr:
        *setting = d->unaddr;
        break;
    default:
        return Fail(EARG);
    }
    return Done(0);
}

FAKE_API int ibwrt(int ud, const void* data, long count)
{
    Fake& fake = Instance();
    std::unique_lock lock(fake.mutex);
    Descriptor* d = Find(fake, ud);
    if (!d)
        return t_sta;
    if (!d->exchange)
        return Fail(ENOL);
    Counts& counts = CountsOf(fake, *d);
    // Counted before the transfer, so a write that then times out is in the dump as well.
    ++(d->eot ? counts.eoiWrites : counts.plainWrites);
    // Everything needed from the descriptor is copied while the lock is held, because d may be
    // gone after the unlock. The shared pointer keeps the exchange alive through a blocking write.
    const auto exchange = d->exchange;
    const bool end = d->eot != 0;
    const auto deadline = Deadline(d->timeout);
    lock.unlock();
    const auto outcome = exchange->Write(std::string_view(static_cast<const char*>(data), count), end, deadline);
    if (outcome == MessageExchange::Outcome::TimedOut)
        return Fail(EABO, kTimo);
    return Done(0, static_cast<int>(count));
}

FAKE_API int ibrd(int ud, void* buffer, long count)
{
    Fake& fake = Instance();
    std::unique_lock lock(fake.mutex);
    Descriptor* d = Find(fake, ud);
    if (!d)
        return t_sta;
    const auto deadline = Deadline(d->timeout);
    if (!d->exchange) {
        // Nobody talks: the handshake waits out the time-out.
        lock.unlock();
        // The lock is already released, so other threads can work while this one waits. Such a
        // read is not counted, as the count comes after this branch.
        std::this_thread::sleep_until(deadline);
        return Fail(EABO, kTimo);
    }
    ++CountsOf(fake, *d).reads;
    MessageExchange::ReadSetup setup;
    // Without IbcEOSrd the setup keeps its default and the stored character has no effect on the
    // read.
    if (d->eosRead)
        setup.termChar = static_cast<char>(d->eosChar);
    const auto exchange = d->exchange;
    lock.unlock();
    std::size_t got = 0;
    const auto outcome = exchange->Read(static_cast<char*>(buffer), count, setup, deadline, got);
    switch (outcome) {
    case MessageExchange::Outcome::Done:
    case MessageExchange::Outcome::TermChar:
        // A matched termination character reports kEnd just as the end of the message does. A
        // filled buffer does not, so the caller knows that more may follow.
        return Done(kEnd, static_cast<int>(got));
    case MessageExchange::Outcome::Count:
        return Done(0, static_cast<int>(got));
    default:
        Fail(EABO, kTimo);
        // Fail() has just zeroed the count; what arrived before the time-out is put back.
        t_cnt = static_cast<int>(got);
        return t_sta;
    }
}

// The device's exchange for a command sent with ATN (poll, clear,
// trigger, local), counted; null with ENOL set when nobody is there.
std::shared_ptr<MessageExchange> Addressed(int ud, int Counts::*counter)
{
    Fake& fake = Instance();
    std::lock_guard lock(fake.mutex);
    Descriptor* d = Find(fake, ud);
    if (!d)
        return nullptr;
    if (!d->exchange) {
        Fail(ENOL);
        return nullptr;
    }
    // The member pointer picks the counter, so one function serves all four commands. The lock
    // ends on return and the command itself runs without it, on the returned shared pointer.
    ++(CountsOf(fake, *d).*counter);
    return d->exchange;
}

FAKE_API int ibrsp(int ud, char* statusByte)
{
    const auto exchange = Addressed(ud, &Counts::serialPolls);
    if (!exchange)
        return t_sta;
    *statusByte = static_cast<char>(exchange->StatusByte());
    return Done(0);
}

FAKE_API int ibclr(int ud)
{
    const auto exchange = Addressed(ud, &Counts::clears);
    if (!exchange)
        return t_sta;
    exchange->Clear();
    return Done(0);
}

FAKE_API int ibtrg(int ud)
{
    const auto exchange = Addressed(ud, &Counts::triggers);
    if (!exchange)
        return t_sta;
    exchange->Trigger();
    return Done(0);
}

FAKE_API int ibloc(int ud)
{
    const auto exchange = Addressed(ud, &Counts::locals);
    if (!exchange)
        return t_sta;
    // Go-to-local goes straight to the instrument behind the exchange and leaves the board's REN
    // state as it was.
    exchange->Instrument().ControlRen(VI_GPIB_REN_ADDRESS_GTL);
    return Done(0);
}

FAKE_API int ibsre(int board, int enable)
{
    Fake& fake = Instance();
    std::lock_guard lock(fake.mutex);
    if (!fake.boards.count(board))
        return Fail(ENEB);
    // Only noted for the dump, with any non-zero value stored as 1; the instruments are not told.
    fake.ren[board] = enable ? 1 : 0;
    return Done(0);
}

FAKE_API int ibstop(int)
{
    // Accepts any descriptor and interrupts nothing: a blocked transfer runs on to its own
    // deadline.
    return Done(0);
}

FAKE_API void FindLstn(int board, const Addr4882* pads, Addr4882* found, int room)
{
    Fake& fake = Instance();
    std::lock_guard lock(fake.mutex);
    if (!fake.boards.count(board)) {
        Fail(ENEB);
        return;
    }
    ++fake.searches[board];
    int n = 0;
    // The list of primaries ends with kNoAddress. Each is compared with the low byte of the keys,
    // so asking for 12 also finds an instrument at 12 with secondary 3, reported with both parts
    // packed.
    for (const Addr4882* pad = pads; *pad != kNoAddress; ++pad)
        for (const auto& [key, device] : fake.devices) {
            if (key.first != board || (key.second & 0xFF) != *pad)
                continue;
            // Tested before storing, so exactly room listeners still succeed and only one more
            // gives ETAB, with the entries already found kept and counted.
            if (n == room) {
                Fail(ETAB);
                t_cnt = n;
                return;
            }
            found[n++] = static_cast<Addr4882>(key.second);
        }
    Done(0, n);
}

}  // extern "C"

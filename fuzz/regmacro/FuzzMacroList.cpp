// Input layout (little-endian):
//   byte 0      entry points left out: bit n clears entry point n of
//               peek8, peek16, peek32, poke8, poke16, poke32, cvMacro,
//               getAttribute
//   byte 1      bit 0: vendor attribute non-zero; bit 1: its query fails;
//               bit 2: pass a null list; bit 3: the poll time-out reads as
//               immediate (else, or with getAttribute left out, it is
//               unreadable and means 2000 ms: polls are then given mask 0
//               so that they end at the first read)
//   bytes 2-5   status the vendor function returns
//   bytes 6-9   session named in the header record
//   then 11 bytes per record: opcode (2), register offset (1), value (4),
//   value2 (4)
//
// The VISA layer traps on any register access outside the window, on the
// wrong session, and on any call that the list or the table rules out; the
// read destinations are separate heap objects of exactly their width, so a
// write of the wrong width is caught by the address sanitizer.
#include "MacroInterpreter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kWindowSize = 64;
constexpr std::size_t kRecordBytes = 11;
constexpr std::size_t kMaxRecords = 512;
constexpr ViSession kCaller = 0x1234;

struct Harness {
    std::unique_ptr<ViUInt8[]> window;
    ViSession header = 0;
    ViUInt32 vendorEnabled = 0;
    bool vendorQueryFails = false;
    bool immediateTimeout = false;
    ViStatus vendorStatus = 0;
    const MacroRecord* list = nullptr;
    ViUInt32 count = 0;
    bool vendorCalled = false;
};

Harness* g_harness = nullptr;  // the function-pointer VISA layer has no context argument

[[noreturn]] void Fail()
{
    __builtin_trap();
}

ViUInt8* Register(ViSession vi, ViAddr address, std::size_t width)
{
    if (vi != g_harness->header)
        Fail();
    auto* p = static_cast<ViUInt8*>(address);
    ViUInt8* begin = g_harness->window.get();
    if (p < begin || p + width > begin + kWindowSize)
        Fail();
    return p;
}

template <typename T>
ViStatus Peek(ViSession vi, ViAddr address, T* value)
{
    std::memcpy(value, Register(vi, address, sizeof(T)), sizeof(T));
    return VI_SUCCESS;
}

template <typename T>
ViStatus Poke(ViSession vi, ViAddr address, T value)
{
    std::memcpy(Register(vi, address, sizeof(T)), &value, sizeof(T));
    return VI_SUCCESS;
}

ViStatus GetAttribute(ViObject vi, ViAttr attribute, void* value)
{
    if (attribute == VI_ATTR_CV_MACRO_EN) {
        if (vi != kCaller)
            Fail();
        if (g_harness->vendorQueryFails)
            return VI_ERROR_NSUP_ATTR;
        std::memcpy(value, &g_harness->vendorEnabled, sizeof(ViUInt32));
        return VI_SUCCESS;
    }
    if (attribute == VI_ATTR_TMO_VALUE) {
        if (vi != g_harness->header)
            Fail();
        if (!g_harness->immediateTimeout)
            return VI_ERROR_NSUP_ATTR;
        const ViUInt32 immediate = VI_TMO_IMMEDIATE;
        std::memcpy(value, &immediate, sizeof immediate);
        return VI_SUCCESS;
    }
    Fail();
}

ViStatus CvMacro(ViSession vi, MacroRecord* records, ViUInt32 count)
{
    if (vi != kCaller || records != g_harness->list || count != g_harness->count)
        Fail();
    g_harness->vendorCalled = true;
    return g_harness->vendorStatus;
}

void NoWait(ViUInt32) {}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    template <typename T>
    T Take()
    {
        T value{};
        const std::size_t n = m_size - m_pos < sizeof(T) ? m_size - m_pos : sizeof(T);
        std::memcpy(&value, m_data + m_pos, n);
        m_pos += n;
        return value;
    }
    std::size_t Left() const { return m_size - m_pos; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    const auto leftOut = in.Take<std::uint8_t>();
    const auto flags = in.Take<std::uint8_t>();

    Harness h;
    h.window = std::make_unique<ViUInt8[]>(kWindowSize);
    h.vendorEnabled = (flags & 1) ? 1 : 0;
    h.vendorQueryFails = (flags & 2) != 0;
    h.immediateTimeout = (flags & 8) != 0;
    h.vendorStatus = in.Take<ViStatus>();
    h.header = in.Take<ViSession>();
    g_harness = &h;

    regmacro::VisaEntryPoints visa;
    visa.loaded = true;
    visa.peek8 = (leftOut & 1) ? nullptr : &Peek<ViUInt8>;
    visa.peek16 = (leftOut & 2) ? nullptr : &Peek<ViUInt16>;
    visa.peek32 = (leftOut & 4) ? nullptr : &Peek<ViUInt32>;
    visa.poke8 = (leftOut & 8) ? nullptr : &Poke<ViUInt8>;
    visa.poke16 = (leftOut & 16) ? nullptr : &Poke<ViUInt16>;
    visa.poke32 = (leftOut & 32) ? nullptr : &Poke<ViUInt32>;
    visa.cvMacro = (leftOut & 64) ? nullptr : &CvMacro;
    visa.getAttribute = (leftOut & 128) ? nullptr : &GetAttribute;

    // Every read destination is its own object of exactly its width.
    auto dest8 = std::make_unique<ViUInt8>();
    auto dest16 = std::make_unique<ViUInt16>();
    auto dest32 = std::make_unique<ViUInt32>();

    const bool quickTimeout = h.immediateTimeout && visa.getAttribute != nullptr;
    std::vector<MacroRecord> list(1, MacroRecord{});
    list[0].value = h.header;
    bool hasPoll = false;
    while (in.Left() >= kRecordBytes && list.size() <= kMaxRecords) {
        MacroRecord r{};
        r.opcode = in.Take<ViUInt16>();
        r.address = h.window.get() + in.Take<std::uint8_t>() % (kWindowSize - 3);  // room for 32 bits
        r.value = in.Take<ViUInt32>();
        r.value2 = in.Take<ViUInt32>();
        switch (r.opcode) {
        case MACRO_OP_PEEK8:
            r.value = reinterpret_cast<std::uintptr_t>(dest8.get());
            break;
        case MACRO_OP_PEEK16:
            r.value = reinterpret_cast<std::uintptr_t>(dest16.get());
            break;
        case MACRO_OP_PEEK32:
            r.value = reinterpret_cast<std::uintptr_t>(dest32.get());
            break;
        case MACRO_OP_POLL16:
            hasPoll = true;
            if (!quickTimeout) {
                r.value = 0;
                r.value2 = 0;
            }
            break;
        default:
            break;
        }
        list.push_back(r);
    }

    const bool nullList = (flags & 4) != 0;
    h.list = nullList ? nullptr : list.data();
    h.count = static_cast<ViUInt32>(list.size());
    const regmacro::MacroServices services{&visa, &NoWait};
    const ViStatus status = regmacro::RunMacroList(services, kCaller, nullList ? nullptr : list.data(), h.count);

    const bool vendorPath = visa.cvMacro && visa.getAttribute && !h.vendorQueryFails && h.vendorEnabled;
    if (vendorPath != h.vendorCalled)
        Fail();
    if (vendorPath) {
        if (status != h.vendorStatus)
            Fail();
    } else if (status == VI_ERROR_TMO) {
        if (!hasPoll)
            Fail();
    } else if (status == VI_ERROR_USER_BUF) {
        if (!nullList || h.count <= 1)
            Fail();
    } else if (status == VI_ERROR_NSUP_OPER) {
        if ((leftOut & 0x3F) == 0)
            Fail();  // only a missing peek or poke refuses a list
    } else if (status != VI_SUCCESS_SYNC) {
        Fail();
    }
    g_harness = nullptr;
    return 0;
}

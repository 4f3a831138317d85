#pragma once
// Shared pieces of the window tests: a module that records its calls and
// fails on demand, a panel host, a frame to hold panels, the relay model
// with its context, and small builders of labels and click points.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakeUserInterface.h"
#include "framework/FrameWnd.h"
#include "framework/Rect.h"
#include "framework/TestDriver.h"
#include "framework/UserException.h"
#include "framework/WindowStyles.h"
#include "instr/CInstr.h"
#include "model/CPan1Obj.h"
#include "model/CPanelList.h"
#include "model/PanelHost.h"
#include "switching/SwitchService.h"
#include "ui/PanelContext.h"
#include "visa/visa.h"

class FakeInstr final : public CInstr {
public:
    struct Call {
        std::string op;
        std::int32_t channel;
        friend bool operator==(const Call&, const Call&) = default;
    };

    std::int32_t OpenChannel(std::int32_t ch) override { return Record("open", ch); }
    std::int32_t CloseChannel(std::int32_t ch) override { return Record("close", ch); }
    ViStatus GetLastStatus() override { return lastStatus; }
    std::int16_t GetCardNumber() override { return card; }
    std::int32_t GetSlot() override { return slot; }
    std::int32_t GetLogicalAddress() override { return logicalAddress; }
    std::string GetAddressText() override
    {
        if (failAddress) {
            lastStatus = VI_ERROR_TMO;
            throw fw::CUserException();
        }
        return address;
    }

    // The card's closed channels as the flags text: 64 flags, '1' closed.
    void QueryClosedChannels(std::string& text) override
    {
        ++readBacks;
        if (onReadBack)
            onReadBack();
        lastStatus = failReadBackWith;
        if (failReadBackWith < VI_SUCCESS)
            throw fw::CUserException();
        text.clear();
        for (int n = 0; n < 64; ++n)
            text += std::string(n ? "," : "") + (closed[std::size_t(n)] ? '1' : '0');
    }

    std::vector<Call> calls;
    ViStatus failWith = VI_SUCCESS;  // the status the next channel calls fail with
    bool failedSwitchTaken = false;  // the card carries out a call that fails (only its reply was lost)
    ViStatus failReadBackWith = VI_SUCCESS;
    int readBacks = 0;
    std::function<void()> onReadBack;
    std::array<bool, 64> closed{};  // what the card holds, by channel index
    std::array<bool, 64> stuck{};   // relays that never move
    ViStatus lastStatus = VI_SUCCESS;
    std::int16_t card = 1;
    std::int32_t slot = -1;
    std::int32_t logicalAddress = -1;
    std::string address = "Addr Unknown";
    bool failAddress = false;

private:
    std::int32_t Record(const char* op, std::int32_t ch)
    {
        calls.push_back({op, ch});
        const auto index = std::size_t(ch % 100);
        if ((failWith >= VI_SUCCESS || failedSwitchTaken) && index < closed.size() && !stuck[index])
            closed[index] = op[0] == 'c';
        lastStatus = failWith;
        if (failWith < VI_SUCCESS)
            throw fw::CUserException();
        return 0;
    }
};

class NullHost final : public PanelHost {
public:
    CRelayPanelWnd* CreateRelayPanelWnd(CPan1Obj&) override { return nullptr; }
    CPanelWnd* CreateStatusPanelWnd(CStatObj&) override { return nullptr; }
    void SetShownPanel(int, CPanel*) override {}
};

class TestFrame final : public fw::CFrameWnd {
public:
    TestFrame()
    {
        Create("test", fw::WS_VISIBLE | fw::WS_CAPTION | fw::WS_SYSMENU, {0, 0, 402, 404}, nullptr);
        fw::testing::WaitExposed(*this);
    }
    bool OnCommand(unsigned) override { return false; }
};

// The relay model in a panel list, a recording module and desktop, and the
// context a panel window gets.
struct QtReady {
    QtReady() { fw::testing::EnsureApplication(); }
};

struct RelayWorld {
    RelayWorld() { panels.AddTail(&panel); }

    QtReady qt;  // first: the colours below come from the application

    FakeInstr instr;
    FakeUserInterface ui;
    NullHost host;
    CPan1Obj panel{host, "no-such-file.lbl", "Addr Unknown"};
    CPanelList panels;
    SwitchService switching{instr, ui, panel};
    int refreshes = 0;
    std::function<void()> onRefresh;
    PanelContext context{instr,
                         panels,
                         ui,
                         [this] {
                             ++refreshes;
                             if (onRefresh)
                                 onRefresh();
                         },
                         fw::RGB(0, 255, 0),
                         &switching};
};

// The three labels of one channel, each cut to the seven characters a
// label holds.
inline ChannelLabels Labels(const char* com, const char* nc, const char* no)
{
    ChannelLabels l{};
    std::strncpy(l.com, com, 7);
    std::strncpy(l.nc, nc, 7);
    std::strncpy(l.no, no, 7);
    return l;
}

inline fw::Point Centre(const fw::Rect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

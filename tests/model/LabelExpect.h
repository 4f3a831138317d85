#pragma once
// Expected label tables for the reader tests: the defaults with a few
// channels changed, compared field by field with the NUL at byte 7 checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ChannelLabels.h"

struct ChannelExpect {
    int channel;
    std::string com, nc, no;
};

inline ChannelLabelTable Defaults()
{
    ChannelLabelTable t;
    SetDefaultLabels(t);
    return t;
}

inline void ExpectLabels(const ChannelLabelTable& got, const std::vector<ChannelExpect>& changed)
{
    ChannelLabelTable defaults = Defaults();
    for (std::size_t n = 0; n < kChannelCount; ++n) {
        std::string com(LabelText(defaults[n].com)), nc(LabelText(defaults[n].nc)), no(LabelText(defaults[n].no));
        for (const ChannelExpect& e : changed)
            if (std::size_t(e.channel) == n) {
                com = e.com;
                nc = e.nc;
                no = e.no;
            }
        SCOPED_TRACE("channel " + std::to_string(n));
        EXPECT_EQ(LabelText(got[n].com), com);
        EXPECT_EQ(LabelText(got[n].nc), nc);
        EXPECT_EQ(LabelText(got[n].no), no);
        EXPECT_EQ(got[n].com[7], '\0');
        EXPECT_EQ(got[n].nc[7], '\0');
        EXPECT_EQ(got[n].no[7], '\0');
    }
}

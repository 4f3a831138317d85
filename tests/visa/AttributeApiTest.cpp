// Attributes with their standard widths, per kind of resource.
#include "VisaApiFixture.h"

#include <cstring>

namespace {

// Reads one attribute per table row into a patterned buffer and checks the status, the value and
// that nothing was written past the attribute's width. A row with an error status ends at that
// status, a row of width 0 is compared as text, and the others as an integer of 1, 2 or 4 bytes.
// The two tests after the table cover what the table cannot: which attributes may be set and to
// which values, that a setting stays with its session, and which attributes the resource manager
// itself answers.
struct AttrCase {
    const char* resource;
    ViAttr attribute;
    ViStatus status;
    int width;         // bytes the library must write; 0 for a text
    ViUInt64 value;    // the value, of that width
    const char* text;  // the text, for width 0
};

class Attribute : public VisaApiTest, public testing::WithParamInterface<AttrCase> {};

TEST_P(Attribute, HasItsStandardWidth)
{
    const AttrCase& c = GetParam();
    const ViSession vi = Open(c.resource);
    unsigned char buffer[VI_FIND_BUFLEN];
    // The pattern marks bytes the library did not touch; a zeroed buffer would hide extra zero
    // bytes written after a narrow value.
    std::memset(buffer, 0xA5, sizeof buffer);
    // Stops the test on a mismatch, because after an unexpected error the buffer would hold only
    // the pattern.
    ASSERT_EQ(viGetAttribute(vi, c.attribute, buffer), c.status);
    if (c.status != VI_SUCCESS)
        return;
    if (c.width == 0) {
        EXPECT_STREQ(reinterpret_cast<char*>(buffer), c.text);
        return;
    }
    ViUInt64 value = 0;
    // Copies just the attribute's bytes into a zeroed 64-bit value, which gives the number on a
    // little-endian machine. For VI_ATTR_VXI_LA of the card, width 2, the bytes 48 00 become 72.
    std::memcpy(&value, buffer, static_cast<std::size_t>(c.width));
    EXPECT_EQ(value, c.value);
    // Checks up to byte 15, so a 2-byte attribute has 14 bytes after it that must still be 0xA5. A
    // library that wrote 4 bytes for it would fail at byte 2.
    for (std::size_t i = static_cast<std::size_t>(c.width); i < 16; ++i)
        EXPECT_EQ(buffer[i], 0xA5) << "byte " << i << " written beyond the attribute's width";
}

// These names pick the bench entries whose properties the table spells out, so a change to the
// bench file can call for a change to the rows. They differ in interface, in having a secondary
// address, and in whether they take messages.
constexpr const char* kCard = "GPIB-VXI0::72::INSTR";
constexpr const char* kVxi = "VXI0::16::INSTR";
constexpr const char* kBox = "GPIB0::9::INSTR";
constexpr const char* kSecondary = "GPIB0::7::3::INSTR";
constexpr const char* kFaulty = "VXI0::24::INSTR";

// Unsupported attributes have rows of their own: an attribute foreign to the interface, such as a
// GPIB address on the card, must give an error and not a made-up value. Width and value are unused
// in those rows.
INSTANTIATE_TEST_SUITE_P(
    Table, Attribute,
    testing::Values(AttrCase{kCard, VI_ATTR_INTF_TYPE, VI_SUCCESS, 2, VI_INTF_GPIB_VXI, nullptr},
                    AttrCase{kCard, VI_ATTR_INTF_NUM, VI_SUCCESS, 2, 0, nullptr},
                    AttrCase{kCard, VI_ATTR_MANF_ID, VI_SUCCESS, 2, 0xFFF, nullptr},
                    AttrCase{kCard, VI_ATTR_MODEL_CODE, VI_SUCCESS, 2, 0x228, nullptr},
                    AttrCase{kCard, VI_ATTR_SLOT, VI_SUCCESS, 2, 5, nullptr},
                    AttrCase{kCard, VI_ATTR_VXI_LA, VI_SUCCESS, 2, 72, nullptr},
                    AttrCase{kCard, VI_ATTR_GPIB_PRIMARY_ADDR, VI_ERROR_NSUP_ATTR, 0, 0, nullptr},
                    AttrCase{kCard, VI_ATTR_GPIB_SECONDARY_ADDR, VI_ERROR_NSUP_ATTR, 0, 0, nullptr},
                    AttrCase{kCard, VI_ATTR_TMO_VALUE, VI_SUCCESS, 4, 2000, nullptr},
                    AttrCase{kCard, VI_ATTR_TERMCHAR, VI_SUCCESS, 1, 0x0A, nullptr},
                    AttrCase{kCard, VI_ATTR_TERMCHAR_EN, VI_SUCCESS, 2, VI_FALSE, nullptr},
                    AttrCase{kCard, VI_ATTR_SEND_END_EN, VI_SUCCESS, 2, VI_TRUE, nullptr},
                    AttrCase{kCard, VI_ATTR_CV_MACRO_EN, VI_SUCCESS, 4, 1, nullptr},
                    AttrCase{kCard, VI_ATTR_RSRC_NAME, VI_SUCCESS, 0, 0, "GPIB-VXI0::72::INSTR"},
                    AttrCase{kCard, VI_ATTR_RSRC_CLASS, VI_SUCCESS, 0, 0, "INSTR"},
                    AttrCase{kCard, VI_ATTR_RSRC_MANF_NAME, VI_SUCCESS, 0, 0, "cvs7316 simulated bench"},
                    AttrCase{kCard, VI_ATTR_RSRC_MANF_ID, VI_SUCCESS, 2, 0xFFF, nullptr},
                    AttrCase{kCard, VI_ATTR_RSRC_IMPL_VERSION, VI_SUCCESS, 4, 0x00100000, nullptr},
                    AttrCase{kCard, VI_ATTR_RSRC_SPEC_VERSION, VI_SUCCESS, 4, 0x00500800, nullptr},
                    AttrCase{kCard, VI_ATTR_RSRC_LOCK_STATE, VI_SUCCESS, 4, VI_NO_LOCK, nullptr},
                    AttrCase{kCard, 0x3FFF0FFF, VI_ERROR_NSUP_ATTR, 0, 0, nullptr},
                    AttrCase{kVxi, VI_ATTR_INTF_TYPE, VI_SUCCESS, 2, VI_INTF_VXI, nullptr},
                    AttrCase{kVxi, VI_ATTR_MANF_ID, VI_SUCCESS, 2, 0xF00, nullptr},
                    AttrCase{kVxi, VI_ATTR_MODEL_CODE, VI_SUCCESS, 2, 0x100, nullptr},
                    AttrCase{kVxi, VI_ATTR_SLOT, VI_ERROR_NSUP_ATTR, 0, 0, nullptr},  // no slot in the bench
                    AttrCase{kVxi, VI_ATTR_VXI_LA, VI_SUCCESS, 2, 16, nullptr},
                    AttrCase{kVxi, VI_ATTR_TERMCHAR, VI_ERROR_NSUP_ATTR, 0, 0, nullptr},  // not message-based
                    AttrCase{kVxi, VI_ATTR_CV_MACRO_EN, VI_SUCCESS, 4, 0, nullptr},
                    AttrCase{kBox, VI_ATTR_INTF_TYPE, VI_SUCCESS, 2, VI_INTF_GPIB, nullptr},
                    AttrCase{kBox, VI_ATTR_GPIB_PRIMARY_ADDR, VI_SUCCESS, 2, 9, nullptr},
                    AttrCase{kBox, VI_ATTR_GPIB_SECONDARY_ADDR, VI_SUCCESS, 2, VI_NO_SEC_ADDR, nullptr},
                    AttrCase{kBox, VI_ATTR_SLOT, VI_ERROR_NSUP_ATTR, 0, 0, nullptr},
                    AttrCase{kBox, VI_ATTR_VXI_LA, VI_ERROR_NSUP_ATTR, 0, 0, nullptr},
                    AttrCase{kBox, VI_ATTR_MANF_ID, VI_ERROR_NSUP_ATTR, 0, 0, nullptr},
                    AttrCase{kSecondary, VI_ATTR_GPIB_PRIMARY_ADDR, VI_SUCCESS, 2, 7, nullptr},
                    AttrCase{kSecondary, VI_ATTR_GPIB_SECONDARY_ADDR, VI_SUCCESS, 2, 3, nullptr},
                    AttrCase{kFaulty, VI_ATTR_MANF_ID, VI_ERROR_NSUP_ATTR, 0, 0, nullptr},  // attr_fail
                    AttrCase{kFaulty, VI_ATTR_MODEL_CODE, VI_SUCCESS, 2, 0x228, nullptr}));

TEST_F(VisaApiTest, SetAttributeChangesOnlyWhatMayChange)
{
    const ViSession vi = Open(kCard);
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_TMO_VALUE, 500), VI_SUCCESS);
    ViUInt32 tmo = 0;
    EXPECT_EQ(viGetAttribute(vi, VI_ATTR_TMO_VALUE, &tmo), VI_SUCCESS);
    EXPECT_EQ(tmo, 500u);
    // One past the largest value that fits the 8-bit termination character; it must be refused,
    // not cut down to 0.
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR, 0x100), VI_ERROR_NSUP_ATTR_STATE);
    // A boolean attribute takes only VI_FALSE and VI_TRUE, that is 0 and 1.
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR_EN, 2), VI_ERROR_NSUP_ATTR_STATE);
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR, ','), VI_SUCCESS);
    // An attribute the resource has but does not let callers change is read-only; one it lacks,
    // like the GPIB address below, is unsupported even for writing.
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_RSRC_NAME, 0), VI_ERROR_ATTR_READONLY);
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_MANF_ID, 0), VI_ERROR_ATTR_READONLY);
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_GPIB_PRIMARY_ADDR, 0), VI_ERROR_NSUP_ATTR);
    EXPECT_EQ(viSetAttribute(vi, 0x3FFF0FFF, 0), VI_ERROR_NSUP_ATTR);
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_USER_DATA, 0x1234), VI_SUCCESS);
    ViAttrState data = 0;
    EXPECT_EQ(viGetAttribute(vi, VI_ATTR_USER_DATA, &data), VI_SUCCESS);
    EXPECT_EQ(data, 0x1234u);
    // A new session starts from the defaults again.
    const ViSession again = Open(kCard);
    // The first session is still open with its 500 ms, so reading 2000 here also shows that the
    // two sessions do not share the setting.
    EXPECT_EQ(viGetAttribute(again, VI_ATTR_TMO_VALUE, &tmo), VI_SUCCESS);
    EXPECT_EQ(tmo, 2000u);
    // A null destination is reported as a status and must not be written through.
    EXPECT_EQ(viGetAttribute(again, VI_ATTR_TMO_VALUE, nullptr), VI_ERROR_USER_BUF);
}

TEST_F(VisaApiTest, ResourceManagerAnswersOnlyLibraryAttributes)
{
    char text[VI_FIND_BUFLEN] = "";
    EXPECT_EQ(viGetAttribute(m_rm, VI_ATTR_RSRC_MANF_NAME, text), VI_SUCCESS);
    ViUInt16 type = 0;
    // The manager is no instrument, so interface attributes are unsupported on it, though it does
    // name the library's maker.
    EXPECT_EQ(viGetAttribute(m_rm, VI_ATTR_INTF_TYPE, &type), VI_ERROR_NSUP_ATTR);
    EXPECT_EQ(viSetAttribute(m_rm, VI_ATTR_RSRC_MANF_NAME, 0), VI_ERROR_ATTR_READONLY);
}

}  // namespace

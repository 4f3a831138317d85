#pragma once
// Virtual key codes the controls act on, in the desktop's own numbering
// (letters are their upper-case character codes).
namespace fw {

inline constexpr unsigned VK_TAB = 0x09;
inline constexpr unsigned VK_RETURN = 0x0D;
inline constexpr unsigned VK_ESCAPE = 0x1B;
inline constexpr unsigned VK_SPACE = 0x20;
inline constexpr unsigned VK_PRIOR = 0x21;  // Page Up
inline constexpr unsigned VK_NEXT = 0x22;   // Page Down
inline constexpr unsigned VK_END = 0x23;
inline constexpr unsigned VK_HOME = 0x24;
inline constexpr unsigned VK_LEFT = 0x25;
inline constexpr unsigned VK_UP = 0x26;
inline constexpr unsigned VK_RIGHT = 0x27;
inline constexpr unsigned VK_DOWN = 0x28;
inline constexpr unsigned VK_F1 = 0x70;

// 'A' to 'Z' and '0' to '9' are their own codes.
constexpr unsigned VkLetter(char c)
{
    return (c >= 'a' && c <= 'z') ? unsigned(c - 'a' + 'A') : unsigned(c);
}

}  // namespace fw

#pragma once
// What an owner-drawn control is asked to draw, and in which state.
namespace fw {

// Action codes.
inline constexpr int ODA_DRAWENTIRE = 1;
inline constexpr int ODA_SELECT = 2;
inline constexpr int ODA_FOCUS = 4;

// Item state bits.
inline constexpr unsigned ODS_SELECTED = 0x0001;
inline constexpr unsigned ODS_FOCUS = 0x0010;

}  // namespace fw

#pragma once
// The program's icon, resource 2: a 32 x 32 picture compiled in with the
// bitmaps, so fw::Bitmap::Load(IDI_PROGRAM) draws it and
// fw::SetWindowIcon(window, IDI_PROGRAM) puts it on a window.
namespace res {

inline constexpr int IDI_PROGRAM = 2;

}  // namespace res

#pragma once
// Puts one of the program's compiled-in pictures on a window as its icon
// (title bar, task bar). Qt-free face.
namespace fw {

class CWnd;

// False when the program has no picture of that id or the window is gone.
bool SetWindowIcon(CWnd& window, int iconId);

}  // namespace fw

#pragma once
// Dialog template 103, the relay panel, its control ids and its bitmaps.
#include "framework/DialogTemplate.h"

namespace res {

inline constexpr unsigned IDD_RELAY_PANEL = 103;

inline constexpr int IDC_HEADER = 1000;
inline constexpr int IDC_PNP_LOGO = 1001;
inline constexpr int IDC_MAKER_LOGO = 1002;
inline constexpr int IDC_LAMP = 1004;
inline constexpr int IDC_ADDRESS_FRAME = 1006;
inline constexpr int IDC_ADDRESS = 1011;
inline constexpr int IDC_RELAY_FRAME = 1012;
inline constexpr int IDC_BANK_SCROLL = 1047;
// The relay buttons by position 0-7: left column 0-3, right column 4-7.
inline constexpr int IDC_RELAY[8] = {1045, 1044, 1046, 1052, 1050, 1051, 1053, 1054};

inline constexpr int IDB_MAKER_LOGO = 104;  // 103 x 24
inline constexpr int IDB_PNP_LOGO = 105;    // 77 x 41

const fw::DialogTemplate& RelayPanelTemplate();

}  // namespace res

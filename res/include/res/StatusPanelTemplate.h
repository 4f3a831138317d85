#pragma once
// Dialog template 106, the status panel, and its control ids.
#include "framework/DialogTemplate.h"

namespace res {

inline constexpr unsigned IDD_STATUS_PANEL = 106;

inline constexpr int IDC_STAT_TITLE = 1018;
inline constexpr int IDC_STAT_ERROR_GROUP = 1026;
inline constexpr int IDC_STAT_STATUS_GROUP = 1024;
inline constexpr int IDC_READ_ERROR_QUEUE = 1015;
inline constexpr int IDC_ERROR_NUMBER = 1016;
inline constexpr int IDC_ERROR_MESSAGE = 1017;
inline constexpr int IDC_OPC_QUERY = 1023;
inline constexpr int IDC_STATUS_BYTE = 1022;
// The centred "Error" label: a plain static that needs an id of its own to
// be drawn centred.
inline constexpr int IDC_ERROR_LABEL = 1090;

const fw::DialogTemplate& StatusPanelTemplate();

}  // namespace res

#pragma once
// A drop-down list: the user picks one of its strings; no edit field.
#include <string>

#include "framework/Wnd.h"

namespace fw {

class CDialog;

inline constexpr int CB_ERR = -1;

class CComboBox : public CWnd {
public:
    bool SubclassDlgItem(int id, CDialog& parent);
    // False, attaching nothing, when the widget is not of this kind.
    bool SubclassWindow(QWidget* comboWidget);

    // Index of the new string.
    int AddString(const std::string& text);
    void ResetContent();
    int GetCount() const;
    // CB_ERR when nothing is selected.
    int GetCurSel() const;
    // CB_ERR for an index outside the list (the selection is then cleared).
    int SetCurSel(int index);
    std::string GetLBText(int index) const;
};

}  // namespace fw

#pragma once
// The Select Instrument dialog: the user picks one of the caller's texts
// from a drop-down list, offered in the caller's order with the first one
// selected. Modal; Cancel, Escape and the close box leave no selection.
#include <string>
#include <vector>

#include "framework/Dialog.h"

class CSelectInstrDlg : public fw::CDialog {
public:
    // parent: the window the dialog centres over, or null for the screen.
    CSelectInstrDlg(fw::CWnd* parent, const std::vector<std::string>& items);
    ~CSelectInstrDlg() override;

    // fw::IDOK with the chosen text in m_strSelection, or fw::IDCANCEL.
    int DoModal() { return fw::CDialog::DoModal(m_pParent); }

    void DoDataExchange() override {}
    bool OnInitDialog() override;
    void OnOK() override;

    std::vector<std::string> m_items;  // the entries, in display order
    std::string m_strSelection;        // the chosen text after OK; empty before

private:
    fw::CWnd* m_pParent;
};

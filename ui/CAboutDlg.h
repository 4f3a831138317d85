#pragma once
// The About box: the program's version and the revisions of driver, card
// firmware and VISA library it needs. Modal; OK, Escape and the close box
// end it.
#include <array>
#include <iterator>
#include <memory>

#include "framework/CentredStatic.h"
#include "framework/Dialog.h"
#include "res/AboutBoxTemplate.h"
#include "ui/CBitmapStatic.h"

class CAboutDlg : public fw::CDialog {
public:
    explicit CAboutDlg(fw::CWnd& parent);
    ~CAboutDlg() override;

    // Runs the box over its parent until it is ended; the result is not used.
    int DoModal() { return fw::CDialog::DoModal(&m_parent); }

    void DoDataExchange() override {}
    // Draws the template's icon and centred texts; nothing else.
    bool OnInitDialog() override;

    std::unique_ptr<CBitmapStatic> m_pIcon;
    std::array<std::unique_ptr<fw::CCentredStatic>, std::size(res::IDC_ABOUT_TEXT)> m_pTexts;

private:
    fw::CWnd& m_parent;
};

#pragma once
// The status panel object: holds nothing but its name; the window reads
// everything it shows from the card.
#include "model/CPanel.h"

class CStatObj : public CPanel {
public:
    explicit CStatObj(PanelHost& host);
    void ShowPanel() override;
};

#pragma once
// Checked downcasts of panel-list entries. A failed one is fatal: it shows
// "<class> failed conversion, fatal", destroys the main window (which ends
// the program) and returns null; the caller abandons its operation.
#include "framework/UserInterface.h"
#include "model/CPan1Obj.h"
#include "model/CPanel.h"
#include "model/CSFPObject.h"
#include "model/CStatObj.h"

CPan1Obj* ToPan1Obj(CSFPObject* obj, fw::UserInterface& ui);
CStatObj* ToStatObj(CSFPObject* obj, fw::UserInterface& ui);
CPanel* ToPanel(CSFPObject* obj, fw::UserInterface& ui);

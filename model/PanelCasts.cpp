/*
 * Gives the three casts one shared body, a template that tests the object's real type at run time
 * and takes the fatal path on a mismatch.
 */
#include "model/PanelCasts.h"

#include <string>

namespace {

template <class T>
T* CheckedCast(CSFPObject* obj, fw::UserInterface& ui, const char* className)
{
    // A null obj also falls through to the message, since dynamic_cast of null yields null.
    if (T* wanted = dynamic_cast<T*>(obj))
        return wanted;
    ui.MessageBox(std::string(className) + " failed conversion, fatal");
    ui.DestroyMainWindow();
    return nullptr;
}

}  // namespace

CPan1Obj* ToPan1Obj(CSFPObject* obj, fw::UserInterface& ui)
{
    return CheckedCast<CPan1Obj>(obj, ui, "CPan1Obj");
}

CStatObj* ToStatObj(CSFPObject* obj, fw::UserInterface& ui)
{
    return CheckedCast<CStatObj>(obj, ui, "CStatObj");
}

CPanel* ToPanel(CSFPObject* obj, fw::UserInterface& ui)
{
    return CheckedCast<CPanel>(obj, ui, "CPanel");
}

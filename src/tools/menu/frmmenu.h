#pragma once
// The hidden window that holds the two popup menus of the past-draw screens: the
// search menu (search up, search down, open the details screen) and the delete menu
// of the sum screen's several-sums list. The screens pop them up by name
// (findWindow(app, "frmMenu")->findChild<PopupMenu*>("mnuSearch")) after storing
// the right-clicked control's identifier in bytMenuSource; the item handlers here
// read that control back through the screen's past-draw table.

#include "core/app.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace hk {

class frmMenu : public Form {
    Q_OBJECT
public:
    explicit frmMenu(App& app, QWidget* parent = nullptr);

    PopupMenu* mnuSearch = nullptr;     // mnuUp, mnuDown, Sep1, mnuJkn
    PopupMenu* mnuSosuFukusu = nullptr; // mnuSdelete

    void mnuUp_Click();
    void mnuDown_Click();
    void mnuJkn_Click();
    void mnuSdelete_Click();

protected:
    void designControls() override;

private:
    App& app_;
};

void wireMenu(App& app);

} // namespace hk

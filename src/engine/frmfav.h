#pragma once
// The favourite-number window: the wait values as buttons; the picked value
// becomes the word digit of the prediction that follows.

#include "core/app.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace hk {

class frmMain;

class frmFav : public Form {
    Q_OBJECT
public:
    frmFav(App& app, frmMain& main);

    ControlArray<CommandButton> cmdFav;

    void cmdFav_Click(int index);
    void cmdFav_MouseMove(int index);

protected:
    void designControls() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override;

private:
    App& app_;
    frmMain& main_;
};

} // namespace hk

#pragma once
// The notice window: shows the maker's notice found on the start-up page and lets
// the user confirm it. A confirmed notice goes into the notice log (InfoLog.txt),
// and the start-up does not show a notice again once the log holds it. The main
// window stays hidden while this window is open.

#include "core/app.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace hk {

class frmInfo : public Form {
    Q_OBJECT
public:
    explicit frmInfo(App& app, QWidget* parent = nullptr);

    TextBox* Text1 = nullptr;
    CheckBox* Check1 = nullptr;
    CommandButton* Command1 = nullptr;

    void Text1_Change();
    void Check1_Click();
    void Command1_Click();

protected:
    void designControls() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override;

private:
    App& app_;
    uint8_t bytClosing = 0;
};

} // namespace hk

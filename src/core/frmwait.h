#pragma once
// The wait dialog: a small always-on-top window that long operations show modeless.
// It carries the caller's text (Label2) and progress (Label3) and three ways out that
// only set flags the running operation polls: cancel (bytErr), stop (bytEnd, when the
// caller has captioned Command1 "終了(&A)") and skip (bytSkipCheck).

#include "core/app.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace hk {

class frmWait : public Form {
    Q_OBJECT
public:
    explicit frmWait(App& app, QWidget* parent = nullptr);

    CommandButton* cmdSkip = nullptr;
    CommandButton* Command1 = nullptr;
    Label* Label3 = nullptr;
    Shape* Shape1 = nullptr;
    Label* Label2 = nullptr;
    Label* Label1 = nullptr;

    void cmdSkip_Click();
    void Command1_Click();
    void Label1_MouseDown(int button, int shift, double x, double y);
    void Label2_MouseDown(int button, int shift, double x, double y);

    // How many times a press asked the window system to move the dialog.
    int dragStarts() const { return dragStarts_; }

protected:
    void designControls() override;
    void Form_Load() override;
    void Form_MouseDown(int button, int shift, double x, double y) override;

private:
    void dragWindow();

    App& app_;
    int dragStarts_ = 0;
};

} // namespace hk

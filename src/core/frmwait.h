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

    // How many times a press started moving the dialog.
    int dragStarts() const { return dragStarts_; }

protected:
    void designControls() override;
    void Form_Load() override;
    void Form_MouseDown(int button, int shift, double x, double y) override;
    void Form_MouseMove(int button, int shift, double x, double y) override;
    void Form_MouseUp(int button, int shift, double x, double y) override;

private:
    void dragWindow(int button, const QWidget* from, double x, double y);
    void followDrag(int buttons, const QWidget* from, double x, double y);
    void endDrag(int button);

    App& app_;
    int dragStarts_ = 0;
    // A drag by a button the window system's move does not follow: the button and
    // where the pointer holds the window's frame.
    int dragButton_ = 0;
    QPoint dragOffset_;
};

} // namespace hk

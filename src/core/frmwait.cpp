#include "core/frmwait.h"

#include "core/waits.h"

#include <QWindow>

namespace hk {

namespace {
constexpr int kClientWidth = 7695;
constexpr int kClientHeight = 2025;
} // namespace

frmWait::frmWait(App& app, QWidget* parent) : Form(QStringLiteral("frmWait"), parent), app_(app)
{
    setWaitDialog(true);
    // Created in design order; the later ones lie above the shape.
    cmdSkip = new CommandButton(this);
    cmdSkip->setObjectName(QStringLiteral("cmdSkip"));
    Command1 = new CommandButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Label3 = new Label(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Shape1 = new Shape(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Label2 = new Label(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new Label(this);
    Label1->setObjectName(QStringLiteral("Label1"));

    cmdSkip->Click = [this] { cmdSkip_Click(); };
    Command1->Click = [this] { Command1_Click(); };
    Label1->MouseDown = [this](int b, int s, double x, double y) { Label1_MouseDown(b, s, x, y); };
    Label2->MouseDown = [this](int b, int s, double x, double y) { Label2_MouseDown(b, s, x, y); };
    for (Label* l : {Label1, Label2}) {
        l->MouseMove = [this, l](int b, int, double x, double y) { followDrag(b, l, x, y); };
        l->MouseUp = [this](int b, int, double, double) { endDrag(b); };
    }
}

void frmWait::designControls()
{
    setCaption(QStringLiteral("Hoshikazu"));
    resize(twipsToPx(kClientWidth), twipsToPx(kClientHeight));

    Shape1->move(0, 0, kClientWidth, kClientHeight);
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);  // decoration only
    Shape1->lower();

    cmdSkip->setCaption(QStringLiteral("チェックをスキップ(&B)"));
    cmdSkip->move(3720, 1440, 1935, 495);
    cmdSkip->setVisible(false);
    cmdSkip->setEnabled(false);

    Command1->setCaption(QStringLiteral("キャンセル(&A)"));
    Command1->move(5760, 1440, 1815, 495);

    Label3->setCaption(QString());
    Label3->move(240, 1680, 3375, 255);
    Label3->setBackStyle(0);

    Label2->setCaption(QString());
    Label2->move(240, 600, 7215, 855);
    Label2->setWordWrap(true);
    Label2->setBackStyle(0);

    Label1->setCaption(QStringLiteral("しばらくお待ち下さい…"));
    Label1->move(1680, 120, 4215, 495);
    Label1->setBackStyle(0);

    setTabOrder(Command1, cmdSkip);
}

void frmWait::Form_Load()
{
    // Above every other window, this program's and the others'.
    if (app_.svc.desktop)
        app_.svc.desktop->setAlwaysOnTop(this, true);
    Command1->setFocus();
}

void frmWait::cmdSkip_Click() { app_.st.bytSkipCheck = 1; }

void frmWait::Command1_Click()
{
    if (Command1->caption() == QStringLiteral("終了(&A)"))
        app_.st.bytEnd = 1;
    else
        app_.st.bytErr = 1;
    Command1->setEnabled(false);  // acts once per showing
}

namespace {
QPoint globalAt(const QWidget* from, double x, double y)
{
    return from->mapToGlobal(QPoint(twipsToPx(x), twipsToPx(y)));
}
} // namespace

void frmWait::dragWindow(int button, const QWidget* from, double x, double y)
{
    // Once the operation was cancelled or the program is ending, the dialog stays put.
    if (app_.st.bytEnd == 1 || app_.st.bytErr == 1)
        return;
    ++dragStarts_;
    // The window system's move ends only with the left button's release: started by
    // another button it would carry the dialog on after that button came up. The
    // dialog follows such a drag itself, while the button is held.
    if (button == kLeftButton) {
        dragButton_ = 0;
        if (QWindow* w = windowHandle())
            w->startSystemMove();
        return;
    }
    dragButton_ = button;
    dragOffset_ = globalAt(from, x, y) - frameGeometry().topLeft();
}

void frmWait::followDrag(int buttons, const QWidget* from, double x, double y)
{
    if (dragButton_ == 0)
        return;
    if (!(buttons & dragButton_)) {
        dragButton_ = 0;  // released where this window did not see it
        return;
    }
    QWidget::move(globalAt(from, x, y) - dragOffset_);
}

void frmWait::endDrag(int button)
{
    if (button == dragButton_)
        dragButton_ = 0;
}

void frmWait::Form_MouseDown(int button, int, double x, double y)
{
    // Presses on the labels and buttons reach the form too; they have their own handlers.
    if (childAt(QPoint(twipsToPx(x), twipsToPx(y))))
        return;
    dragWindow(button, this, x, y);
}
void frmWait::Form_MouseMove(int button, int, double x, double y) { followDrag(button, this, x, y); }
void frmWait::Form_MouseUp(int button, int, double, double) { endDrag(button); }
void frmWait::Label1_MouseDown(int button, int, double x, double y) { dragWindow(button, Label1, x, y); }
void frmWait::Label2_MouseDown(int button, int, double x, double y) { dragWindow(button, Label2, x, y); }

} // namespace hk

#include "engine/frmfav.h"

#include "engine/analysis.h"
#include "mainwindow/frmmain.h"

namespace hk {

namespace {

constexpr int kButtonWidth = 2175;
constexpr int kButtonHeight = 255;
constexpr int kButtonStep = 240;

} // namespace

frmFav::frmFav(App& app, frmMain& main) : Form(QStringLiteral("frmFav")), app_(app), main_(main)
{
    // The inner area is the column of buttons, whatever frame the window manager
    // draws around it. The main window is hidden while this one is open, so it has
    // no minimise box (nothing would bring it back) and, with its fixed size, no
    // maximise box; that also leaves its narrow title bar room for the title.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPx(kButtonWidth), twipsToPx(kButtonStep * 9 + kButtonHeight));
    for (int i = 0; i < 10; ++i) {
        auto* b = new CommandButton(this);
        b->setObjectName(QStringLiteral("cmdFav"));
        cmdFav.add(i, b);
        b->Click = [this, i] { cmdFav_Click(i); };
        // A mouse press chooses at once; the window is gone before its click.
        b->MouseDown = [this, i](int, int, double, double) { cmdFav_Click(i); };
        b->MouseMove = [this, i](int, int, double, double) { cmdFav_MouseMove(i); };
    }
}

void frmFav::designControls()
{
    setCaption(QStringLiteral("Hoshikazu"));
    for (int i = 0; i < 10; ++i) {
        CommandButton* b = cmdFav[i];
        b->move(0, kButtonStep * i, kButtonWidth, kButtonHeight);
        b->setBackColor(kWhite);
        b->setCaption(QString());
    }
}

void frmFav::Form_Load()
{
    app_.st.bytWaitNumPicked = 0;
    if (app_.svc.desktop)
        app_.svc.desktop->setAlwaysOnTop(this, true);
    main_.setEnabled(false);
    main_.hideForm();
    const int values[10] = {app_.st.bytWaitNum1, app_.st.bytWaitNum2, app_.st.bytWaitNum3, app_.st.bytWaitNum4,
                            app_.st.bytWaitNum5, app_.st.bytWaitNum6, app_.st.bytWaitNum7, app_.st.bytWaitNum8,
                            app_.st.bytWaitNum9, app_.st.bytWaitNum10};
    for (int i = 0; i < 10; ++i)
        if (values[i] != 0)
            cmdFav[i]->setCaption(engine::favCaption(i, values[i]));
}

void frmFav::cmdFav_Click(int index)
{
    const std::optional<int> w = engine::favWordNum(cmdFav[index]->caption());
    if (!w)
        return;
    app_.st.bytWordNum = uint8_t(*w);
    unload();
}

void frmFav::cmdFav_MouseMove(int index)
{
    if (cmdFav[index]->caption().isEmpty())
        return;
    for (int i = 0; i < 10; ++i)
        cmdFav[i]->setBackColor(i == index ? Color(0xC0FFC0) : kWhite);
}

void frmFav::Form_QueryUnload(bool&, UnloadMode)
{
    // The main window is loaded for the whole run; it is only shown again here.
    main_.setEnabled(true);
    // Shown again before this one goes, it gets the keyboard back then (Form::unload).
    main_.show();
    app_.st.bytWaitNumPicked = 1;
}

} // namespace hk

/*
 * Shows the notice text from the shared state and, on closing, appends it to the notice log and
 * brings the main window back. The tick box merely sets a flag; Form_QueryUnload reads it and
 * decides whether the log is written to disk. The text box serves twice, for the notice and then
 * for the finished log, and bytClosing tells its change handler which of the two is in progress.
 */
#include "mainwindow/frminfo.h"

#include "core/commandguard.h"
#include "mainwindow/coreio.h"
#include "mainwindow/frmmain.h"

#include <QFont>

namespace hk {

frmInfo::frmInfo(App& app, QWidget* parent) : Form(QStringLiteral("frmInfo"), parent), app_(app)
{
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPointSizeF(9);
    setFont(f);
    Text1 = new TextBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Check1 = new CheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Command1 = new CommandButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));

    Text1->Change = [this] { Text1_Change(); };
    Check1->Click = [this] { Check1_Click(); };
    Command1->Click = [this] { Command1_Click(); };

    // A handler that is already set is kept. The call does nothing while the window is not loaded.
    if (!app_.hideInfo)
        app_.hideInfo = [this] {
            if (isLoaded())
                hideForm();
        };
}

void frmInfo::designControls()
{
    setCaption(QStringLiteral("Hoshikazu  お知らせ"));
    move(left() < 0 ? 0 : left(), top() < 0 ? 0 : top(), 7200, 5400);
    Text1->move(120, 120, 6855, 3900);
    Text1->setMultiLine(true);
    Text1->setScrollBars(TextBox::Both);
    Text1->setBackColor(0xC0FFC0);
    Check1->move(120, 4200, 4200, 300);
    Check1->setCaption(QStringLiteral("お知らせを確認しました(&A)"));
    Check1->setToolTipText(QStringLiteral(
        "こちらにチェックを入れるとお知らせ事項がない場合は次回は起動しません過去のお知らせは「InfoLog.txt」をご覧下さい"));
    Command1->move(5400, 4140, 1575, 420);
    Command1->setCaption(QStringLiteral("閉じる(&B)"));
    Command1->setToolTipText(QStringLiteral("「お知らせ」フォームを閉じます"));
}

void frmInfo::Form_Load()
{
    if (app_.svc.desktop)
        app_.svc.desktop->setAlwaysOnTop(this, true);
    // The same object is loaded again on a later opening, and the last close left this at 1, which
    // would stop Text1_Change from restoring the notice.
    bytClosing = 0;
    // The box starts unticked on every opening; a confirmation of an earlier
    // opening must not carry over to this one.
    app_.st.bytInfoKakunin = 0;
}

void frmInfo::Text1_Change()
{
    // An edit by the user is replaced with the notice again, so the box can stay enabled for
    // scrolling and selecting.
    if (bytClosing == 0)
        Text1->setText(app_.st.strInfo);
}

void frmInfo::Check1_Click()
{
    app_.st.bytInfoKakunin = Check1->value() == 1 ? 1 : 0;
}

void frmInfo::Command1_Click()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    unload(UnloadMode::Code);
}

void frmInfo::Form_QueryUnload(bool&, UnloadMode)
{
    AppState& st = app_.st;
    // Pending events are handled before the flag changes, so a tick still waiting can reach
    // bytInfoKakunin before it is read below.
    doEvents(app_);
    // This must come before the log is put into Text1. Otherwise Text1_Change would put the notice
    // back, and the log read from the box would hold that notice alone.
    bytClosing = 1;
    // A log whose last line has no line end gets one first, so the new notice
    // starts a line of its own and the earlier lines stay as they were.
    if (!st.strInfoLog.isEmpty() && !st.strInfoLog.endsWith(QLatin1Char('\n'))
        && !st.strInfoLog.endsWith(QLatin1Char('\r')))
        st.strInfoLog += QStringLiteral("\r\n");
    st.strInfoLog += st.strInfo + QStringLiteral("\r\n");
    Text1->setText(st.strInfoLog);
    st.strInfoLog = Text1->text();
    // Without the tick the notice is still added to strInfoLog in memory, but the log is not saved
    // here.
    if (st.bytInfoKakunin == 1)
        prcInfoLogSave(app_);
    st.bytInfoOpen = 0;
    if (st.bytMainReady == 1 && app_.fMain)
        app_.fMain->showForm();
}

} // namespace hk

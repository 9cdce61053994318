// "戻る(&D)": from the prediction back to the count screen, with its conditions
// set from the ones in force and the number box as it was before the commit.

#include "mainwindow/frmmain.h"

#include "core/app.h"
#include "core/wizardstep.h"
#include "core/commandguard.h"
#include "core/waits.h"
#include "core/windows.h"

namespace hk {

void frmMain::Command4_Click()
{
    AppState& st = app_.st;
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    WizardStep step(app_, this);
    CommandGuard cmd(st, this);
    hideForm();
    // Only the commit enables this command, so the count screen is loaded; should
    // it not be, it is opened rather than leaving no window on screen.
    if (Form* kosu = FormRegistry::find(QStringLiteral("frmKosu")))
        kosu->showForm();
    else if (!showWindow(app_, QStringLiteral("frmKosu")))
        showForm();
    st.bytKosuGamen = 1;
    st.bytWizStep = 3;

    List2.clear();
    for (Label* l : {Label1, Label2, Label3, Label4, Label5, Label6})
        l->setCaption(QStringLiteral("?"));
    Shape10.forEach([](int, Shape* s) { s->setFillColor(0xFFFFFF); });
    Shape7->setBorderWidth(1);
    Shape7->setBorderColor(0x000000);
    Label11->setCaption(QString());

    Command2->setBackColor(0x8000000F);
    Command2->setEnabled(false);
    Command4->setEnabled(false);
    Command10->setEnabled(false);
    Command10->setBackColor(0xFFFFFF);
    for (QWidget* w : std::initializer_list<QWidget*>{Command5, UpDown1, Check2, Command8, lblYks, Label24})
        w->setEnabled(false);
    for (Label* l : {lblDatasu, lblYoubi, lblSosu, lblKigu, lblKobetu, lblKankakugoukei, lblSaisyo,
                     lblSaidai, lblDensyou, lblJgi, lblRinsetu, lblSame, lblFav, lblRansu})
        l->setCaption(QString());

    if (app_.refillCountScreen)
        app_.refillCountScreen();

    st.bytDemeJoukenOn = st.strDemeJoukenTip.isEmpty() ? 0 : 1;
    List1.clear();
    for (const QString& item : lstTempTemp) {
        doEvents(app_);
        List1.append(item);
    }
}

} // namespace hk

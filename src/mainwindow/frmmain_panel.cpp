// The condition panel: one box per committed condition. Ticking a box puts the
// condition's value back from the copy the count screen stored when it committed
// (or switches a plain condition on) and shows the stored text; unticking switches
// the condition off and shows the row's off text.

#include "mainwindow/frmmain.h"

#include "mainwindow/forms.h"
#include "platform/vbfunc.h"

namespace hk {

namespace {
// The pair marks on and off on both the indicator shapes and the check boxes; kOff also paints a
// number circle that holds no number.
constexpr Color kOn = 0xC0FFFF;
constexpr Color kOff = 0xFFFFFF;

// A stored fixed-width text without its trailing blanks.
template <int N>
QString shown(const FixedString<N>& s)
{
    return s.rtrimmed();
}


// Some callers colour the inside of the shape and others its background, so `fill` picks the
// property. The other property keeps the colour it had.
void paint(Shape* indicator, bool fill, Color c)
{
    if (fill)
        indicator->setFillColor(c);
    else
        indicator->setBackColor(c);
}
} // namespace

// Reads a caption straight from the count screen's widgets, searched by object name. The result is
// empty when that form is not found or has no such label, so callers must cope with an empty
// string. If several labels share the name, the first one found counts.
QString frmMain::kosuLabel(const QString& name) const
{
    Form* kosu = findFormObject(app_, QStringLiteral("frmKosu"));
    if (!kosu)
        return QString();
    const QList<Label*> found = kosu->findChildren<Label*>(name);
    return found.isEmpty() ? QString() : found.first()->caption();
}

// The shared part of most handlers here: it reads the box, passes the state to `setValue`, then
// updates text and colours. Either `setValue` or `value` may be null, and that part is then
// skipped. The callback runs before the call returns and is not kept, so callers can capture a
// local reference to the state.
void frmMain::commonToggle(CheckBox* box, Shape* indicator, bool fill, Label* value,
                           const std::function<void(bool)>& setValue, const QString& onText,
                           const QString& offText)
{
    // Any value other than 1 counts as off, and the handlers that look at the box again afterwards
    // use the same test.
    const bool on = box->value() == 1;
    if (setValue)
        setValue(on);
    if (value)
        value->setCaption(on ? onText : offText);
    paint(indicator, fill, on ? kOn : kOff);
    box->setBackColor(on ? kOn : kOff);
}

void frmMain::chkKigu_Click()
{
    AppState& st = app_.st;
    // Unticking zeroes the working mode but leaves the Hozon copy alone, which is what lets a
    // later tick bring the same mode back. Both texts are built before the callback changes the
    // mode.
    commonToggle(chkKigu, Shape16, false, lblKigu,
                 [&st](bool on) { st.bytKiguMode = on ? st.bytKiguModeHozon : 0; },
                 shown(st.strKiguCaption), QStringLiteral("奇と偶を決めない"));
    prcTemae();
}

void frmMain::chkRinsetu_Click()
{
    AppState& st = app_.st;
    commonToggle(chkRinsetu, Shape25, false, lblRinsetu,
                 [&st](bool on) { st.bytRinsetuMode = on ? st.bytRinsetuModeHozon : 0; },
                 shown(st.strRinsetuCaption), QStringLiteral("隣接するかどうか決めない"));
    prcTemae();
}

void frmMain::chkDensyo_Click()
{
    AppState& st = app_.st;
    commonToggle(chkDensyo, Shape21, false, lblDensyou,
                 [&st](bool on) { st.bytDensyoMode = on ? st.bytDensyoModeHozon : 0; },
                 shown(st.strDensyoCaption), QStringLiteral("伝承するかどうか決めない"));
    prcTemae();
}

void frmMain::chkAve_Click()
{
    AppState& st = app_.st;
    commonToggle(chkAve, Shape22, false, lblAveUd,
                 [&st](bool on) { st.bytAveUdMode = on ? st.bytAveUdModeHozon : 0; },
                 shown(st.strAveUdCaption), QStringLiteral("平均上下で決めない"));
    // commonToggle has already set the mode, value text and colours; what remains is the heading,
    // which carries the percentage while the box is ticked.
    if (chkAve->value() == 1) {
        const int per = st.bytAveUdPer;
        Label23->setCaption(QString::number(per) + QStringLiteral("％確率(平均上下)"));
        // The box's position follows the number of digits in the heading: 7 gives 470, 45 gives
        // 420 and 100 gives 380. A 0 also lands on 420, since it is outside 1 to 9.
        chkAve->setLeft(per >= 1 && per <= 9 ? 470 : per == 100 ? 380 : 420);
    } else {
        Label23->setCaption(QStringLiteral("平均上下"));
        chkAve->setLeft(840);
    }
    prcTemae();
}

void frmMain::chkKankaku_Click()
{
    AppState& st = app_.st;
    commonToggle(chkKankaku, Shape19, false, lblKankakugoukei,
                 [&st](bool on) { st.bytKnkkGkMode = on ? st.bytKnkkGkModeHozon : 0; },
                 vbRTrim(st.strKnkkGkCaption), QStringLiteral("数値は決めておかない"));
    if (chkKankaku->value() == 1) {
        const int per = st.bytKnkkGkPer;
        Label12->setCaption(QStringLiteral("出目の間隔合計(") + QString::number(per) +
                            QStringLiteral("％の確率)"));
        // Same scheme as in chkAve_Click with this row's own positions: 5 gives 3310, 60 gives
        // 3290 and 100 gives 3240. Unticked, the short heading goes with 3760.
        chkKankaku->setLeft(per >= 1 && per <= 9 ? 3310 : per == 100 ? 3240 : 3290);
    } else {
        Label12->setCaption(QStringLiteral("出目の間隔合計"));
        chkKankaku->setLeft(3760);
    }
    prcTemae();
}

void frmMain::chkKakodeme_Click()
{
    AppState& st = app_.st;
    // A plain condition has no mode to restore, so the flag simply becomes 1 or 0. The stored
    // caption is left untouched and shows again at the next tick.
    commonToggle(chkKakodeme, Shape24, false, lblSame,
                 [&st](bool on) { st.bytKakodemeOn = on ? 1 : 0; },
                 shown(st.strKakodemeCaption), QStringLiteral("無効"));
    prcTemae();
}

void frmMain::chkKankakuSyo_Click()
{
    AppState& st = app_.st;
    commonToggle(chkKankakuSyo, Shape20, false, lblSaisyo,
                 [&st](bool on) { st.bytKnkkMiniOn = on ? 1 : 0; },
                 shown(st.strKnkkMiniCaption), QStringLiteral("チェックなし"));
    prcTemae();
}

void frmMain::chkKankakuDai_Click()
{
    AppState& st = app_.st;
    commonToggle(chkKankakuDai, Shape28, false, lblSaidai,
                 [&st](bool on) { st.bytKnkkMaxOn = on ? 1 : 0; },
                 shown(st.strKnkkMaxCaption), QStringLiteral("チェックなし"));
    prcTemae();
}

void frmMain::chkRandKotoba_Click()
{
    AppState& st = app_.st;
    commonToggle(chkRandKotoba, Shape26, false, lblFav,
                 [&st](bool on) { st.bytRandKotoba = on ? 1 : 0; },
                 shown(st.strRandKotobaCaption), QStringLiteral("チェックなし"));
    prcTemae();
}

void frmMain::chkKmr_Click()
{
    AppState& st = app_.st;
    commonToggle(chkKmr, Shape15, false, lblSeven, [&st](bool on) { st.bytKmrOn = on ? 1 : 0; },
                 shown(st.strKmrCaption), QStringLiteral("チェックなし"));
    // One string serves the value label, the heading and the box, so the tip is the same wherever
    // the pointer rests. An empty string clears it when the box is unticked.
    const QString tip = chkKmr->value() == 1 ? st.strKmrTip : QString();
    lblSeven->setToolTipText(tip);
    Label13->setToolTipText(tip);
    chkKmr->setToolTipText(tip);
    prcTemae();
}

void frmMain::chkJogai_Click()
{
    AppState& st = app_.st;
    commonToggle(chkJogai, Shape23, false, lblJgi, [&st](bool on) { st.bytJgiOn = on ? 1 : 0; },
                 st.strJgiCaption, QStringLiteral("チェックなし"));
    if (chkJogai->value() == 1) {
        // The count screen's probability label is compared as text.
        const QString per = kosuLabel(QStringLiteral("lbl1Jgi"));
        Label8->setCaption(QStringLiteral("除外する出目(") + per + QStringLiteral("％の確率)"));
        static const QStringList oneDigit = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                             QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                             QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")};
        // Because the text is matched exactly, "5" gives 3390 and "100" gives 3320, while
        // everything else gives 3350, including an empty string when the count screen's label was
        // not found.
        chkJogai->setLeft(oneDigit.contains(per) ? 3390 : per == QStringLiteral("100") ? 3320 : 3350);
    } else {
        Label8->setCaption(QStringLiteral("除外する出目"));
        chkJogai->setLeft(3840);
    }
    prcTemae();
}

void frmMain::chkSkobetu_Click()
{
    AppState& st = app_.st;
    commonToggle(chkSkobetu, Shape18, false, lblKobetu,
                 [&st](bool on) { st.bytKobetuOn = on ? 1 : 0; }, shown(st.strKobetuCaption),
                 QStringLiteral("数値は決めておかない"));
    // The order matters: entry i is written together with Shape10[i], so each number stays with
    // its own circle.
    Label* nums[6] = {Label1, Label2, Label3, Label4, Label5, Label6};
    if (chkSkobetu->value() == 1) {
        int first = -1, count = 0;
        // bytKobetu packs four lists of one to four numbers end to end: index 0, then 1 to 2, 3 to
        // 5 and 6 to 9. The selector picks the list, so 2 means three numbers starting at index 3.
        // For a selector above 3 the count stays 0, and the stored caption and the circles are
        // left as they are.
        switch (st.bytKobetuCnt) {
        case 0: first = 0; count = 1; break;
        case 1: first = 1; count = 2; break;
        case 2: first = 3; count = 3; break;
        case 3: first = 6; count = 4; break;
        default: break;
        }
        if (count > 0) {
            QStringList shownNums;
            for (int i = 0; i < 6; ++i) {
                if (i < count) {
                    // Padded to two digits, so 7 shows as "07" in the circle and in the joined
                    // text.
                    const QString n = QStringLiteral("%1").arg(st.bytKobetu[first + i], 2, 10, QLatin1Char('0'));
                    shownNums << n;
                    nums[i]->setCaption(n);
                    Shape10[i]->setFillColor(kRed);
                } else {
                    // A list holds at most four numbers, so circles beyond its length are reset
                    // here; otherwise they would keep numbers from an earlier, longer list.
                    nums[i]->setCaption(QStringLiteral("?"));
                    Shape10[i]->setFillColor(kOff);
                }
            }
            // Replaces the stored caption that commonToggle has just put in this label. With 30
            // percent and the numbers 3, 14 and 25 it reads "30％確率で03,14,25".
            lblKobetu->setCaption(QString::number(st.bytKobetuPer) + QStringLiteral("％確率で") +
                                  shownNums.join(QLatin1Char(',')));
        }
    } else {
        for (int i = 0; i < 6; ++i) {
            Shape10[i]->setFillColor(kOff);
            nums[i]->setCaption(QStringLiteral("?"));
        }
    }
    prcTemae();
}

void frmMain::Check1_Click()
{
    AppState& st = app_.st;
    if (Check1->value() == 1) {
        // bytNoSosu is an inverted flag: 0 while the condition is on, 1 while it is off.
        st.bytNoSosu = 0;
        st.bytSosuKakuritu = st.bytSosuKakurituHozon;
        // A stored count of 0 is not copied, so intSosu then keeps its present value.
        if (st.intSosuHozon > 0)
            st.intSosu = st.intSosuHozon;
        // This must follow the restore above, because the restored value decides whether the row
        // shows a fixed text with a tip or the number itself.
        if (st.bytSosuKakuritu == 1) {
            lblSosu->setCaption(QStringLiteral("確率で設定"));
            // Drops the first three characters of the count screen's label and uses the rest as
            // the tip. A missing or shorter label gives an empty tip.
            const QString tip = kosuLabel(QStringLiteral("Label16")).mid(3);
            lblSosu->setToolTipText(tip);
            Label7->setToolTipText(tip);
            Check1->setToolTipText(tip);
        } else {
            lblSosu->setCaption(QString::number(st.intSosu));
            lblSosu->setToolTipText(QString());
            Label7->setToolTipText(QString());
            Check1->setToolTipText(QString());
        }
        Shape9->setBackColor(kOn);
        Check1->setBackColor(kOn);
    } else {
        st.bytNoSosu = 1;
        lblSosu->setCaption(QStringLiteral("なし"));
        Shape9->setBackColor(kOff);
        Check1->setBackColor(kOff);
        // The working value is cleared while its Hozon copy stays for the next tick. intSosu is
        // not reset; bytNoSosu is what records that the condition is off.
        st.bytSosuKakuritu = 0;
        lblSosu->setToolTipText(QString());
        Label7->setToolTipText(QString());
        Check1->setToolTipText(QString());
    }
    prcTemae();
}

void frmMain::Check4_Click()
{
    AppState& st = app_.st;
    // There is no value label in this row, so the two empty texts go unused; the stored text
    // appears as the box's tip instead.
    commonToggle(Check4, Shape35, true, nullptr,
                 [&st](bool on) { st.bytDemeJoukenOn = on ? st.bytDemeJoukenOnHozon : 0; },
                 QString(), QString());
    Check4->setToolTipText(Check4->value() == 1 ? st.strDemeJoukenTip : QString());
}

void frmMain::chkDemeBnsn_Click()
{
    AppState& st = app_.st;
    // No setter is passed, so ticking or unticking changes the display and writes no condition
    // flag in the state.
    commonToggle(chkDemeBnsn, Shape34, true, Label36, nullptr, st.strBnsnCaption,
                 QStringLiteral("設定なし"));
    Label36->setToolTipText(chkDemeBnsn->value() == 1 ? st.strBnsnTip : QString());
    prcTemae();
}

void frmMain::chkSaisyoDeme_Click()
{
    // As with chkDemeBnsn, a display switch: the stored caption or the off text is shown and the
    // state is not written.
    commonToggle(chkSaisyoDeme, Shape11, true, Label29, nullptr, app_.st.strMiniDemeCaption,
                 QStringLiteral("設定なし"));
}

void frmMain::chkSaidaiDeme_Click()
{
    commonToggle(chkSaidaiDeme, Shape12, true, Label30, nullptr, app_.st.strMaxDemeCaption,
                 QStringLiteral("設定なし"));
}

void frmMain::chkKnkkSyosai_Click()
{
    const AppState& st = app_.st;
    // Shared by two cases: the box is unticked, or it is ticked while none of the five rows is on.
    // It does not change the box's value, so in the second case the tick remains.
    auto showOff = [this] {
        Shape29->setFillColor(kOff);
        chkKnkkSyosai->setBackColor(kOff);
        Label26->setCaption(QStringLiteral("チェックなし"));
        Label25->setCaption(QStringLiteral("出目の間隔の詳細設定"));
        chkKnkkSyosai->setLeft(1090);
    };
    if (chkKnkkSyosai->value() != 1) {
        showOff();
        return;
    }
    Shape29->setFillColor(kOn);
    chkKnkkSyosai->setBackColor(kOn);
    // The five numbered fields are gathered into parallel arrays, so that index k gives the
    // switch, lower and upper bound of row k + 1.
    const uint8_t on[5] = {st.bytKnkkSsOn1, st.bytKnkkSsOn2, st.bytKnkkSsOn3, st.bytKnkkSsOn4,
                           st.bytKnkkSsOn5};
    const uint8_t lo[5] = {st.bytKnkkSsMini1, st.bytKnkkSsMini2, st.bytKnkkSsMini3, st.bytKnkkSsMini4,
                           st.bytKnkkSsMini5};
    const uint8_t hi[5] = {st.bytKnkkSsMax1, st.bytKnkkSsMax2, st.bytKnkkSsMax3, st.bytKnkkSsMax4,
                           st.bytKnkkSsMax5};
    bool any = false;
    for (uint8_t v : on)
        any = any || v == 1;
    // Undoes the on colours set just above, since a ticked box without an active row has nothing
    // to list.
    if (!any) {
        showOff();
        return;
    }
    QString text;
    for (int k = 0; k < 5; ++k) {
        if (on[k] != 1)
            continue;
        // Rows keep their own number even when others are skipped. With rows 1 (2 to 5) and 3 (1
        // to 9) on, the text is "1：2～5 3：1～9 " with a trailing blank, as only row 5 adds none.
        text += QString::number(k + 1) + QStringLiteral("：") + QString::number(lo[k]) +
                QStringLiteral("～") + QString::number(hi[k]);
        if (k < 4)
            text += QLatin1Char(' ');
    }
    Label26->setCaption(text);
    Label25->setCaption(QStringLiteral("出目の間隔の詳細設定を") + QString::number(st.bytKnkkSsPer) +
                        QStringLiteral("％の確率設定"));
    const int digits = int(QString::number(st.bytKnkkSsPer).size());
    // Here the digits are counted directly: 5 percent gives 480, 50 gives 400 and 100 gives 360.
    chkKnkkSyosai->setLeft(digits == 1 ? 480 : digits == 2 ? 400 : 360);
}

} // namespace hk

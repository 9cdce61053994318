// The count screen's design state: captions, list items, spinner ranges and starting
// values, and where every control of the condition pages stands.

#include "wizard/count/frmkosu.h"
#include "wizard/count/countcodes.h"

namespace hk {

namespace {

// Background of the boxes the user types number lists into: Text1, Text2 and the small entry box
// that numberFrame lays out. Its red and blue bytes are equal, so the value gives the same light
// green in either byte order.
constexpr Color kLightGreen = 0xC0FFC0;

// The limits and step go in before the start value, so that the value meets the limits it belongs
// to. The read-out beside the spinner is not written here: its text goes separately to valueLabel,
// and Form_Load later puts the stored condition into both.
void spin(UpDown* u, int lo, int hi, int start, int step = 1)
{
    u->setRange(lo, hi);
    u->setIncrement(step);
    u->setValue(start);
}

// Gives a label the look of a read-out but no position; placeValue or a plain move follows. A
// label dressed this way without a spinner beside it, such as lbl2B, shows a number the user does
// not set directly.
void valueLabel(Label* l, const QString& text)
{
    l->setCaption(text);
    l->setAlignment(2);
    l->setBackColor(kWhite);
    l->setBorderStyle(1);
}

// A value label, its spinner and an optional caption after them, in one row.
void placeValue(Label* l, UpDown* u, int left, int top, int width = 420)
{
    // The width is the label's alone. The spinner adds 240 to its right, so a row of default width
    // ends at left + 660.
    l->move(left, top, width, 255);
    // The spinner is 30 taller than the label, so it starts 15 higher and overhangs by the same 15
    // at the top and the bottom.
    u->move(left + width, top - 15, 240, 285);
}

// A percentage: "確率" before it, the value, its spinner and "％".
void placePercent(Label* pct, Label* value, UpDown* u, int left, int top)
{
    placeValue(value, u, left, top);
    pct->setCaption(QStringLiteral("％"));
    // 690 is the label's default 420, the spinner's 240 and a gap of 30. With left at 5700 the
    // value ends at 6120, the spinner at 6360 and the sign runs from 6390 to 6630, inside a frame
    // 6840 wide. A value label of another width would need another offset.
    pct->move(left + 690, top, 240, 255);
}

} // namespace

// Lays out the screen page by page and gives the controls their first texts and limits; the
// control objects must exist before it runs. Positions count from the corner of the page or frame
// a control sits in, which is why rows in different frames start again at 120 and 300. The spinner
// limits are repeated in restoreGroupA, restoreOddEvenToDetails and restoreGroupB, which check
// stored values against them, so a limit changed here has to be changed there too.
void frmKosu::designControls()
{
    setCaption(QStringLiteral("Hoshikazu  個数決定画面"));
    move(kKeep, kKeep, 19000, 10200);

    // ---- tab control and the controls around it
    SSTab1->setTabs(6);
    // The pages have to exist before they get captions, so setTabs comes first, and its count must
    // match this table. The page index 0 to 5 is also what SSTab1_Click stores in bytKosuTab and
    // what restoreGroupB accepts when it reopens the last page.
    const char* tabCaptions[6] = {"１(&A)", "２(&B)", "３(&C)", "４(&D)", "５(&E)", "６"};
    for (int i = 0; i < 6; ++i)
        SSTab1->setTabCaption(i, QString::fromUtf8(tabCaptions[i]));
    // The control ends at 120 + 8255 = 8375, which leaves room for Check7 at 8430 below it. When
    // no sum is used, sumCaption hides Check7 and stretches the tab control to a height of 8655,
    // over the place the box held.
    SSTab1->move(120, 120, 7050, 8255);
    Check7->setCaption(QStringLiteral("総数に拘らない(&K)"));
    Check7->setToolTipText(QStringLiteral("総数に拘らない場合はチェックを入れます"));
    Check7->move(180, 8430, 2400, 300);

    // Width the frames of a page are measured against. A full-width frame starts at 60 and is
    // pageW - 60 = 6840 wide, so it ends at 6900, inside the 7050 of the tab control.
    const int pageW = 6900;
    auto frame = [](Frame* f, const char* caption, int l, int t, int w, int h) {
        f->setCaption(QString::fromUtf8(caption));
        f->move(l, t, w, h);
    };

    // ---- page 0: carry-over, adjacency, excluded numbers, fixed numbers
    frame(Frame7, "伝承率", 60, 60, 3360, 1020);
    Combo1->setToolTipText(QStringLiteral("前回の抽選結果の出目を伝承するかどうか設定します"));
    Combo1->move(120, 300, 3120, 300);
    valueLabel(lblDensyo, QStringLiteral("50"));
    placePercent(Label36[0], lblDensyo, UpDown4, 2160, 690);
    // Percentages start at 1 because restorePercent takes a stored 0 as no value and falls back.
    spin(UpDown4, 1, 100, 50);
    // Right half of the top row: the frame before it ends at 60 + 3360 = 3420, and this one
    // follows after a gap of 60.
    frame(Frame11, "隣接率", 3480, 60, 3360, 1020);
    Combo2->setToolTipText(QStringLiteral("出目の一つ一つが隣接するかどうか設定します"));
    Combo2->move(120, 300, 3120, 300);
    valueLabel(lblPrb, QStringLiteral("50"));
    placePercent(Label36[1], lblPrb, UpDown1, 2160, 690);
    spin(UpDown1, 1, 100, 50);

    frame(Frame10, "除外する出目", 60, 1140, pageW - 60, 1380);
    Check4->setCaption(QStringLiteral("下記を含む出目を除く(&I)"));
    Check4->setToolTipText(QStringLiteral("除外する出目を決定する設定を有効にします"));
    Check4->move(120, 270, 3000, 300);
    Label89[0]->setCaption(QStringLiteral("(カンマ区切りで１９個まで)例(02,15,20,32) 01～43"));
    Label89[0]->move(120, 600, 6000, 255);
    Text1->move(120, 900, 5500, 330);
    // Room for the 19 numbers the hint above the box allows: 19 × 2 digits and 18 commas make 56
    // characters.
    Text1->setMaxLength(56);
    Text1->setBackColor(kLightGreen);
    // The list is read as plain digits and commas, so the input method is kept from composing
    // full-width characters in the box.
    Text1->setImeMode(TextBox::ImeDisable);
    valueLabel(lbl1Jgi, QStringLiteral("50"));
    placePercent(Label36[2], lbl1Jgi, UpDown5, 5700, 300);
    spin(UpDown5, 1, 100, 50);

    frame(Frame1, "数値の個別設定", 60, 2580, pageW - 60, 3180);
    Option1[0]->setCaption(noFixedCaption());
    Option1[1]->setCaption(QStringLiteral("予め数値を決定する(&G)"));
    Option1[0]->move(120, 270, 2700, 285);
    Option1[1]->move(2880, 270, 2700, 285);
    valueLabel(lbl1Kobetu, QStringLiteral("50"));
    placePercent(Label36[3], lbl1Kobetu, UpDown25, 5700, 270);
    spin(UpDown25, 1, 100, 50);
    frame(Frame2, "予め決定する個数と数値", 120, 660, pageW - 300, 2400);
    const char* cntCaptions[4] = {"1つ決定(&H)", "2つ決定", "3つ決定", "4つ決定"};
    // The ten labels and spinners form a triangle, where row k has k + 1 of them, and groupStart
    // holds the index of the first in each row. Row 2 starts at 3, so its second entry is lblI[4]
    // with Upd[4], standing at 1740 + 1080 = 2820 and 300 + 510 × 2 = 1320. The same index 0 to 9
    // addresses bytKobetu when the screen opens and closes.
    const int groupStart[4] = {0, 1, 3, 6};
    const int groupSize[4] = {1, 2, 3, 4};
    for (int k = 0; k < 4; ++k) {
        const int top = 300 + 510 * k;
        Option2[k]->setCaption(QString::fromUtf8(cntCaptions[k]));
        Option2[k]->move(120, top, 1500, 285);
        for (int j = 0; j < groupSize[k]; ++j) {
            const int e = groupStart[k] + j;
            // A text for the time before opening; restoreGroupA replaces it with the stored number
            // in two digits.
            valueLabel(lblI[e], QString::number(17 + e));
            placeValue(lblI[e], Upd[e], 1740 + 1080 * j, top, 420);
            spin(Upd[e], 1, 43, 1);
        }
    }

    // ---- page 1: interval details, interval sum
    frame(Frame15, "出目の間隔の詳細設定", 60, 60, pageW - 60, 2760);
    // Index k ties together the box, the two spinners and the two labels of one interval.
    // restoreOddEvenToDetails builds the same arrays beside the stored fields, so the order has to
    // stay the same in both.
    CheckBox* knkk[5] = {chk1Knkk, chk2Knkk, chk3Knkk, chk4Knkk, chk5Knkk};
    UpDown* udMin[5] = {ud1Mini, ud2Mini, ud3Mini, ud4Mini, ud5Mini};
    UpDown* udMax[5] = {ud1Max, ud2Max, ud3Max, ud4Max, ud5Max};
    Label* lMin[5] = {lbl1Mini, lbl2Mini, lbl3Mini, lbl4Mini, lbl5Mini};
    Label* lMax[5] = {lbl1Max, lbl2Max, lbl3Max, lbl4Max, lbl5Max};
    const char* knkkCaptions[5] = {"第1間隔(&G)", "第2間隔", "第3間隔", "第4間隔", "第5間隔"};
    Label89[2]->setCaption(QStringLiteral("最小"));
    Label89[2]->move(1700, 270, 600, 255);
    Label89[3]->setCaption(QStringLiteral("最大"));
    Label89[3]->move(2700, 270, 600, 255);
    for (int k = 0; k < 5; ++k) {
        const int top = 570 + 390 * k;
        knkk[k]->setCaption(QString::fromUtf8(knkkCaptions[k]));
        knkk[k]->move(120, top - 30, 1500, 300);
        valueLabel(lMin[k], QStringLiteral("1"));
        placeValue(lMin[k], udMin[k], 1700, top);
        // Six numbers between 1 and 43 have five gaps, which add up to at most 42. With four of
        // them at their least, 1, the fifth can reach 42 - 4 = 38, so 1 to 38 covers the possible
        // gaps.
        spin(udMin[k], 1, 38, 1);
        valueLabel(lMax[k], QStringLiteral("38"));
        placeValue(lMax[k], udMax[k], 2700, top);
        spin(udMax[k], 1, 38, 1);
    }
    valueLabel(lblKnkkSs, QStringLiteral("50"));
    placePercent(Label36[4], lblKnkkSs, UpDown8, 5700, 570);
    spin(UpDown8, 1, 100, 50);

    frame(Frame4, "出目の間隔合計", 60, 2880, pageW - 60, 4800);
    const QStringList knkkGk = knkkGkCaptions();
    for (int i = 0; i < 10; ++i) {
        Option4[i]->setCaption(knkkGk[i]);
        // The first item has no value beside it and may be wide. The others stop at 120 + 1900 =
        // 2020, short of the values that start at 2100.
        Option4[i]->move(120, 300 + 390 * i, i == 0 ? 3000 : 1900, 285);
    }
    Option4[9]->setToolTipText(QStringLiteral("複数の間隔合計を決定してその中から選びます"));
    // One value of the interval sum. The field opt is the index of the Option4 item the value
    // belongs to, and it sets the height of the row, so moving a value to another item means
    // changing opt and nothing else.
    struct Row { Label* l; UpDown* u; int lo, hi, start; const char* text; int left; int opt; };
    // Five gaps of at least 1 give a sum of 5 or more, and 43 - 1 = 42 is the largest, hence the
    // outer limits 5 and 42. Where an item has a lower and an upper value, the upper range starts
    // and ends higher, so that the two can differ. For item 5 the limits 5, 39, 7 and 41 are odd,
    // for item 6 they are even. The last two rows take a single digit; a sum of at most 42 has no
    // tens digit above 4.
    const Row rows[] = {
        {Label15, UpDown13, 5, 42, 38, "38", 2100, 1},
        {Label17, UpDown14, 5, 41, 5, "5", 2100, 2},
        {Label19, UpDown15, 6, 42, 42, "42", 3300, 2},
        {Label12, UpDown11, 5, 39, 5, "5", 2100, 5},
        {Label14, UpDown12, 7, 41, 41, "41", 3300, 5},
        {Label20, UpDown16, 6, 40, 6, "6", 2100, 6},
        {Label22, UpDown17, 8, 42, 42, "42", 3300, 6},
        {Label10, UpDown2, 0, 9, 0, "5", 2100, 7},
        {Label32, UpDown3, 0, 4, 0, "2", 2100, 8},
    };
    for (const Row& r : rows) {
        valueLabel(r.l, QString::fromUtf8(r.text));
        // Uses the same formula as the items, so a value stands level with its item: opt 5 gives
        // 300 + 390 × 5 = 2250 for both Label12 at 2100 and Label14 at 3300.
        placeValue(r.l, r.u, r.left, 300 + 390 * r.opt);
        spin(r.u, r.lo, r.hi, r.start);
    }
    // The items with two values, a lower and an upper. The first value with its spinner ends at
    // 2100 + 660 = 2760 and the second starts at 3300, so the sign at 2850 falls between them.
    const int tildeRow[3] = {2, 5, 6};
    for (int i = 0; i < 3; ++i) {
        Label13[i]->setCaption(QStringLiteral("～"));
        Label13[i]->move(2850, 300 + 390 * tildeRow[i], 300, 255);
    }
    // Belongs to item 9, the list of several sums, and is raised by 30 because the box is taller
    // than the item's caption. The hint goes one row further down, where no item stands.
    Text2->move(2100, 300 + 390 * 9 - 30, 4500, 330);
    // 19 two-digit sums with their 18 commas, as for Text1.
    Text2->setMaxLength(56);
    Text2->setBackColor(kLightGreen);
    Text2->setImeMode(TextBox::ImeDisable);
    Label89[1]->setCaption(QStringLiteral("(カンマ区切りで19個まで)例(08,15,20,32) 05～42"));
    Label89[1]->move(2100, 300 + 390 * 10, 4600, 255);
    valueLabel(lblKnkkG, QStringLiteral("50"));
    placePercent(Label36[5], lblKnkkG, UpDown7, 5700, 300);
    spin(UpDown7, 1, 100, 50);

    // ---- page 2: past draws, average up/down, choose from a set
    frame(Frame9, "過去の出目との関係", 60, 60, pageW - 60, 1000);
    Check3->setCaption(QStringLiteral("過去の出目と全く同じ場合はスルーする(&J)"));
    Check3->setToolTipText(QStringLiteral("第１回～現在までの過去の本数字と全く同じ場合はスルーします"));
    Check3->move(120, 300, 4400, 300);
    valueLabel(lbl1Kkdeme, QStringLiteral("50"));
    placePercent(Label36[6], lbl1Kkdeme, UpDown6, 5700, 330);
    spin(UpDown6, 1, 100, 50);
    frame(Frame6, "平均上下", 60, 1120, pageW - 60, 900);
    Combo3->setToolTipText(QStringLiteral("予想する出目が統計通りか否かを決定します"));
    Combo3->move(120, 330, 3000, 300);
    valueLabel(lbl1Ave, QStringLiteral("50"));
    placePercent(Label36[7], lbl1Ave, UpDown10, 5700, 360);
    spin(UpDown10, 1, 100, 50);
    frame(Frame14, "決められた数値の中から選ぶ", 60, 2080, pageW - 60, 5000);
    Check10->setCaption(QStringLiteral("チェックを有効にする(&F)"));
    Check10->setToolTipText(QStringLiteral("ここでチェックを入れた数字の中から本数字を決定します"));
    Check10->move(120, 300, 2700, 300);
    Check11->setCaption(QStringLiteral("すべてチェック(&H)"));
    Check11->setToolTipText(QStringLiteral("多数のチェックのオンオフ設定用"));
    Check11->move(2880, 300, 2100, 300);
    // Eight boxes to a row, with index i standing for the number i + 1. Index 42, the number 43,
    // lands in column 2 of row 5, at 1800 and 2520, and so ends above Command16 at 3000. bytKmr
    // uses the same index.
    for (int i = 0; i < 43; ++i) {
        // The first box alone carries an access key; the rest show their number padded to two
        // digits.
        Check9[i]->setCaption(i == 0 ? QStringLiteral("01(&G)")
                                     : QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        Check9[i]->move(120 + 840 * (i % 8), 720 + 360 * (i / 8), 820, 300);
    }
    Command16->setCaption(QStringLiteral("「メモ」からチェック(&I)"));
    Command16->move(120, 3000, 2700, 390);
    lblSevenCheck->setCaption(QString());
    lblSevenCheck->setForeColor(kRed);
    lblSevenCheck->move(120, 3480, 6000, 255);
    valueLabel(lblDecide, QStringLiteral("50"));
    placePercent(Label36[8], lblDecide, UpDown9, 5700, 330);
    spin(UpDown9, 1, 100, 50);

    // ---- page 3: odd/even ratio, smallest and largest gap
    frame(Frame3, "奇数偶数割合", 60, 60, pageW - 60, 5100);
    const QStringList kigu = kiguCaptions();
    // Thirty-one items in two columns, even indices on the left and odd ones on the right. Item 30
    // stands alone in the last row at 300 + 300 × 15 = 4800 and just fits the frame's 5100. The
    // index is the code kept in bytKiguMode, so the order of kiguCaptions must not change on its
    // own.
    for (int i = 0; i <= 30; ++i) {
        Option3[i]->setCaption(kigu[i]);
        Option3[i]->move(120 + 2700 * (i % 2), 300 + 300 * (i / 2), 2650, 285);
        const QString tip = kiguToolTip(i);
        if (!tip.isEmpty())
            Option3[i]->setToolTipText(tip);
    }
    valueLabel(lbl1Kg, QStringLiteral("50"));
    placePercent(Label36[9], lbl1Kg, UpDown22, 5700, 300);
    spin(UpDown22, 1, 100, 50);
    frame(Frame8, "出目の間隔の最小最大値", 60, 5220, pageW - 60, 1500);
    Check1->setCaption(QStringLiteral("最小値を設定する(&G)"));
    Check1->move(120, 330, 2500, 300);
    Check2->setCaption(QStringLiteral("最大値を設定する(&H)"));
    Check2->move(120, 870, 2500, 300);
    valueLabel(Label33, QStringLiteral("1"));
    placeValue(Label33, UpDown18, 2700, 360);
    // The smallest of five gaps cannot exceed their average, and 42 / 5 leaves 8 as the largest
    // whole number, so a higher limit could not be met by any draw.
    spin(UpDown18, 1, 8, 1);
    valueLabel(Label34, QStringLiteral("38"));
    placeValue(Label34, UpDown19, 2700, 900);
    spin(UpDown19, 10, 38, 38);
    Label89[4]->setCaption(QStringLiteral("確率"));
    Label89[4]->move(5100, 360, 560, 255);
    Label89[5]->setCaption(QStringLiteral("確率"));
    Label89[5]->move(5100, 900, 560, 255);
    valueLabel(lblSdss, QStringLiteral("50"));
    placePercent(Label36[10], lblSdss, UpDown23, 5700, 360);
    spin(UpDown23, 1, 100, 50);
    valueLabel(lbl1Sdss, QStringLiteral("50"));
    placePercent(Label36[11], lbl1Sdss, UpDown24, 5700, 900);
    spin(UpDown24, 1, 100, 50);

    // ---- page 4: candidate list, feasibility options, smallest and largest number
    Label92[0]->setCaption(QStringLiteral("ランダムチェックした出目のリスト"));
    Label92[0]->setWordWrap(true);
    Label92[0]->move(60, 60, 2100, 480);
    List8->move(60, 570, 2100, 2760);
    frame(Frame12, "すべての条件をチェックする", 2280, 60, 4560, 3270);
    Check5->setCaption(QStringLiteral("条件が可能か、おおよそ調べる(&H)"));
    Check5->setToolTipText(QStringLiteral(
        "「次へ」をクリックした時に条件があり得ない、または非常に出目が出にくい場合などを簡易チェックします"));
    Check5->move(120, 300, 4300, 300);
    Check6->setCaption(QStringLiteral("リストに追加する(&J)"));
    Check6->setToolTipText(QStringLiteral(
        "「条件が可能か、おおよそ調べる」にチェックを入れて「次へ」をクリックした際に不可と判断した場合に抽出したしたすべての出目の組み合わせを下記リストに表示します"));
    Check6->move(120, 690, 4300, 300);
    Check8->setCaption(QStringLiteral("稀な総数の場合メッセージを出す(&I)"));
    Check8->move(120, 1080, 4300, 300);
    Label89[6]->setCaption(QStringLiteral("チェックする組み合わせの数"));
    Label89[6]->move(120, 1530, 2700, 255);
    valueLabel(Label39, QStringLiteral("6000"));
    placeValue(Label39, UpDown20, 2880, 1530, 720);
    // The read-out is 720 wide because the count can have five digits. restoreGroupB checks the
    // stored count against the same 6000 and 10000 before it reaches this spinner.
    spin(UpDown20, 6000, 10000, 6000, 100);

    // Lays out the frame for the smallest number and the one for the largest alike, so both stay
    // in step when a position changes. The three items stand for no condition, a range and a list,
    // in the order of the modes 0, 1 and 2 that restoreGroupA selects them by. The controls and
    // spinner limits come from the caller, the positions and the percentage limits from here.
    auto numberFrame = [&](Frame* f, const char* caption, int top, ControlArray<OptionButton>& opts,
                           const char* off, TextBox* text, CommandButton* add, ListBox* list,
                           Label* cnt, CommandButton* reset, CommandButton* del, Label* lo,
                           Label* hi, UpDown* uLo, UpDown* uHi, int rangeLo, int rangeHi,
                           int startLo, int startHi, const char* loText, const char* hiText,
                           Label* pctValue, UpDown* pctSpin, Label* pct) {
        frame(f, caption, 60, top, pageW - 60, 2100);
        opts[0]->setCaption(QString::fromUtf8(off));
        opts[1]->setCaption(QStringLiteral("範囲指定する"));
        opts[2]->setCaption(QStringLiteral("複数個設定"));
        opts[0]->move(120, 300, 2700, 285);
        opts[1]->move(120, 660, 1600, 285);
        opts[2]->move(120, 1080, 1600, 285);
        valueLabel(lo, QString::fromUtf8(loText));
        placeValue(lo, uLo, 1800, 675);
        spin(uLo, rangeLo, rangeHi, startLo);
        valueLabel(hi, QString::fromUtf8(hiText));
        placeValue(hi, uHi, 2700, 675);
        spin(uHi, rangeLo, rangeHi, startHi);
        text->move(1800, 1065, 480, 330);
        // One number of at most two digits is typed at a time and then added to the list.
        text->setMaxLength(2);
        text->setBackColor(kLightGreen);
        text->setImeMode(TextBox::ImeDisable);
        add->setCaption(QStringLiteral("追加"));
        add->move(2340, 1050, 660, 360);
        reset->setCaption(QStringLiteral("リセット"));
        reset->move(1800, 1500, 840, 360);
        del->setCaption(QStringLiteral("削除"));
        del->move(2700, 1500, 660, 360);
        list->setSorted(true);
        list->move(3540, 300, 1200, 1680);
        // Both frames allow 38 different numbers, 1 to 38 or 6 to 43, so the same total serves
        // both. restoreGroupA rewrites the count and switches the add button off when the list is
        // full.
        cnt->setCaption(QStringLiteral("0/38"));
        cnt->move(4800, 1740, 660, 255);
        valueLabel(pctValue, QStringLiteral("50"));
        placePercent(pct, pctValue, pctSpin, 5700, 300);
        spin(pctSpin, 1, 100, 50);
    };
    // The smallest of six numbers needs five larger ones above it, so it cannot be more than 43 -
    // 5 = 38.
    numberFrame(Frame18, "最小出目の設定", 3420, optMiniDeme, "最小出目を設定しない(&F)", Text3,
                cmd1Mini, lstMiniFks, lblMiniCnt, Command18, Command20, lbl1MiniHni, lbl2MiniHni,
                UpDown26, UpDown27, 1, 38, 1, 1, "1", "38", lbl1MiniK, UpDown28, Label36[13]);
    // The mirror case: the largest of six numbers has five smaller ones below it, so it is at
    // least 6.
    numberFrame(Frame16, "最大出目の設定", 5580, optMaxDeme, "最大出目を設定しない(&G)", Text4,
                cmd1Max, lstMaxFks, lblMaxCnt, Command19, Command21, lbl1MaxHni, lbl2MaxHni,
                UpDown31, UpDown33, 6, 43, 6, 43, "6", "43", lbl1MaxK, UpDown29, Label36[12]);

    // ---- page 5: dispersion
    frame(Frame17, "出目の分散", 60, 60, pageW - 60, 4300);
    // The item index is the mode kept in bytBnsnMode: no split, two blocks or three.
    Option6[0]->setCaption(QStringLiteral("分割の設定は行わない(&F)"));
    Option6[1]->setCaption(QStringLiteral("２分割の設定(&G)"));
    Option6[2]->setCaption(QStringLiteral("３分割の設定(&H)"));
    Option6[0]->move(120, 300, 2700, 285);
    Option6[1]->move(120, 720, 2000, 285);
    Option6[2]->move(120, 2220, 2000, 285);
    valueLabel(lbl1Bnsn, QStringLiteral("50"));
    placePercent(Label36[14], lbl1Bnsn, UpDown32, 5700, 300);
    spin(UpDown32, 1, 100, 1);
    auto block = [&](Frame* f, const char* caption, int l, int t) {
        frame(f, caption, l, t, 2160, 1200);
    };
    block(Frame19, "Aブロック", 240, 1050);
    block(Frame20, "Bブロック", 2520, 1050);
    // Three blocks side by side within the page: each a little narrower than the
    // two of the two-block split, so that none lies over its neighbour.
    auto block3 = [&](Frame* f, const char* caption, int l) { frame(f, caption, l, 2580, 2115, 1200); };
    block3(Frame21, "Aブロック", 240);
    block3(Frame22, "Bブロック", 2460);
    // The third block ends at 4680 + 2115 = 6795, which leaves 45 before the right edge of the
    // enclosing frame.
    block3(Frame23, "Cブロック", 4680);
    // A block shows its numbers on the first line and its count on the second.
    auto blockTexts = [](Label* a, Label* b, Label* c, const char* ta, const char* tc) {
        a->setCaption(QString::fromUtf8(ta));
        c->setCaption(QString::fromUtf8(tc));
        a->move(120, 330, 420, 255);
        b->move(540, 330, 420, 255);
        c->move(960, 330, 420, 255);
    };
    Label25[0]->setCaption(QStringLiteral("01～"));
    Label25[0]->move(120, 330, 420, 255);
    // In the two-block split the user sets where block A ends and how many of the six numbers fall
    // into it.
    valueLabel(Label2, QStringLiteral("21"));
    placeValue(Label2, UpDown37, 560, 330);
    Label25[1]->setCaption(QStringLiteral("個数："));
    Label25[1]->move(120, 750, 540, 255);
    valueLabel(Label1, QStringLiteral("3"));
    placeValue(Label1, UpDown30, 680, 750, 360);
    // Block B gets labels without spinners, since block A settles both values: it starts at 21 + 1
    // = 22, and its count is 6 - 3 = 3.
    valueLabel(lbl2B, QStringLiteral("22"));
    lbl2B->move(120, 330, 420, 255);
    Label25[2]->setCaption(QStringLiteral("～43"));
    Label25[2]->move(560, 330, 420, 255);
    Label25[3]->setCaption(QStringLiteral("個数："));
    Label25[3]->move(120, 750, 540, 255);
    valueLabel(Label76, QStringLiteral("3"));
    Label76->move(680, 750, 360, 255);
    (void)blockTexts;
    Label26[0]->setCaption(QStringLiteral("01～"));
    Label26[0]->move(120, 330, 420, 255);
    valueLabel(Label6, QStringLiteral("14"));
    placeValue(Label6, UpDown39, 560, 330);
    Label26[1]->setCaption(QStringLiteral("個数："));
    Label26[1]->move(120, 750, 540, 255);
    valueLabel(Label7, QStringLiteral("2"));
    placeValue(Label7, UpDown34, 680, 750, 360);
    // The middle block's edges have no spinners either. They lie against its neighbours: 14 + 1 =
    // 15 after block A and 30 - 1 = 29 before block C.
    valueLabel(lbl3B1, QStringLiteral("15"));
    lbl3B1->move(120, 330, 420, 255);
    Label26[2]->setCaption(QStringLiteral("～"));
    Label26[2]->move(560, 330, 240, 255);
    valueLabel(lbl3B2, QStringLiteral("29"));
    lbl3B2->move(800, 330, 420, 255);
    Label26[3]->setCaption(QStringLiteral("個数："));
    Label26[3]->move(120, 750, 540, 255);
    valueLabel(Label3, QStringLiteral("2"));
    placeValue(Label3, UpDown35, 680, 750, 360);
    valueLabel(Label24, QStringLiteral("30"));
    placeValue(Label24, UpDown40, 120, 330);
    // Stands further right than the matching text of the two-block split, because here the start
    // value has a spinner that ends at 120 + 660 = 780.
    Label26[4]->setCaption(QStringLiteral("～43"));
    Label26[4]->move(800, 330, 420, 255);
    Label26[5]->setCaption(QStringLiteral("個数："));
    Label26[5]->move(120, 750, 540, 255);
    // Shown without a spinner: what blocks A and B leave of the six numbers, here 6 - 2 - 2 = 2.
    valueLabel(Label23, QStringLiteral("2"));
    Label23->move(680, 750, 360, 255);
    // At either limit both blocks can still hold six numbers: an end of 6 gives block A the
    // numbers 1 to 6, and an end of 37 leaves 38 to 43 for block B.
    spin(UpDown37, 6, 37, 21);
    spin(UpDown30, 0, 6, 3);
    // With these limits and those of block C's start the three blocks cannot meet. Block A has at
    // least 10 numbers, block C at least 7 (37 to 43), and the middle block at its narrowest still
    // runs from 17 to 29.
    spin(UpDown39, 10, 16, 14);
    spin(UpDown40, 30, 37, 30);
    spin(UpDown34, 0, 6, 2);
    spin(UpDown35, 0, 6, 2);

    // ---- command buttons under the table
    struct Btn { CommandButton* b; const char* caption; const char* tip; };
    const Btn buttons[] = {
        {Command1, "次へ(&M)", "「メインフォーム」に移動します(次に「予想」コマンドがあります)"},
        {Command3, "戻る(&N)", ""},
        {Command4, "終了(&Z)", "「Hoshikazu」を終了します"},
        {Command11, "確率(&R)", "「確率」フォームを起動します"},
        {Command12, "メモ(&Y)", "「メモ」フォームを起動していない場合は起動します"},
        {Command13, "出目表(&S)", "「出目表」フォームを起動します"},
        {Command15, "フォルダ(&U)", "データ出力先のフォルダ(DataFolder)をエクスプローラーで表示します"},
        {Command23, "検索(&V)", "「検索」フォームを起動します"},
        {Command24, "ストリーム(&X)", "「ストリーム」フォームを起動します"},
        {Command17, "？", ""},
    };
    // Nine buttons of 1140 with gaps of 60 bring left to 7350 + 9 × 1200 = 18150. The narrow help
    // button then ends at 18570, within the form's 19000. One more full-width button would not
    // fit.
    int left = 7350;
    for (const Btn& b : buttons) {
        b.b->setCaption(QString::fromUtf8(b.caption));
        // The back and help buttons have no fixed tip, because theirs depends on the state;
        // Form_Load sets both.
        if (*b.tip)
            b.b->setToolTipText(QString::fromUtf8(b.tip));
        const int w = b.b == Command17 ? 420 : 1140;
        b.b->move(left, 9240, w, 420);
        left += w + 60;
    }
    // Stays off until Form_Load has filled the lists and closed the wait dialog.
    Command24->setEnabled(false);

    // The status line above the table.
    Label50->setAutoSize(true);
    // These left edges are provisional. The labels size themselves to their captions, and
    // Form_Load moves Label31, Label30 and Label16 so that each follows the width of the one
    // before it.
    Label50->move(7350, 8760, 1400, 255);
    Label31->setAutoSize(true);
    Label31->move(8800, 8760, 1000, 255);
    // The trail's separator and text follow their captions, which the narrowings set.
    Label73->setAutoSize(true);
    Label73->move(9900, 8760, 10, 255);
    Label42->setAutoSize(true);
    Label42->move(9900, 8760, 10, 255);
    Label30->setAutoSize(true);
    Label30->move(10000, 8760, 1400, 255);
    Label16->setAutoSize(true);
    Label16->setForeColor(kBlue);
    Label16->move(11600, 8760, 2000, 255);

    lstSort->setSorted(true);
    lstSort->hide();

    designPanel();
}

} // namespace hk

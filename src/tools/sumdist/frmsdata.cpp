// The sum distribution window: its controls, their design state and the wiring of
// their handlers. The handlers themselves are in frmsdata_handlers.cpp.

#include "tools/sumdist/frmsdata.h"

#include "core/app.h"
#include "core/windows.h"
#include "tools/sumdist/sdatarules.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace hk {

namespace {

// Joins the base name and the index, so index 10 of Option3 is called "Option3_10" and no two
// members of an array share an object name. The parent has to exist already, which is why build()
// makes each frame before its options.
OptionButton* makeOption(QWidget* parent, const char* name, int index)
{
    auto* o = new OptionButton(parent);
    o->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(index));
    return o;
}

// The parent of each numbered label: most stand on the window, the settings'
// value labels in their frames.
QWidget* labelParent(frmSdata* f, int n)
{
    // Returns the frame pointers as they are at the time of the call, so Frame2 and Frame4 to
    // Frame7 must be built first. A label's position counts from its parent: moving a number to
    // another case here also changes what its coordinates in designRight mean.
    switch (n) {
    case 2: case 6: case 29: case 30: case 46: case 51: case 52: case 54: case 55:
    case 64: case 65: case 66:
        return f->Frame2;
    case 4: case 5:
        return f->Frame4;
    case 47: case 49:
        return f->Frame6;
    case 48: case 50:
        return f->Frame7;
    case 53:
        return f->Frame5;
    default:
        return f;
    }
}

// One top for each row of the strip, 240 apart, in the order header, next, latest, previous.
// designStrip lists the label numbers of a column in the same order.
constexpr int kStripTops[4] = {150, 390, 630, 870};
constexpr int kStripLefts[11] = {120, 720, 1560, 2040, 3600, 4080, 5520, 6000, 6480, 6960, 7800};
constexpr int kStripEnd = 8400;

// The strip: header caption and the label numbers of the next, latest and
// previous rows (0 for a fixed "次回" cell, whose label number is in `fixed`).
struct StripColumn {
    // Each number is an index into lbl, and designStrip writes to all four labels of a column
    // without a test, so every entry has to name a label that build() creates, 1 to 66.
    int header;
    const char* caption;
    int next, latest, previous;
};
// The 44 numbers are exactly 8 to 28, 31 to 45 and 56 to 63, the ranges to which wire() gives the
// click that clears the marks. A column using another number needs that click wired as well.
constexpr StripColumn kStrip[11] = {
    {8, "回数", 37, 15, 22},
    {9, "日付", 38, 16, 23},
    {10, "曜日", 39, 17, 24},
    {11, "過去の出目データ", 43, 18, 25},
    {12, "総数", 44, 19, 26},
    {13, "奇数偶数の割合", 45, 20, 27},
    {14, "干支", 40, 21, 28},
    {31, "六曜", 41, 32, 33},
    {34, "月齢", 42, 35, 36},
    {56, "平均上下", 58, 60, 62},
    {57, "新規", 59, 61, 63},
};

// These five next-row cells get the text 次回 from designStrip; the other six, 37 to 42, leave it
// blank.
bool isFixedNext(int n)
{
    return n == 43 || n == 44 || n == 45 || n == 58 || n == 59;
}

} // namespace

// The order matters: wire() and FlexCells both dereference controls that build() creates.
// designControls is not called here, so the handlers are already attached by the time the design
// values are set.
frmSdata::frmSdata(App& app, QWidget* parent) : Form(QStringLiteral("frmSdata"), parent), app_(app)
{
    build();
    wire();
    cells_ = std::make_unique<FlexCells>(*MSFlexGrid1);
}

// Defaulted here because cells_ can only be destroyed where FlexCells is a complete type, as
// make_unique in the constructor also requires.
frmSdata::~frmSdata() = default;

// Gives the controls their names and parents only; sizes, texts and start values follow in
// designControls. Each frame comes before the controls standing in it, since its pointer is their
// parent.
void frmSdata::build()
{
    MSFlexGrid1 = newControl<FlexGrid>(this, "MSFlexGrid1");

    Frame3 = newControl<Frame>(this, "Frame3");
    for (int i = 0; i < 3; ++i)
        Option1.add(i, makeOption(Frame3, "Option1", i));
    Command5 = newControl<CommandButton>(Frame3, "Command5");
    Command4 = newControl<CommandButton>(Frame3, "Command4");
    Command6 = newControl<CommandButton>(Frame3, "Command6");
    Command19 = newControl<CommandButton>(Frame3, "Command19");
    Command7 = newControl<CommandButton>(Frame3, "Command7");

    Frame4 = newControl<Frame>(this, "Frame4");
    for (int i = 0; i < 4; ++i)
        Option2.add(i, makeOption(Frame4, "Option2", i));
    Command8 = newControl<CommandButton>(Frame4, "Command8");
    Shape23 = newControl<Shape>(Frame4, "Shape23");
    Shape24 = newControl<Shape>(Frame4, "Shape24");
    Command9 = newControl<CommandButton>(Frame4, "Command9");

    Frame6 = newControl<Frame>(this, "Frame6");
    for (int i = 0; i < 2; ++i)
        Option5.add(i, makeOption(Frame6, "Option5", i));
    UpDown6 = newControl<UpDown>(Frame6, "UpDown6");
    Command13 = newControl<CommandButton>(Frame6, "Command13");

    Frame1 = newControl<Frame>(this, "Frame1");
    for (int i = 0; i < 4; ++i)
        Option4.add(i, makeOption(Frame1, "Option4", i));
    Command17 = newControl<CommandButton>(Frame1, "Command17");
    Command18 = newControl<CommandButton>(Frame1, "Command18");

    Frame2 = newControl<Frame>(this, "Frame2");
    for (int i = 0; i < 14; ++i)
        Option3.add(i, makeOption(Frame2, "Option3", i));
    UpDown1 = newControl<UpDown>(Frame2, "UpDown1");
    UpDown10 = newControl<UpDown>(Frame2, "UpDown10");
    UpDown2 = newControl<UpDown>(Frame2, "UpDown2");
    UpDown3 = newControl<UpDown>(Frame2, "UpDown3");
    UpDown4 = newControl<UpDown>(Frame2, "UpDown4");
    UpDown5 = newControl<UpDown>(Frame2, "UpDown5");
    UpDown8 = newControl<UpDown>(Frame2, "UpDown8");
    UpDown9 = newControl<UpDown>(Frame2, "UpDown9");
    Text2 = newControl<TextBox>(Frame2, "Text2");
    Text3 = newControl<TextBox>(Frame2, "Text3");
    Text4 = newControl<TextBox>(Frame2, "Text4");
    Command2 = newControl<CommandButton>(Frame2, "Command2");
    Command3 = newControl<CommandButton>(Frame2, "Command3");

    Frame7 = newControl<Frame>(this, "Frame7");
    for (int i = 0; i < 4; ++i)
        Option6.add(i, makeOption(Frame7, "Option6", i));
    UpDown7 = newControl<UpDown>(Frame7, "UpDown7");
    Command14 = newControl<CommandButton>(Frame7, "Command14");

    Frame5 = newControl<Frame>(this, "Frame5");
    Text1 = newControl<TextBox>(Frame5, "Text1");
    Command10 = newControl<CommandButton>(Frame5, "Command10");
    Command15 = newControl<CommandButton>(Frame5, "Command15");

    // Runs after all the frames because labelParent hands out their pointers. Slot 0 gets no
    // label, so that a label's number is its index; loops over the whole array have to test for
    // null, as designControls does.
    for (int n = 1; n <= 66; ++n) {
        const QByteArray name = "Label" + QByteArray::number(n);
        lbl[size_t(n)] = newControl<hk::Label>(labelParent(this, n), name.constData());
    }

    Command1 = newControl<CommandButton>(this, "Command1");
    Command11 = newControl<CommandButton>(this, "Command11");
    Command12 = newControl<CommandButton>(this, "Command12");
    Command16 = newControl<CommandButton>(this, "Command16");
    Check1 = newControl<CheckBox>(this, "Check1");
}

void frmSdata::wire()
{
    // Passes both the grid's current cell and the cell under the pointer, read at the moment of
    // release, since the two can differ. The double click below needs only the cell under the
    // pointer.
    MSFlexGrid1->MouseUp = [this](int button, int, double, double) {
        gridMouseUp(button, MSFlexGrid1->row(), MSFlexGrid1->col(), MSFlexGrid1->mouseRow(),
                    MSFlexGrid1->mouseCol());
    };
    MSFlexGrid1->DblClick = [this] { gridDblClick(MSFlexGrid1->mouseRow(), MSFlexGrid1->mouseCol()); };

    Command1->Click = [this] { Command1_Click(); };
    Command11->Click = [this] { Command11_Click(); };
    Command12->Click = [this] { Command12_Click(); };
    Command16->Click = [this] { Command16_Click(); };
    Command16->MouseMove = [this](int, int, double, double) { Command16_MouseMove(); };
    Check1->Click = [this] { Check1_Click(); };
    Check1->MouseMove = [this](int, int, double, double) { Check1_MouseMove(); };

    // A click on the window's data labels or the strip takes every mark away.
    for (int n : {1, 3, 7, 47, 49})
        lbl[size_t(n)]->Click = [this] { prcSdataColorClear(); };
    // The numbers left out of these loops are the labels in Frame2, Frame4, Frame5 and Frame7, so
    // a click on a value or hint there keeps the marks. Labels 47 and 49 in Frame6 do clear them.
    for (int n = 8; n <= 28; ++n)
        lbl[size_t(n)]->Click = [this] { prcSdataColorClear(); };
    for (int n = 31; n <= 45; ++n)
        lbl[size_t(n)]->Click = [this] { prcSdataColorClear(); };
    for (int n = 56; n <= 63; ++n)
        lbl[size_t(n)]->Click = [this] { prcSdataColorClear(); };

    // The index is captured by value, so each button keeps its own number after the loop has
    // ended.
    Option1.forEach([this](int i, OptionButton* o) { o->Click = [this, i] { Option1_Click(i); }; });
    Command19->Click = [this] { Command19_Click(); };
    // Command4 goes with cyan and Command5 with green, so the numbering does not follow Option1,
    // where index 0 is green and 1 is cyan. The captions in designRight depend on this pairing.
    Command4->Click = [this] { clearOneColour(sdata::kCyanMark); };
    Command5->Click = [this] { clearOneColour(sdata::kGreenMark); };
    Command6->Click = [this] { clearOneColour(sdata::kPinkMark); };
    Command7->Click = [this] { Command7_Click(); };

    Option2.forEach([this](int i, OptionButton* o) { o->Click = [this, i] { Option2_Click(i); }; });
    // A press starts the draw, and so does the click its release makes: while the
    // first still runs the second finds the screen busy.
    Command8->MouseDown = [this](int, int, double, double) {
        app_.st.bytMouseDown = 0;
        prcSosuChusen();
    };
    // A click made from the keyboard has no mouse press before it, so this handler must be able to
    // start the draw by itself.
    Command8->Click = [this] {
        app_.st.bytMouseDown = 0;
        prcSosuChusen();
    };
    Command9->Click = [this] { Command9_Click(); };

    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Option3.forEach([this](int i, OptionButton* o) { o->Click = [this, i] { Option3_Click(i); }; });
    // Each line ties a spinner to its value label, its state field and its rule. The label numbers
    // are repeated in the spins table of designRight, such as UpDown2 with label 6, so a changed
    // pairing has to be changed in both places.
    UpDown1->Change = [this] { upDownChanged(UpDown1, 2, &app_.st.bytSdataKaisuIjou, sdata::KaisuIjou); };
    UpDown10->Change = [this] { upDownChanged(UpDown10, 55, &app_.st.bytSdataKaisuIka, sdata::KaisuIka); };
    UpDown2->Change = [this] { upDownChanged(UpDown2, 6, &app_.st.bytSdataShimo1, sdata::Shimo1); };
    UpDown3->Change = [this] { upDownChanged(UpDown3, 29, &app_.st.bytSdataWa, sdata::Wa); };
    UpDown4->Change = [this] { upDownChanged(UpDown4, 30, &app_.st.bytSdataKetasu, sdata::Ketasu); };
    UpDown5->Change = [this] { upDownChanged(UpDown5, 46, &app_.st.bytSdataJyu, sdata::Jyu); };
    // Both ends of the sum range pass the same rule, since one option, the range rule, covers the
    // two spinners.
    UpDown8->Change = [this] { upDownChanged(UpDown8, 51, &app_.st.bytSdataHanniMin, sdata::Hanni); };
    UpDown9->Change = [this] { upDownChanged(UpDown9, 54, &app_.st.bytSdataHanniMax, sdata::Hanni); };
    Text2->Change = [this] { Text2_Change(); };
    Text3->Change = [this] { Text3_Change(); };
    Text4->Change = [this] { Text4_Change(); };
    // Clicking into a text box chooses its rule even when nothing is typed; the text itself is
    // handled by the Change handlers above.
    Text2->Click = [this] { selectRule(sdata::SosuIgai); };
    Text3->Click = [this] { selectRule(sdata::Shimo1Igai); };
    Text4->Click = [this] { selectRule(sdata::Fukumu); };

    Text1->Change = [this] { Text1_Change(); };
    Command10->Click = [this] { Command10_Click(); };
    Option6.forEach([this](int i, OptionButton* o) { o->Click = [this, i] { Option6_Click(i); }; });
    UpDown7->Change = [this] {
        // The signed 16-bit type is needed because X runs from -9 to 9; an unsigned byte would
        // turn -1 into 255. UpDown6 below holds 1 to 9 and can use the byte.
        app_.st.intSdataPmX = int16_t(UpDown7->value());
        lbl[50]->setCaption(QString::number(UpDown7->value()));
    };
    Command14->Click = [this] { Command14_Click(); };
    Command15->Click = [this] { Command15_Click(); };
    Option4.forEach([this](int i, OptionButton* o) { o->Click = [this, i] { Option4_Click(i); }; });
    Command17->Click = [this] { Command17_Click(); };
    Command18->Click = [this] { Command18_Click(); };

    Option5.forEach([this](int i, OptionButton* o) { o->Click = [this, i] { Option5_Click(i); }; });
    UpDown6->Change = [this] {
        app_.st.bytSdataAddX = uint8_t(UpDown6->value());
        lbl[49]->setCaption(QString::number(UpDown6->value()));
        // X is used only by the second option, 過去にある数値＋X, so changing X selects that option. The
        // marks are cleared after it.
        Option5[1]->setValue(true);
        prcSdataColorClear();
    };
    Command13->Click = [this] { Command13_Click(); };
    Command13->MouseMove = [this](int, int, double, double) { Command13_MouseMove(); };
}

// ---------------------------------------------------------------------------
// design state

void frmSdata::designControls()
{
    // The right column ends at 11760 + 4200 = 15960, and the width leaves another 120 as margin,
    // the same as on the left. Widening that column means raising kWidth too.
    constexpr int kWidth = 16080, kHeight = 11760;
    setCaption(QStringLiteral("Hoshikazu  総数の分布"));
    move(Form::kKeep, Form::kKeep, kWidth, kHeight);
    // Has to run before designStrip and designRight: it empties every label and makes its
    // background transparent, and would wipe the captions and colours they set. The test skips
    // slot 0, which holds no label.
    for (hk::Label* l : lbl)
        if (l) {
            l->setCaption(QString());
            l->setBackStyle(0);
        }
    designStrip();

    // Data range, data kind and data total above the grid; the build fills and
    // places them.
    for (int n : {7, 3, 1}) {
        lbl[size_t(n)]->move(120, 1230, 1500, 270);
        lbl[size_t(n)]->setAutoSize(true);
    }
    lbl[1]->setFontBold(true);

    MSFlexGrid1->setFontSize(9);
    // The fixed counts drop to 0 first, because a grid of one row and one column has no room for a
    // fixed one beside a normal one.
    MSFlexGrid1->setFixedRows(0);
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setCols(1);
    // Row 0 must exist, and the font be set, before rowHeight(0) is read for the grid's height
    // below.
    MSFlexGrid1->setRows(1);
    // Tall enough for the header and all 35 data rows without scrolling.
    MSFlexGrid1->move(120, 1530, 7380, MSFlexGrid1->rowHeight(0) * sdata::kSpareRow + 120);

    designRight();

    Command1->move(8640, 150, 1680, 390);
    Command1->setCaption(QStringLiteral("閉じる(&Z)"));
    Command1->setToolTipText(QStringLiteral("「総数の分布」を閉じます"));
    Command11->move(10440, 150, 1560, 390);
    Command11->setCaption(QStringLiteral("メモ(&X)"));
    Command11->setToolTipText(QStringLiteral("「メモ」を起動していない場合は別ウィンドウで起動します"));
    Command12->move(12120, 150, 2400, 390);
    Command12->setCaption(QStringLiteral("デフォルトに戻す(&W)"));
    Command12->setToolTipText(QStringLiteral("総数の分布を起動時の状態に戻します"));
    Command16->move(14640, 150, 480, 390);
    Command16->setCaption(QStringLiteral("？"));
    Check1->move(8640, 630, 1680, 330);
    Check1->setCaption(QStringLiteral("♪ON(&Y)"));
    Check1->setToolTipText(QStringLiteral("サウンドがONの状態"));
    // The caption and the tip already say that sound is on, so the box has to start ticked to
    // agree with them.
    Check1->setValue(1);
}

void frmSdata::designStrip()
{
    // Each width is the distance to the next entry of kStripLefts: 120 + 600 = 720, 720 + 840 =
    // 1560, and so on until 7800 + 600 = 8400. Changing one width means shifting every left after
    // it, and the buttons from 8640 on limit the total.
    const int widths[11] = {600, 840, 480, 1560, 480, 1440, 480, 480, 480, 840, 600};
    for (int i = 0; i < 11; ++i) {
        const StripColumn& col = kStrip[i];
        const int rowsOf[4] = {col.header, col.next, col.latest, col.previous};
        for (int k = 0; k < 4; ++k) {
            hk::Label* l = lbl[size_t(rowsOf[k])];
            // The 15 taken off leaves a narrow gap between neighbours: the first cell ends at 705
            // and the second starts at 720.
            l->move(kStripLefts[i], kStripTops[k], widths[i] - 15, 240);
            l->setAlignment(2);
            l->setFontSize(8);
            l->setBackStyle(1);
            if (k == 0) {
                l->setBackColor(0xE0E0E0);
                // The captions in kStrip are plain char literals, so they are decoded as UTF-8
                // here; the source has to be compiled with that encoding for the Japanese text to
                // come out right.
                l->setCaption(QString::fromUtf8(col.caption));
            } else {
                l->setBackColor(kWhite);
                l->setBorderStyle(1);
            }
        }
        if (isFixedNext(col.next))
            lbl[size_t(col.next)]->setCaption(QStringLiteral("次回"));
    }
    (void)kStripEnd;
}

void frmSdata::designRight()
{
    // Left edges and widths of the two columns of frames. The grid ends at 7500 and the first
    // column at 7620 + 4020 = 11640, so a gap of 120 stays before each column.
    constexpr int kA = 7620, kB = 11760, kWa = 4020, kWb = 4200;
    // The usable width inside a frame with 120 free on both sides: 3780 in the first column and
    // 3960 in the second.
    constexpr int kInA = kWa - 240, kInB = kWb - 240;

    // ---- セルの色
    Frame3->move(kA, 1230, kWa, 2160);
    Frame3->setCaption(QStringLiteral("セルの色"));
    const char* hand[3] = {"緑色(&G)", "水色(&H)", "桃色(&I)"};
    const char* handTips[3] = {"グリッドの特定の部分を緑色選択にします", "グリッドの特定の部分を水色選択にします",
                               "グリッドの特定の部分を桃色選択にします"};
    const Color handBack[3] = {sdata::kGreenMark, sdata::kCyanMark, sdata::kPinkMark};
    // The index joins caption, tip and colour, so the three arrays must keep the same order:
    // green, cyan, pink.
    for (int i = 0; i < 3; ++i) {
        Option1[i]->move(120, 270 + 360 * i, 1380, 300);
        Option1[i]->setCaption(QString::fromUtf8(hand[i]));
        Option1[i]->setToolTipText(QString::fromUtf8(handTips[i]));
        Option1[i]->setBackColor(handBack[i]);
        // Qt paints a child widget's own background colour only when this is on; without it the
        // button might not show the mark colour it stands for.
        Option1[i]->setAutoFillBackground(true);
    }
    // Starting at 1620 and 3780 - 1500 = 2280 wide, it ends at 3900, level with the full-width
    // buttons below. The widths of Command4 and Command6 are derived in the same way.
    Command5->move(1620, 240, kInA - 1500, 330);
    Command5->setCaption(QStringLiteral("緑色の解除(&J)"));
    Command5->setToolTipText(QStringLiteral("緑色に選択されたセルを解除します"));
    Command4->move(1620, 600, kInA - 1500, 330);
    Command4->setCaption(QStringLiteral("水色の解除(&K)"));
    Command4->setToolTipText(QStringLiteral("水色に選択されたセルを解除します"));
    Command6->move(1620, 960, kInA - 1500, 330);
    Command6->setCaption(QStringLiteral("桃色の解除(&L)"));
    Command6->setToolTipText(QStringLiteral("桃色に選択されたセルを解除します"));
    Command19->move(120, 1380, kInA, 330);
    Command19->setCaption(QStringLiteral("すべてを緑色選択する(&U)"));
    Command7->move(120, 1740, kInA, 330);
    Command7->setCaption(QStringLiteral("すべての色を解除(&T)"));
    Command7->setToolTipText(QStringLiteral("グリッドの色選択をすべて解除します"));

    // ---- 総数の決定
    Frame4->move(kA, 3480, kWa, 3180);
    Frame4->setCaption(QStringLiteral("総数の決定"));
    const char* draw[4] = {"赤色選択の確率で選ぶ(&P)", "緑色選択の確率で選ぶ", "水色選択の確率で選ぶ",
                           "桃色選択の確率で選ぶ"};
    const char* drawTips[4] = {"赤色選択した確率で行います", "緑色選択した隣の回数による確率で行います",
                               "水色選択した隣の回数による確率で行います",
                               "桃色選択した隣の回数による確率で行います"};
    // Index 0 is red here and the hand colours follow as 1 to 3, one higher than in Option1, where
    // green is 0. Option4 and Option6 use this order as well.
    for (int i = 0; i < 4; ++i) {
        Option2[i]->move(120, 270 + 300 * i, kInA, 300);
        Option2[i]->setCaption(QString::fromUtf8(draw[i]));
        Option2[i]->setToolTipText(QString::fromUtf8(drawTips[i]));
    }
    Command8->move(120, 1500, kInA, 390);
    Command8->setCaption(QStringLiteral("総数を抽選(&Q)"));
    Command8->setToolTipText(QStringLiteral("色選択もしくは隣の数値の確率で総数を抽選します"));
    lbl[5]->move(120, 2010, 700, 330);
    lbl[5]->setCaption(QStringLiteral("総数："));
    lbl[5]->setFontSize(11);
    lbl[4]->move(840, 1980, 1800, 360);
    lbl[4]->setFontSize(14);
    lbl[4]->setFontBold(true);
    lbl[4]->setForeColor(kRed);
    Shape23->move(120, 2400, kInA, 150);
    Shape23->setBorderColor(0x808080);
    // Shares its left, top and height with the outline Shape23 but has no width yet, so widening
    // it up to kInA fills the outline from the left. It stays hidden until then.
    Shape24->move(120, 2400, 0, 150);
    Shape24->setFillStyle(0);
    Shape24->setBorderStyle(0);
    Shape24->setVisible(false);
    Command9->move(120, 2640, kInA, 390);
    Command9->setCaption(QStringLiteral("総数を決定して次へ(&R)"));
    Command9->setToolTipText(QStringLiteral("表示された総数で決定して「個数決定画面」に移動します"));
    // Label 4 shows no sum at the start, so there is nothing yet to take to the next screen.
    Command9->setEnabled(false);

    // ---- 過去にない総数
    Frame6->move(kA, 6780, kWa, 1800);
    Frame6->setCaption(QStringLiteral("過去にない総数"));
    Option5[0]->move(120, 270, kInA, 300);
    Option5[0]->setCaption(QStringLiteral("通常追加(&D)"));
    Option5[0]->setToolTipText(QStringLiteral("過去にない総数を追加します"));
    Option5[1]->move(120, 570, kInA, 300);
    Option5[1]->setCaption(QStringLiteral("過去にある数値＋X(&E)"));
    Option5[1]->setToolTipText(QStringLiteral(
        "グリッドに表示されている総数に指定した数プラスしてから過去にない総数を１回分追加します"));
    lbl[47]->move(360, 930, 1100, 270);
    lbl[47]->setCaption(QStringLiteral("X = 1～9"));
    lbl[49]->move(1500, 930, 360, 270);
    lbl[49]->setAlignment(1);
    lbl[49]->setCaption(QStringLiteral("1"));
    UpDown6->move(1920, 900, 255, 330);
    // The limits agree with the text of label 47, and the start value with the 1 written into
    // label 49. The range is set first so that the value falls inside it.
    UpDown6->setRange(1, 9);
    UpDown6->setValue(1);
    Command13->move(120, 1290, kInA, 390);
    Command13->setCaption(QStringLiteral("過去にない総数を追加(&F)"));
    Command13->setToolTipText(QStringLiteral(
        "過去にない総数を追加します(「データ数決定画面」で過去にない総数を追加する設定になっている場合のみこのコマンドが有効です)"));

    // ---- 平均計算、数計算
    Frame1->move(kA, 8700, kWa, 1440);
    Frame1->setCaption(QStringLiteral("平均計算、数計算"));
    const char* ave[4] = {"赤", "緑", "水", "桃"};
    for (int i = 0; i < 4; ++i) {
        Option4[i]->move(120 + 720 * i, 270, 660, 300);
        Option4[i]->setCaption(QString::fromUtf8(ave[i]));
    }
    Command17->move(120, 600, kInA, 330);
    Command17->setCaption(QStringLiteral("色選択の平均を計算(&S)"));
    Command18->move(120, 960, kInA, 330);
    Command18->setCaption(QStringLiteral("色選択されたセルの数"));

    // ---- 総数の条件を赤色にする
    Frame2->move(kB, 1230, kWb, 6480);
    Frame2->setCaption(QStringLiteral("総数の条件を赤色にする"));
    const char* rules[14] = {"回数以上(&A)", "回数以下", "総数下1桁", "総数の和", "総数の桁数",
                             "総数10の位", "総数の和が偶数", "総数の和が奇数", "総数下一桁が偶数",
                             "総数下一桁が奇数", "総数範囲指定", "特定の総数以外", "総数の下1桁以外",
                             "下記の数字を含む"};
    // Tops by Option3 index. The steps are 330 up to the range rule at 3540; the rules with a text
    // box, from 3900 on, stand 660 apart because a hint line lies 330 below each box.
    const int ruleTops[14] = {240, 570, 900, 1230, 1560, 1890, 2220, 2550, 2880, 3210, 3540, 3900, 4560, 5220};
    for (int i = 0; i < 14; ++i) {
        Option3[i]->move(120, ruleTops[i], 1860, 300);
        Option3[i]->setCaption(QString::fromUtf8(rules[i]));
    }
    struct Spin {
        UpDown* u;
        int label, rule, lo, hi;
    };
    // The columns are spinner, label, rule index into ruleTops, lowest and highest value. UpDown1
    // starts with 1 to 1 and cannot move until its range is widened. UpDown4 offers 2 or 3 because
    // the sums from 21 to 243 have two or three digits.
    const Spin spins[6] = {{UpDown1, 2, 0, 1, 1}, {UpDown10, 55, 1, 1, 255}, {UpDown2, 6, 2, 0, 9},
                           {UpDown3, 29, 3, 3, 19}, {UpDown4, 30, 4, 2, 3}, {UpDown5, 46, 5, 0, 9}};
    for (const Spin& s : spins) {
        lbl[size_t(s.label)]->move(2040, ruleTops[s.rule], 480, 300);
        lbl[size_t(s.label)]->setAlignment(1);
        lbl[size_t(s.label)]->setBackStyle(1);
        lbl[size_t(s.label)]->setBackColor(kWhite);
        lbl[size_t(s.label)]->setBorderStyle(1);
        lbl[size_t(s.label)]->setCaption(QString::number(s.lo));
        // The spinner is 330 high beside a label of 300, so it starts 15 higher to sit centred on
        // it.
        s.u->move(2550, ruleTops[s.rule] - 15, 255, 330);
        s.u->setRange(s.lo, s.hi);
        s.u->setValue(s.lo);
    }
    const int hanniTop = ruleTops[10];
    for (int n : {51, 54}) {
        lbl[size_t(n)]->setAlignment(1);
        lbl[size_t(n)]->setBackStyle(1);
        lbl[size_t(n)]->setBackColor(kWhite);
        lbl[size_t(n)]->setBorderStyle(1);
        lbl[size_t(n)]->setCaption(QStringLiteral("21"));
    }
    lbl[51]->move(2040, hanniTop, 480, 300);
    UpDown8->move(2550, hanniTop - 15, 255, 330);
    lbl[52]->move(2850, hanniTop, 240, 300);
    lbl[52]->setCaption(QStringLiteral("～"));
    lbl[54]->move(3120, hanniTop, 480, 300);
    UpDown9->move(3630, hanniTop - 15, 255, 330);
    for (UpDown* u : {UpDown8, UpDown9}) {
        // 21 is 1+2+3+4+5+6 and 243 is 38+39+40+41+42+43, the smallest and largest sum of six
        // different numbers from 1 to 43. Both ends start at 21, so the range holds that one sum
        // at first.
        u->setRange(21, 243);
        u->setValue(21);
    }
    Text2->move(2040, ruleTops[11] - 15, kInB - 1920, 330);
    // Seven sums of three digits and the six commas between them make 21 + 6 = 27 characters, in
    // line with the hint below the box.
    Text2->setMaxLength(27);
    // With the input method off, digits and commas are typed directly as half-width characters.
    Text2->setImeMode(TextBox::ImeDisable);
    lbl[64]->move(2040, ruleTops[11] + 330, kInB - 1920, 270);
    lbl[64]->setCaption(QStringLiteral("カンマ区切り(7つ以内)"));
    Text3->move(2040, ruleTops[12] - 15, kInB - 1920, 330);
    Text3->setImeMode(TextBox::ImeDisable);
    lbl[66]->move(2040, ruleTops[12] + 330, kInB - 1920, 270);
    lbl[66]->setCaption(QStringLiteral("カンマ区切り(7つ以内)"));
    Text4->move(2040, ruleTops[13] - 15, 600, 330);
    Text4->setImeMode(TextBox::ImeDisable);
    lbl[65]->move(2040, ruleTops[13] + 330, kInB - 1920, 270);
    lbl[65]->setCaption(QStringLiteral("0～243 例(01)例(180)"));
    for (int n : {64, 65, 66})
        lbl[size_t(n)]->setFontSize(8);
    Command2->move(120, 5940, 1920, 390);
    Command2->setCaption(QStringLiteral("赤色にする(&B)"));
    Command2->setToolTipText(QStringLiteral("上のチェックを入れた条件のセルを赤色選択にします"));
    Command3->move(2160, 5940, kInB - 2040, 390);
    Command3->setCaption(QStringLiteral("赤色の解除(&C)"));
    Command3->setToolTipText(QStringLiteral("グリッドの赤色選択したセルの色を解除します"));

    // ---- 数値の変更
    Frame7->move(kB, 7830, kWb, 1830);
    Frame7->setCaption(QStringLiteral("数値の変更"));
    const char* pm[4] = {"赤色の回数に±Xする(&N)", "緑色の回数に±Xする", "水色の回数に±Xする",
                         "桃色の回数に±Xする"};
    const char* pmTips[4] = {"赤色選択したセルに数値をプラスまたはマイナスします",
                             "緑色選択したセルの隣の回数に数値をプラスまたはマイナスします",
                             "水色選択したセルの隣の回数に数値をプラスまたはマイナスします",
                             "桃色選択したセルの隣の回数に数値をプラスまたはマイナスします"};
    for (int i = 0; i < 4; ++i) {
        // Four rows of 270 from 240 on end at 1320, where the button starts and just above the
        // labels and spinner for X.
        Option6[i]->move(120, 240 + 270 * i, kInB, 270);
        Option6[i]->setCaption(QString::fromUtf8(pm[i]));
        Option6[i]->setToolTipText(QString::fromUtf8(pmTips[i]));
    }
    lbl[48]->move(120, 1380, 1000, 270);
    lbl[48]->setCaption(QStringLiteral("X = -9～9"));
    lbl[50]->move(1140, 1380, 420, 270);
    lbl[50]->setAlignment(1);
    lbl[50]->setCaption(QStringLiteral("1"));
    lbl[50]->setToolTipText(QStringLiteral("プラスまたはマイナスする値を決めます"));
    UpDown7->move(1590, 1350, 255, 330);
    // The range includes 0 and negative values, so one button serves for both adding and
    // subtracting. The start value equals the 1 already written into label 50.
    UpDown7->setRange(-9, 9);
    UpDown7->setValue(1);
    Command14->move(1980, 1320, kInB - 1860, 390);
    Command14->setCaption(QStringLiteral("プラス(マイナス)する(&O)"));
    Command14->setToolTipText(QStringLiteral("選択した色の数値にプラスまたはマイナスします"));

    // ---- bulk change of the hand colour's counts, and +1 for all
    Frame5->move(kB, 9750, kWb, 1140);
    Frame5->setCaption(QString());
    lbl[53]->move(120, 240, 2520, 270);
    // The text, its colour and the tip of Command10 all name green, the first hand colour. They
    // belong together: whatever switches this frame to another colour has to change each of them.
    lbl[53]->setCaption(QStringLiteral("緑色のセルの回数を一括変更"));
    lbl[53]->setForeColor(0x00C000);
    Text1->move(2640, 195, 540, 330);
    Text1->setImeMode(TextBox::ImeDisable);
    Command10->move(3240, 180, kInB - 3120, 360);
    Command10->setCaption(QStringLiteral("決定(&M)"));
    Command10->setToolTipText(QStringLiteral("緑色選択したセルの数値を変更します"));
    Command15->move(120, 630, kInB, 390);
    Command15->setCaption(QStringLiteral("すべての総数の回数に1足す(&V)"));
    Command15->setToolTipText(QStringLiteral("すべての総数の回数に1をプラスします"));
}

void wireSumDist(App& app)
{
    // Only registers how to make the window; the form is built when the factory is called, and the
    // bare pointer goes to the caller. The lambda keeps a reference to app, which therefore has to
    // outlive the registration.
    app.windows.add(QStringLiteral("frmSdata"), [&app]() -> Form* { return new frmSdata(app); });
}

} // namespace hk

// The main window's controls and their design state (captions, tool tips,
// positions in twips, colours). The window is at most 7065 twips wide; the
// overlay panels (mini memo, analysis panel, timing panel and its button bar) are
// parked at Left 7080, just outside it, and slide over the condition panel at the
// marker Shape8 (240, 1320) when shown.

#include "mainwindow/frmmain.h"

#include <QFont>

namespace hk {

namespace {

// Colour values hold blue, green and red from the high byte to the low one, which is why 0xC0FFFF
// is light yellow and not light cyan. By the same order kMemoBack is light green, kHintBack a
// light orange, and the 0x800000 used for the row values a dark blue.
constexpr Color kOn = 0xC0FFFF;    // light yellow: active
constexpr Color kOff = 0xFFFFFF;   // white: inactive
constexpr Color kMemoBack = 0xC0FFC0;
constexpr Color kHintBack = 0xC0E0FF;

// Condition panel geometry: two columns of nine rows, then one full-width row.
constexpr int kPanelTop = 1320;
// Rows 0 to 8 fill 1320 to 6180 and the full-width row 9 fills 6180 to 6720, which leaves 60 twips
// before the settings that start at 6780. Raising the row height by even 10 twips moves that end
// by 100, so the positions written out as plain numbers further down would have to move too.
constexpr int kRowH = 540;
// The right column starts where its boxes stand when their titles are longest
// (3240 twips), so a ticked box never sits on the left column.
constexpr int kLeftX = 240, kLeftW = 3000;
// The columns touch without a gap: 240 + 3000 = 3240, and 3240 + 3495 = 6735, the right edge of
// the content.
constexpr int kRightX = 3240, kRightW = 3495;
// Equals kLeftW + kRightW (3000 + 3495), so the full-width row ends at the same 6735 as the right
// column. Change the three widths together.
constexpr int kFullW = 6495;
// Must stay larger than the window's width of 7065. A smaller value would let the edge of a parked
// panel show along the right side of the window.
constexpr int kParkLeft = 7080;

} // namespace

// Builds the controls and connects them, but gives them no place, caption or colour;
// designControls does that separately. The order matters: the handlers attach to control pointers
// that are null until createControls has run, and the window is entered in App::fMain once both
// steps are done, so code that reaches it there finds complete members.
frmMain::frmMain(App& app, QWidget* parent)
    : Form(QStringLiteral("frmMain"), parent), app_(app)
{
    setRootWindow(true);
    // Qt hands a window's font down to child widgets that set none of their own, so this is the
    // base face of the window. The ball numbers (16 points) and the analysis text (8 points) set
    // their own size later.
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPointSizeF(9);
    setFont(f);
    createControls();
    wireHandlers();
    app_.fMain = this;
    // Installed only when nothing is there yet, so an unload function supplied before the window
    // was built keeps its place.
    if (!app_.unloadMain)
        app_.unloadMain = [this] { unload(UnloadMode::Code); };
}

// The pointer is cleared only while it still names this window. If another main window has
// registered itself in the meantime, its entry survives the end of this one.
frmMain::~frmMain()
{
    if (app_.fMain == this)
        app_.fMain = nullptr;
}

// Creates each control with its parent and its design name. Creation order is also stacking order,
// because a later sibling is drawn over an earlier one; moving a line here can therefore hide a
// control even though its position is unchanged. The pointers are raw members, and the parent
// passed in fixes whose coordinates the control's position is measured in.
void frmMain::createControls()
{
    QWidget* w = this;

    // Result display: the frame line and balls first so the number labels lie on top.
    Shape7 = newControl<Shape>(w, "Shape7");
    // The six balls share one object name and are told apart by their index, 0 to 5, so a search
    // by name alone cannot pick out a single ball.
    for (int i = 0; i < 6; ++i)
        Shape10.add(i, newControl<Shape>(w, "Shape10"));
    Label1 = newControl<Label>(w, "Label1");
    Label2 = newControl<Label>(w, "Label2");
    Label3 = newControl<Label>(w, "Label3");
    Label4 = newControl<Label>(w, "Label4");
    Label5 = newControl<Label>(w, "Label5");
    Label6 = newControl<Label>(w, "Label6");
    Label11 = newControl<Label>(w, "Label11");
    lblCnt = newControl<Label>(w, "lblCnt");

    // Condition panel: indicator shape (row background), title, value, box.
    auto row = [&](Shape*& sh, const char* shn, Label*& title, const char* tn,
                   Label*& value, const char* vn) {
        // The pointers come in by reference, so the call fills the window's members themselves.
        // The shape is made first because it is the row's background; made later, it would cover
        // its own title and value.
        sh = newControl<Shape>(w, shn);
        title = newControl<Label>(w, tn);
        value = newControl<Label>(w, vn);
    };
    row(Shape8, "Shape8", Label9, "Label9", lblDatasu, "lblDatasu");
    row(Shape9, "Shape9", Label7, "Label7", lblSosu, "lblSosu");
    row(Shape17, "Shape17", Label10, "Label10", lblYoubi, "lblYoubi");
    row(Shape16, "Shape16", Label14, "Label14", lblKigu, "lblKigu");
    row(Shape18, "Shape18", Label15, "Label15", lblKobetu, "lblKobetu");
    row(Shape20, "Shape20", Label16, "Label16", lblSaisyo, "lblSaisyo");
    row(Shape28, "Shape28", Label18, "Label18", lblSaidai, "lblSaidai");
    row(Shape22, "Shape22", Label23, "Label23", lblAveUd, "lblAveUd");
    row(Shape21, "Shape21", Label17, "Label17", lblDensyou, "lblDensyou");
    row(Shape19, "Shape19", Label12, "Label12", lblKankakugoukei, "lblKankakugoukei");
    row(Shape23, "Shape23", Label8, "Label8", lblJgi, "lblJgi");
    row(Shape15, "Shape15", Label13, "Label13", lblSeven, "lblSeven");
    row(Shape25, "Shape25", Label20, "Label20", lblRinsetu, "lblRinsetu");
    row(Shape24, "Shape24", Label19, "Label19", lblSame, "lblSame");
    row(Shape26, "Shape26", Label21, "Label21", lblFav, "lblFav");
    row(Shape11, "Shape11", Label27, "Label27", Label29, "Label29");
    row(Shape12, "Shape12", Label28, "Label28", Label30, "Label30");
    row(Shape34, "Shape34", Label35, "Label35", Label36, "Label36");
    row(Shape29, "Shape29", Label25, "Label25", Label26, "Label26");
    // The boxes follow after all the rows because each one stands on the title line of its row,
    // inside the area of the title label. Created before the labels, they would lie beneath them.
    Check1 = newControl<CheckBox>(w, "Check1");
    chkKigu = newControl<CheckBox>(w, "chkKigu");
    chkSkobetu = newControl<CheckBox>(w, "chkSkobetu");
    chkKankakuSyo = newControl<CheckBox>(w, "chkKankakuSyo");
    chkKankakuDai = newControl<CheckBox>(w, "chkKankakuDai");
    chkAve = newControl<CheckBox>(w, "chkAve");
    chkDensyo = newControl<CheckBox>(w, "chkDensyo");
    chkKankaku = newControl<CheckBox>(w, "chkKankaku");
    chkJogai = newControl<CheckBox>(w, "chkJogai");
    chkKmr = newControl<CheckBox>(w, "chkKmr");
    chkRinsetu = newControl<CheckBox>(w, "chkRinsetu");
    chkKakodeme = newControl<CheckBox>(w, "chkKakodeme");
    chkRandKotoba = newControl<CheckBox>(w, "chkRandKotoba");
    chkSaisyoDeme = newControl<CheckBox>(w, "chkSaisyoDeme");
    chkSaidaiDeme = newControl<CheckBox>(w, "chkSaidaiDeme");
    chkDemeBnsn = newControl<CheckBox>(w, "chkDemeBnsn");
    chkKnkkSyosai = newControl<CheckBox>(w, "chkKnkkSyosai");
    // Background shape before check box, as in the rows above, so that Check4 stays visible and
    // can be clicked.
    Shape35 = newControl<Shape>(w, "Shape35");
    Check4 = newControl<CheckBox>(w, "Check4");

    // Run settings under the condition panel.
    Shape27 = newControl<Shape>(w, "Shape27");
    Label22 = newControl<Label>(w, "Label22");
    for (int i = 0; i < 3; ++i)
        optRansu.add(i, newControl<OptionButton>(w, "optRansu"));
    lblRansu = newControl<Label>(w, "lblRansu");
    Shape30 = newControl<Shape>(w, "Shape30");
    Check2 = newControl<CheckBox>(w, "Check2");
    UpDown1 = newControl<UpDown>(w, "UpDown1");
    lblYks = newControl<Label>(w, "lblYks");
    Label24 = newControl<Label>(w, "Label24");
    Command8 = newControl<CommandButton>(w, "Command8");
    Shape31 = newControl<Shape>(w, "Shape31");
    Check3 = newControl<CheckBox>(w, "Check3");
    Label31 = newControl<Label>(w, "Label31");
    Shape13 = newControl<Shape>(w, "Shape13");
    Label33 = newControl<Label>(w, "Label33");
    lblRandom = newControl<Label>(w, "lblRandom");
    UpDown2 = newControl<UpDown>(w, "UpDown2");
    Shape32 = newControl<Shape>(w, "Shape32");
    Label34 = newControl<Label>(w, "Label34");
    Combo1 = newControl<ComboBox>(w, "Combo1");
    Shape33 = newControl<Shape>(w, "Shape33");
    chkRenda = newControl<CheckBox>(w, "chkRenda");
    lblRenda = newControl<Label>(w, "lblRenda");
    UpDown3 = newControl<UpDown>(w, "UpDown3");
    Shape36 = newControl<Shape>(w, "Shape36");
    Check5 = newControl<CheckBox>(w, "Check5");

    // Commands.
    Command1 = newControl<CommandButton>(w, "Command1");
    Command2 = newControl<CommandButton>(w, "Command2");
    Command4 = newControl<CommandButton>(w, "Command4");
    Command10 = newControl<CommandButton>(w, "Command10");
    Command5 = newControl<CommandButton>(w, "Command5");
    Command18 = newControl<CommandButton>(w, "Command18");
    Command12 = newControl<CommandButton>(w, "Command12");
    Command6 = newControl<CommandButton>(w, "Command6");
    Command9 = newControl<CommandButton>(w, "Command9");
    Command3 = newControl<CommandButton>(w, "Command3");
    Command14 = newControl<CommandButton>(w, "Command14");

    // Overlay panels, back to front: button bar, timing panel, analysis panel, memo.
    Frame2 = newControl<Frame>(w, "Frame2");
    // The buttons are children of the frame, so they travel with it when the bar slides in, and
    // their positions are measured from the frame's corner. Top 6000 in the frame is 1320 + 6000 =
    // 7320 in the window.
    Command15 = newControl<CommandButton>(Frame2, "Command15");
    Command16 = newControl<CommandButton>(Frame2, "Command16");
    Command17 = newControl<CommandButton>(Frame2, "Command17");

    Frame1 = newControl<Frame>(w, "Frame1");
    Picture1 = newControl<PictureBox>(Frame1, "Picture1");
    // Nested two deep: the image sits in the picture box, which sits in the timing frame. Moving
    // Frame1 is enough to move all of it.
    Image1 = newControl<Image>(Picture1, "Image1");
    Label32 = newControl<Label>(Frame1, "Label32");

    Frame3 = newControl<Frame>(w, "Frame3");
    lblJoken = newControl<Label>(Frame3, "lblJoken");
    Shape37 = newControl<Shape>(Frame3, "Shape37");
    for (int i = 0; i < 6; ++i)
        ldm.add(i, newControl<Line>(Frame3, "ldm"));
    // Marker index and number differ by one: s[0] belongs to number 1 and s[42] to number 43.
    for (int i = 0; i < 43; ++i)
        s.add(i, newControl<Shape>(Frame3, "s"));
    Command7 = newControl<CommandButton>(Frame3, "Command7");
    Command21 = newControl<CommandButton>(Frame3, "Command21");
    Frame4 = newControl<Frame>(Frame3, "Frame4");
    chkUp = newControl<CheckBox>(Frame4, "chkUp");
    Text2 = newControl<TextBox>(Frame4, "Text2");
    Label39 = newControl<Label>(Frame4, "Label39");
    chkDown = newControl<CheckBox>(Frame4, "chkDown");
    Text3 = newControl<TextBox>(Frame4, "Text3");
    Label40 = newControl<Label>(Frame4, "Label40");
    Label37 = newControl<Label>(Frame3, "Label37");
    Combo2 = newControl<ComboBox>(Frame3, "Combo2");

    // The memo has no frame of its own. The text box and its two buttons are separate children of
    // the window, so each must be moved when the memo opens or closes. The buttons come after the
    // text box because they lie inside its lower edge: it reaches down to 7935 and they occupy
    // 7455 to 7875.
    Text1 = newControl<TextBox>(w, "Text1");
    Command11 = newControl<CommandButton>(w, "Command11");
    Command13 = newControl<CommandButton>(w, "Command13");
}

// Lists the 17 boxes that have a row in the panel table of designControls; Check4 stands outside
// that table and is not included. A new row with a box needs an entry in both places. The order
// differs from the order on screen, so an index into this list is not a row number. Before
// createControls has run the pointers are null.
QList<CheckBox*> frmMain::panelBoxes() const
{
    return {Check1, chkKigu, chkSkobetu, chkKankaku, chkAve, chkDensyo, chkKakodeme,
            chkRinsetu, chkJogai, chkRandKotoba, chkKmr, chkKankakuSyo, chkKankakuDai,
            chkKnkkSyosai, chkSaisyoDeme, chkSaidaiDeme, chkDemeBnsn};
}

// Puts every control into its starting state, and relies on the constructor having created them,
// since no pointer is checked. It also sets captions, spinner ranges and spinner values, so stored
// settings must be applied after it; a second call would put the spinners back to 1 and the
// numbers back to "?".
void frmMain::designControls()
{
    setCaption(QStringLiteral("Hoshikazu"));
    // Outer size: at most 7065 twips wide, so that the overlay panels parked at
    // Left 7080 stay out of sight even where the window has no frame at all; the
    // content ends at 6735.
    move(left() < 0 ? 0 : left(), top() < 0 ? 0 : top(), 7065, 9900 + 480);
    setBackColor(kSysButtonFace);

    // ---- result display --------------------------------------------------------
    Shape7->move(240, 60, 6495, 1200);
    // Black with width 1 is the resting look of the result border. Command4_Click restores the
    // same two values, so a change here belongs there as well.
    Shape7->setBorderColor(kBlack);
    Shape7->setBorderWidth(1);
    Label* nums[6] = {Label1, Label2, Label3, Label4, Label5, Label6};
    // Ball and number share a centre. For i = 0 the ball spans 450 to 1170 and the label 420 to
    // 1200, both centred on 810; vertically both centre on 510. With a pitch of 1050 the last ball
    // ends at 5700 + 720 = 6420, inside the border's right edge of 6735.
    for (int i = 0; i < 6; ++i) {
        Shape* ball = Shape10[i];
        ball->setShape(Shape::Circle);
        ball->move(450 + i * 1050, 150, 720, 720);
        ball->setFillStyle(0);
        ball->setFillColor(kOff);
        ball->setBorderColor(0x808080);
        nums[i]->move(420 + i * 1050, 330, 780, 360);
        nums[i]->setAlignment(2);
        nums[i]->setBackStyle(0);
        nums[i]->setFontSize(16);
        nums[i]->setFontBold(true);
        // "?" stands for a number not drawn yet; Command4_Click returns the labels to it.
        nums[i]->setCaption(QStringLiteral("?"));
    }
    Label11->move(360, 945, 3600, 240);
    Label11->setBackStyle(0);
    lblCnt->move(4560, 945, 2040, 240);
    lblCnt->setBackStyle(0);
    lblCnt->setAlignment(1);

    // ---- condition panel ---------------------------------------------------------
    struct Row {
        // One line of the panel table. `row` counts from 0 below kPanelTop, and a null `box` marks
        // a row that has no switch. `boxLeft` is measured from the window's edge, not from `x`, so
        // a row moved to the other column needs a new boxLeft too.
        Shape* sh; bool fill; CheckBox* box; int boxLeft; Label* title; const char* caption;
        Label* value; int x; int w; int row;
    };
    // The data count and the weekday rows are the two without a box. Both columns count their rows
    // from 0, so the left and right rows with the same number stand side by side.
    const Row rows[] = {
        {Shape8, false, nullptr, 0, Label9, "データ数", lblDatasu, kLeftX, kLeftW, 0},
        {Shape9, false, Check1, 360, Label7, "総数", lblSosu, kLeftX, kLeftW, 1},
        {Shape17, false, nullptr, 0, Label10, "曜日データ", lblYoubi, kLeftX, kLeftW, 2},
        {Shape16, false, chkKigu, 360, Label14, "奇数偶数割合", lblKigu, kLeftX, kLeftW, 3},
        {Shape18, false, chkSkobetu, 360, Label15, "数値の個別設定", lblKobetu, kLeftX, kLeftW, 4},
        {Shape20, false, chkKankakuSyo, 360, Label16, "間隔最小値", lblSaisyo, kLeftX, kLeftW, 5},
        {Shape28, false, chkKankakuDai, 360, Label18, "間隔最大値", lblSaidai, kLeftX, kLeftW, 6},
        {Shape22, false, chkAve, 840, Label23, "平均上下", lblAveUd, kLeftX, kLeftW, 7},
        {Shape21, false, chkDensyo, 360, Label17, "伝承率", lblDensyou, kLeftX, kLeftW, 8},
        {Shape19, false, chkKankaku, 3760, Label12, "出目の間隔合計", lblKankakugoukei, kRightX, kRightW, 0},
        {Shape23, false, chkJogai, 3840, Label8, "除外する出目", lblJgi, kRightX, kRightW, 1},
        {Shape15, false, chkKmr, 3480, Label13, "決められた数値の中から選ぶ", lblSeven, kRightX, kRightW, 2},
        {Shape25, false, chkRinsetu, 3480, Label20, "隣接率", lblRinsetu, kRightX, kRightW, 3},
        {Shape24, false, chkKakodeme, 3480, Label19, "過去の出目との関係", lblSame, kRightX, kRightW, 4},
        {Shape26, false, chkRandKotoba, 3480, Label21, "ランダムを言葉でイメージ", lblFav, kRightX, kRightW, 5},
        {Shape11, true, chkSaisyoDeme, 3480, Label27, "最小出目の設定", Label29, kRightX, kRightW, 6},
        {Shape12, true, chkSaidaiDeme, 3480, Label28, "最大出目の設定", Label30, kRightX, kRightW, 7},
        {Shape34, true, chkDemeBnsn, 3480, Label35, "出目の分散", Label36, kRightX, kRightW, 8},
        {Shape29, true, chkKnkkSyosai, 1090, Label25, "出目の間隔の詳細設定", Label26, kLeftX, kFullW, 9},
    };
    for (const Row& r : rows) {
        // Row 1 gives 1320 + 540 = 1860, and row 9 gives 1320 + 4860 = 6180.
        const int y = kPanelTop + r.row * kRowH;
        r.sh->move(r.x, y, r.w, kRowH);
        r.sh->setBorderColor(0xC0C0C0);
        // Some rows carry their colour as a fill and the others as a background. Code that
        // recolours a row has to use the property chosen here for it.
        if (r.fill) {
            r.sh->setFillStyle(0);
            r.sh->setFillColor(kOff);
        } else {
            r.sh->setBackStyle(1);
            r.sh->setBackColor(kOff);
        }
        // Within the 540 twips of a row the title takes 30 to 270 and the value 280 to 520, so the
        // two lines never touch. A lower row height would push the value into the next row.
        r.title->move(r.x + 30, y + 30, r.w - 60, 240);
        r.title->setAlignment(2);
        r.title->setBackStyle(0);
        // The table holds plain char strings, so this conversion is right only if the compiler
        // keeps the literals as UTF-8.
        r.title->setCaption(QString::fromUtf8(r.caption));
        r.value->move(r.x + 60, y + 280, r.w - 120, 240);
        r.value->setAlignment(2);
        r.value->setBackStyle(0);
        r.value->setForeColor(0x800000);
        if (r.box) {
            r.box->move(r.boxLeft, y + 30, 225, 240);
            r.box->setBackColor(kOff);
        }
    }
    // The count screen shows a box when it commits its condition; until then the
    // row shows only its title.

    // Per-position odd/even condition and randomness source.
    Shape35->move(kLeftX, 6780, kLeftW, 330);
    Shape35->setFillStyle(0);
    Shape35->setFillColor(kOff);
    Shape35->setBorderColor(0xC0C0C0);
    // Spans 300 to 3180, which leaves 60 twips of the background shape showing on either side.
    Check4->move(300, 6810, kLeftW - 120, 270);
    Check4->setCaption(QStringLiteral("出目の条件の設定"));
    Check4->setBackColor(kOff);

    Shape27->move(kRightX, 6780, kRightW, 330);
    Shape27->setFillStyle(0);
    Shape27->setFillColor(kOff);
    Shape27->setBorderColor(0xC0C0C0);
    Label22->move(kRightX + 60, 6825, 720, 240);
    Label22->setBackStyle(0);
    Label22->setCaption(QStringLiteral("乱数："));
    // Captions and tips are matched to the buttons by index, so both arrays must keep the order 0
    // π, 1 F, 2 ＆ that optRansu is declared with.
    const char* ransuCaptions[3] = {"π", "F", "＆"};
    const char* ransuTips[3] = {"πを使用", "フィボナッチ数列を使用",
                                "その都度πとフィボナッチをランダムに決定"};
    for (int i = 0; i < 3; ++i) {
        // Lefts are 4200, 4920 and 5640. The last button ends at 6300, and the first starts clear
        // of the title, which ends at 4020.
        optRansu[i]->move(4200 + i * 720, 6810, 660, 270);
        optRansu[i]->setCaption(QString::fromUtf8(ransuCaptions[i]));
        optRansu[i]->setToolTipText(QString::fromUtf8(ransuTips[i]));
    }
    lblRansu->move(kRightX + 60, 7170, kRightW - 120, 240);
    lblRansu->setAlignment(2);

    Shape30->move(240, 7170, 150, 240);
    Shape30->setFillStyle(0);
    Shape30->setFillColor(kOff);
    Check2->move(450, 7155, 2900, 270);
    Check2->setCaption(QStringLiteral("一度に1回分以上予想する(&I)"));
    Check2->setToolTipText(QStringLiteral(
        "チェックを入れると同じ条件で複数回予想してフォルダ(DataFolder)にCSVファイルを出力します"));
    UpDown1->move(450, 7500, 255, 330);
    // The number of draws made by one predict command. Starting at 1 keeps a run of zero draws out
    // of the spinner's reach.
    UpDown1->setRange(1, 255);
    UpDown1->setIncrement(1);
    UpDown1->setValue(1);
    UpDown1->setToolTipText(QStringLiteral("予想コマンドを実行した時に1度に抽選する回数を設定します"));
    // The number and Label24 read as one phrase, as in "5 回分予想する", so they stay side by side with
    // the number aligned toward the text.
    lblYks->move(720, 7545, 480, 240);
    lblYks->setAlignment(1);
    Label24->move(1260, 7545, 1140, 240);
    Label24->setCaption(QStringLiteral("回分予想する"));
    Command8->move(2400, 7470, 960, 390);
    Command8->setCaption(QStringLiteral("フォルダ(&H)"));
    Command8->setToolTipText(QStringLiteral("データ出力先フォルダ(DataFolder)を表示します"));

    Shape31->move(3420, 7530, 150, 240);
    Shape31->setFillStyle(0);
    Shape31->setFillColor(kOff);
    Check3->move(3630, 7515, 2400, 270);
    Check3->setCaption(QStringLiteral("常に手前に表示する(&K)"));
    Check3->setToolTipText(QStringLiteral("「メインフォーム」を常に手前に表示します"));
    Label31->move(6060, 7545, 600, 240);

    // Below the condition panel: randomness degree, log size, timing clicks, sound.
    Shape13->move(240, 8070, 150, 240);
    Shape13->setFillStyle(0);
    Shape13->setFillColor(kOff);
    Label33->move(450, 8070, 1260, 240);
    Label33->setCaption(QStringLiteral("ランダム度合："));
    lblRandom->move(1710, 8070, 480, 240);
    lblRandom->setAlignment(1);
    UpDown2->move(2220, 8025, 255, 330);
    // The data-count screen and the settings allow degrees up to 1000; the spinner
    // covers the same range so a stored degree shows as it is.
    UpDown2->setRange(1, 1000);
    UpDown2->setIncrement(1);
    UpDown2->setValue(1);
    UpDown2->setToolTipText(QStringLiteral("数値が大きいほどより自然ですが計算時間が比例してかかります"));

    Shape32->move(3420, 8070, 150, 240);
    Shape32->setFillStyle(0);
    Shape32->setFillColor(kOff);
    Label34->move(3630, 8070, 1080, 240);
    Label34->setCaption(QStringLiteral("予想済ログ："));
    // Gets its place and tip here but no entries; its list has to be filled before the user can
    // choose a log size.
    Combo1->move(4740, 8010, 1800, 330);
    Combo1->setToolTipText(QStringLiteral("予想したログを残す数を設定出来ます"));

    Shape33->move(240, 8460, 150, 240);
    Shape33->setFillStyle(0);
    Shape33->setFillColor(kOff);
    chkRenda->move(450, 8445, 840, 270);
    chkRenda->setCaption(QStringLiteral("連打"));
    chkRenda->setToolTipText(QStringLiteral(
        "チェックを入れると最終的なタイミングの微調整をマウスクリックまたはパソコンのキーボードで行えます"));
    lblRenda->move(1710, 8460, 480, 240);
    lblRenda->setAlignment(1);
    lblRenda->setToolTipText(QStringLiteral("連打した時の出目のバラけ方の倍率です"));
    UpDown3->move(2220, 8415, 255, 330);
    // The factor for how widely the clicks scatter the numbers, from 1 to 5; lblRenda beside it
    // carries the same tip.
    UpDown3->setRange(1, 5);
    UpDown3->setIncrement(1);
    UpDown3->setValue(1);
    UpDown3->setToolTipText(QStringLiteral("連打した時の出目のバラけ方の倍率です"));

    Shape36->move(3420, 8460, 150, 240);
    Shape36->setFillStyle(0);
    Shape36->setFillColor(kOff);
    Check5->move(3630, 8445, 1200, 270);
    Check5->setCaption(QStringLiteral("♪ON"));
    Check5->setToolTipText(QStringLiteral("サウンドをオンに設定します"));

    // The setting indicators are colour marks, not boxes: with an outline they read
    // as empty check boxes beside the real ones.
    for (Shape* mark : {Shape30, Shape31, Shape13, Shape32, Shape33, Shape36})
        mark->setBorderStyle(0);

    // ---- commands ----------------------------------------------------------------
    Command1->move(240, 8850, 1380, 420);
    // The letter after "&" is the access key. This layout uses each letter once, overlay panels
    // included, because two controls sharing a key would compete for it. J, L, N, P, T and Y are
    // still free.
    Command1->setCaption(QStringLiteral("条件設定(&A)"));
    Command1->setToolTipText(QStringLiteral("「データ数決定画面」に移動して条件を設定します"));
    Command2->move(1680, 8850, 1260, 420);
    Command2->setCaption(QStringLiteral("予想(&B)"));
    Command4->move(3000, 8850, 1140, 420);
    Command4->setCaption(QStringLiteral("戻る(&D)"));
    Command10->move(4200, 8850, 1140, 420);
    Command10->setCaption(QStringLiteral("中止(&C)"));
    Command5->move(5400, 8850, 1335, 420);
    Command5->setCaption(QStringLiteral("シャッフル(&E)"));
    Command5->setToolTipText(QStringLiteral("トランプのシャッフルの様なイメージです"));

    Command18->move(240, 9330, 900, 420);
    Command18->setCaption(QStringLiteral("(&Z)"));
    Command18->setToolTipText(QStringLiteral("出目のバラケ具合(円グラフ)とデータ"));
    Command12->move(1200, 9330, 900, 420);
    Command12->setCaption(QStringLiteral("M(&O)"));
    Command12->setToolTipText(QStringLiteral("ちょっとメモを開く"));
    Command6->move(2160, 9330, 1080, 420);
    Command6->setCaption(QStringLiteral("メモ(&F)"));
    Command6->setToolTipText(QStringLiteral("「メモ」フォームを起動していない場合は起動します"));
    Command9->move(3300, 9330, 600, 420);
    // No tip is set here, unlike its neighbours: the text comes from helpToolTip while the mouse
    // moves over the button.
    Command9->setCaption(QStringLiteral("？"));
    Command3->move(5400, 9330, 1335, 420);
    Command3->setCaption(QStringLiteral("終了(&G)"));
    Command3->setToolTipText(QStringLiteral("「Hoshikazu」を終了します"));
    // Used through its access key only.
    Command14->move(kParkLeft, 8850, 1200, 420);
    // Parked outside the window instead of hidden, because Qt does not deliver a shortcut to a
    // hidden widget and Alt+M would stop working.
    Command14->setCaption(QStringLiteral("連打(&M)"));

    // ---- timing button bar -----------------------------------------------------------
    Frame2->move(kParkLeft, kPanelTop, 6495, 6600);
    // At Top 1320 with a height of 6600 the panel ends at 7920. Once slid in, it covers the
    // conditions and the settings down to the folder button, while the rows from 8070 on,
    // including the command buttons, stay in reach.
    Frame2->setBorderStyle(0);
    Command15->move(240, 6000, 1440, 420);
    Command15->setCaption(QStringLiteral("閉じる(&Q)"));
    Command15->setToolTipText(QStringLiteral("メインフォームを操作出来る様にします"));
    Command16->move(1800, 6000, 1200, 420);
    Command16->setCaption(QStringLiteral("×1(&R)"));
    Command16->setToolTipText(QStringLiteral("連打した場合のバラけ方の倍率です"));
    Command17->move(3120, 6000, 1680, 420);
    Command17->setCaption(QStringLiteral("常に手前(&S)"));

    // ---- timing panel ----------------------------------------------------------------------
    Frame1->move(kParkLeft, kPanelTop, 6495, 6600);
    Frame1->setBorderStyle(0);
    Picture1->move(240, 240, 6015, 4800);
    // The picture fills the whole box (it is sized to the box at start-up), so the
    // box has no border that would cut its edges.
    Picture1->setBorderStyle(0);
    Image1->move(0, 0, 6015, 4800);
    // The image has the same 6015 by 4800 as its box, and stretching fits a picture of another
    // size to it.
    Image1->setStretch(true);
    Label32->move(240, 5280, 2400, 600);
    Label32->setBackColor(kHintBack);
    // The leading line break pushes the text down from the label's upper edge.
    Label32->setCaption(QStringLiteral("\nここに\nマウスを載せると…"));

    // ---- analysis panel --------------------------------------------------------------------
    Frame3->move(kParkLeft, kPanelTop, 6495, 6595);
    Frame3->setBorderStyle(0);
    Frame3->setBackColor(kOff);
    lblJoken->move(120, 120, 2775, 6375);
    lblJoken->setBackStyle(0);
    lblJoken->setWordWrap(true);
    // One point below the window's face: all of its lines fit the panel's height,
    // and the lines beside the circle chart end before the circle.
    lblJoken->setFontSize(8);
    Shape37->setShape(Shape::Circle);
    Shape37->move(1320, 1440, 3615, 3615);
    Shape37->setBorderColor(0x808080);
    for (int i = 0; i < 6; ++i) {
        // Start and end are the same point, so the lines have no length until the chart gives them
        // end points. The point is the circle's centre to within 8 twips: 1320 + 3615 / 2 = 3127.5
        // across and 1440 + 1807.5 = 3247.5 down.
        ldm[i]->setPoints(3120, 3240, 3120, 3240);
        ldm[i]->setBorderColor(kRed);
        ldm[i]->setBorderWidth(2);
    }
    for (int n = 1; n <= 43; ++n) {
        Shape* m = s[n - 1];
        // Two rows: numbers 1 to 22 in the first, 23 to 43 in the second. Number 22 lands at 240 *
        // 21 = 5040, number 23 starts again at 0, and number 43 ends the second row at 240 * 20 =
        // 4800.
        const int x = n <= 22 ? 240 * (n - 1) : 240 * (n - 23);
        const int y = n <= 22 ? 0 : 120;
        m->move(x, y, 135, 135);
        m->setFillStyle(0);
        m->setFillColor(0x808080);
    }
    Command21->move(5160, 0, 1275, 390);
    Command21->setCaption(QStringLiteral("表示を消す(&W)"));
    Command7->move(3840, 0, 1275, 390);
    Command7->setCaption(QStringLiteral("データコピー(&X)"));
    Frame4->move(3000, 5160, 3375, 960);
    // The two boxes in this frame have no caption of their own; each reads together with its field
    // and label. chkUp with Text2 is the lower limit ("以上", or more) and chkDown with Text3 the
    // upper one ("以下", or less).
    Frame4->setCaption(QStringLiteral("過去統計合計"));
    Frame4->setBackColor(kOff);
    chkUp->move(120, 300, 255, 255);
    chkUp->setBackColor(kOff);
    Text2->move(420, 270, 1200, 300);
    // Seven characters at most. The limit is on length, not on content, so the text may still be
    // empty or not a number when it is read.
    Text2->setMaxLength(7);
    Label39->move(1680, 300, 600, 240);
    Label39->setCaption(QStringLiteral("以上"));
    Label39->setBackStyle(0);
    chkDown->move(120, 630, 255, 255);
    chkDown->setBackColor(kOff);
    Text3->move(420, 600, 1200, 300);
    Text3->setMaxLength(7);
    Label40->move(1680, 630, 600, 240);
    Label40->setCaption(QStringLiteral("以下"));
    Label40->setBackStyle(0);
    Label37->move(3000, 6240, 840, 240);
    Label37->setCaption(QStringLiteral("背景色："));
    Label37->setBackStyle(0);
    Combo2->move(3840, 6195, 1080, 330);

    // ---- mini memo (closed layout) ---------------------------------------------------------
    Text1->move(kParkLeft, kPanelTop, 6495, 6615);
    Text1->setMultiLine(true);
    Text1->setScrollBars(TextBox::Vertical);
    Text1->setBackColor(kMemoBack);
    // Caps the memo at 450 characters, line breaks included in what the user can type.
    Text1->setMaxLength(450);
    Command11->move(kParkLeft, 7455, 1560, 420);
    Command11->setCaption(QStringLiteral("テキストリセット(&V)"));
    Command11->setToolTipText(QStringLiteral("テキストをリセットします"));
    // 8640 is kParkLeft + 1560, directly to the right of Command11. Slid left by the same 6840
    // twips that bring 7080 to 240, it lands at 1800 and the two buttons stay next to each other.
    Command13->move(8640, 7455, 900, 420);
    Command13->setCaption(QStringLiteral("改行(&U)"));
}

} // namespace hk

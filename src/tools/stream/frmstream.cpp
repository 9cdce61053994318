/*
 * Builds the window that replays past draws as a stream, lays it out, restores its settings and
 * keeps them in step with the controls. The constructor creates the controls and ties their
 * handlers, designControls sets looks and starting ranges, and Form_Load checks the opener's list
 * before restore copies the shared AppState into the controls. From then on the handlers write
 * user changes back to AppState or, for the parity and percent of the sum and interval-sum
 * conditions, to the form's own members. The opening screen, chosen by bytSosuGamen, is disabled
 * at the end of restore and enabled again in Form_Unload.
 */
#include "tools/stream/frmstream.h"

#include "core/msg.h"
#include "tools/stream/screencontrols.h"
#include "tools/stream/streamlogic.h"

#include <exception>

namespace hk {

using namespace stream;

namespace {

// Colour values run blue, green, red from the high byte down, so 0x8080FF is a light red and
// 0xFFFF00 is cyan. Reading them in web order would swap red and blue.
constexpr Color kGrey = 0x808080;
constexpr Color kFrameCaption = 0xFFFF80;   // light cyan
constexpr Color kPosCaption = 0xFFC0C0;     // light blue
constexpr Color kTextYellow = 0x80FFFF;     // light yellow
constexpr Color kOffRed = 0x8080FF;         // a condition box while unticked
constexpr Color kOnCyan = 0xFFFF00;         // a condition box while ticked
constexpr Color kButtonYellow = 0xC0FFFF;
constexpr Color kVectorBack = 0xE0E0E0;

// The four tables for the positions share one index p, 0 for the smallest number of a draw up to 5
// for the largest. The frame names jump from Frame7 to Frame9 because Frame8 is the data-count
// frame.
const char* const kPosFrameNames[6] = {"Frame6", "Frame7", "Frame9", "Frame10", "Frame11", "Frame12"};
const char* const kPosFrameCaptions[6] = {"最小出目", "2番目", "3番目", "4番目", "5番目", "最大出目"};
const char* const kChkNames[6] = {"chk01", "chk02", "chk03", "chk04", "chk05", "chk06"};
const char* const kOptNames[6] = {"opt01", "opt02", "opt03", "opt04", "opt05", "opt06"};
// The place in this table is the item number kept in bytStreamItem, so the order must match the
// Option1 indices: 0 to 5 are the positions, 6 the sum, 7 the interval sum, 8 the odd-even ratio
// and 9 the vector graph.
const char* const kItemCaptions[10] = {"最小出目(&D)", "2番目", "3番目", "4番目", "5番目", "最大出目",
                                       "総数", "間隔合計", "奇数偶数割合", "01～43のベクトルグラフ"};
// One colour for each of the six ldm lines of the vector graph, in the same byte order as above:
// 0x0000FF is red and 0x0080FF is orange.
const Color kLineColors[6] = {0xFFFF00, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF00FF, 0x0080FF};

QString onCaption(int pos) { return pos == 0 ? QStringLiteral("有効(&F)") : QStringLiteral("有効"); }
QString offCaption(int pos) { return pos == 0 ? QStringLiteral("無効(&D)") : QStringLiteral("無効"); }

template <class T>
T* make(QWidget* parent, const char* name)
{
    return newControl<T>(parent, name);
}

void valueLabel(Label* l)
{
    l->setBackColor(kBlack);
    l->setForeColor(kWhite);
    l->setAlignment(2);
}

void textLabel(Label* l, const QString& caption)
{
    l->setCaption(caption);
    l->setBackColor(kGrey);
    l->setForeColor(kTextYellow);
}

// The caption colour defaults to the one used by the main frames; only the six position frames
// pass their own, which sets them apart inside Frame2.
void greyFrame(Frame* f, const QString& caption, Color captionColor = kFrameCaption)
{
    f->setCaption(caption);
    f->setBackColor(kGrey);
    f->setForeColor(captionColor);
}

} // namespace

// Creates the controls and connects their events, but sets no captions, sizes or values;
// designControls does that. Controls made with a Frame as parent are placed relative to that
// frame, so the parent given here decides what the coordinates there mean.
frmStream::frmStream(App& app) : Form(QStringLiteral("frmStream")), app_(app)
{
    // ---- item frame
    Frame3 = make<Frame>(this, "Frame3");
    // The index is captured by value, so each handler keeps its own number; a reference to i would
    // dangle once the loop has ended.
    for (int i = 0; i < 10; ++i) {
        auto* o = make<OptionButton>(Frame3, "Option1");
        Option1.add(i, o);
        o->Click = [this, i] { Option1_Click(i); };
    }
    // Nine value boxes for ten options: the last item, the vector graph, is drawn on its own big
    // screen and has no single value to show here.
    for (int i = 0; i < 9; ++i) {
        auto* l = make<Label>(Frame3, "lblItem");
        lblItem.add(i, l);
        auto* sh = make<Shape>(Frame3, "shape");
        shape.add(i, sh);
    }
    lblKaisuu = make<Label>(Frame3, "lblKaisuu");
    Label8 = make<Label>(Frame3, "Label8");
    Label6 = make<Label>(Frame3, "Label6");
    Command1 = make<CommandButton>(Frame3, "Command1");
    Command2 = make<CommandButton>(Frame3, "Command2");
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };

    Frame4 = make<Frame>(this, "Frame4");
    Label1 = make<Label>(Frame4, "Label1");
    UpDown1 = make<UpDown>(Frame4, "UpDown1");
    UpDown1->Change = [this] { UpDown1_Change(); };

    Frame8 = make<Frame>(this, "Frame8");
    Label4 = make<Label>(Frame8, "Label4");
    Label3 = make<Label>(Frame8, "Label3");
    UpDown3 = make<UpDown>(Frame8, "UpDown3");
    Label5 = make<Label>(Frame8, "Label5");
    UpDown3->Change = [this] { UpDown3_Change(); };

    Frame5 = make<Frame>(this, "Frame5");
    Command4 = make<CommandButton>(Frame5, "Command4");
    Command5 = make<CommandButton>(Frame5, "Command5");
    // The sample buttons call the sound routines directly, so a test press sounds whether or not
    // Check1 has sound switched on.
    Command4->Click = [this] { prcSoundKisu(); };
    Command5->Click = [this] { prcSoundGusu(); };

    Frame1 = make<Frame>(this, "Frame1");
    Check1 = make<CheckBox>(Frame1, "Check1");
    Check1->Click = [this] { Check1_Click(); };

    Frame16 = make<Frame>(this, "Frame16");
    Check3 = make<CheckBox>(Frame16, "Check3");
    Check6 = make<CheckBox>(Frame16, "Check6");
    Combo1 = make<ComboBox>(Frame16, "Combo1");
    Check3->Click = [this] { Check3_Click(); };
    Check6->Click = [this] { Check6_Click(); };
    // Picking an entry and typing text both end in Combo1_Change, which judges the text alone and
    // so needs no separate path for the two.
    Combo1->Click = [this] { Combo1_Change(); };
    Combo1->Change = [this] { Combo1_Change(); };

    // ---- position condition
    Frame2 = make<Frame>(this, "Frame2");
    for (int p = 0; p < 6; ++p) {
        posFrame[size_t(p)] = make<Frame>(Frame2, kPosFrameNames[p]);
        chk[size_t(p)] = make<CheckBox>(posFrame[size_t(p)], kChkNames[p]);
        chk[size_t(p)]->Click = [this, p] { chk_Click(p); };
        // Each position has its own odd and even pair inside its own frame. Index 0 is odd and 1
        // is even, an order that opt_Click and restore both rely on.
        for (int i = 0; i < 2; ++i) {
            auto* o = make<OptionButton>(posFrame[size_t(p)], kOptNames[p]);
            opt[size_t(p)].add(i, o);
            o->Click = [this, p, i] { opt_Click(p, i); };
        }
    }
    Label10 = make<Label>(Frame2, "Label10");
    Label9 = make<Label>(Frame2, "Label9");
    UpDown4 = make<UpDown>(Frame2, "UpDown4");
    Label11 = make<Label>(Frame2, "Label11");
    Label2 = make<Label>(Frame2, "Label2");
    UpDown2 = make<UpDown>(Frame2, "UpDown2");
    Label7 = make<Label>(Frame2, "Label7");
    UpDown2->Change = [this] { UpDown2_Change(); };
    UpDown4->Change = [this] { UpDown4_Change(); };

    Frame13 = make<Frame>(this, "Frame13");
    Check2 = make<CheckBox>(Frame13, "Check2");
    Check2->Click = [this] { Check2_Click(); };
    for (int i = 0; i < 2; ++i) {
        auto* o = make<OptionButton>(Frame13, "Option2");
        Option2.add(i, o);
        o->Click = [this, i] { Option2_Click(i); };
    }
    Label12 = make<Label>(Frame13, "Label12");
    UpDown5 = make<UpDown>(Frame13, "UpDown5");
    Label13 = make<Label>(Frame13, "Label13");
    UpDown5->Change = [this] { UpDown5_Change(); };

    Frame15 = make<Frame>(this, "Frame15");
    Check4 = make<CheckBox>(Frame15, "Check4");
    Check4->Click = [this] { Check4_Click(); };
    for (int i = 0; i < 2; ++i) {
        auto* o = make<OptionButton>(Frame15, "Option3");
        Option3.add(i, o);
        o->Click = [this, i] { Option3_Click(i); };
    }
    Label14 = make<Label>(Frame15, "Label14");
    UpDown6 = make<UpDown>(Frame15, "UpDown6");
    Label15 = make<Label>(Frame15, "Label15");
    UpDown6->Change = [this] { UpDown6_Change(); };

    Command3 = make<CommandButton>(this, "Command3");
    Command3->Click = [this] { Command3_Click(); };
    List1 = make<ListBox>(this, "List1");
    Label16 = make<Label>(this, "Label16");
    Shape1 = make<Shape>(this, "Shape1");

    // ---- value big screen
    Frame14 = make<Frame>(this, "Frame14");
    lblPlay = make<Label>(Frame14, "lblPlay");
    Shape2 = make<Shape>(Frame14, "Shape2");
    Line1 = make<Line>(Frame14, "Line1");
    Label17 = make<Label>(Frame14, "Label17");
    Command7 = make<CommandButton>(Frame14, "Command7");
    Command6 = make<CommandButton>(Frame14, "Command6");
    // Both big screens share the same two handlers: Command6 and Command8 close, Command7 and
    // Command9 step one frame. A change to either handler therefore affects the value screen and
    // the vector screen alike.
    Command6->Click = [this] { CommandBigClose_Click(); };
    Command7->Click = [this] { CommandStep_Click(); };

    // ---- vector big screen
    Frame17 = make<Frame>(this, "Frame17");
    Shape3 = make<Shape>(Frame17, "Shape3");
    // One marker for each number 01 to 43, with index k standing for number k + 1; their places
    // are computed later in restore.
    for (int k = 0; k < 43; ++k)
        s.add(k, make<Shape>(Frame17, "s"));
    for (int k = 0; k < 6; ++k)
        ldm.add(k, make<Line>(Frame17, "ldm"));
    Label18 = make<Label>(Frame17, "Label18");
    Label20 = make<Label>(Frame17, "Label20");
    Label19 = make<Label>(Frame17, "Label19");
    Command9 = make<CommandButton>(Frame17, "Command9");
    Command8 = make<CommandButton>(Frame17, "Command8");
    Command8->Click = [this] { CommandBigClose_Click(); };
    Command9->Click = [this] { CommandStep_Click(); };
}

// Sets the fixed look and the starting values. Numbers put into the spinners here are defaults
// that restore replaces with the saved settings, while ranges and increments stay in force unless
// restore or a handler narrows them.
void frmStream::designControls()
{
    setCaption(QStringLiteral("Hoshikazu　ストリーム"));
    // The inner size 8340 by 8220 is also the size of Frame14 and Frame17, so a big screen covers
    // everything else on the form; the additions widen only the outer window.
    move(kKeep, kKeep, 8340 + 120, 8220 + 400);
    setBackColor(kGrey);

    // ---- item frame
    greyFrame(Frame3, QStringLiteral("ストリーム項目"));
    Frame3->move(120, 60, 8100, 2160);
    // Left edges of the six columns, 1320 apart. Items 6 to 8 reuse the first three columns in the
    // second row, so item 7 takes lefts[1], which is 1680.
    const int lefts[6] = {360, 1680, 3000, 4320, 5640, 6960};
    for (int i = 0; i < 10; ++i) {
        OptionButton* o = Option1[i];
        o->setCaption(QString::fromUtf8(kItemCaptions[i]));
        o->setBackColor(kGrey);
        o->setForeColor(kTextYellow);
        o->setToolTipText(QStringLiteral("ストリーム再生する項目を決定します"));
        // Each caption has room up to the next option's indicator; the last one
        // ends inside the frame.
        if (i < 6)
            o->move(lefts[i] - 60, 300, i == 5 ? 1185 : 1320, 255);
        else if (i < 9)
            o->move(lefts[i - 6] - 60, 1020, i == 8 ? 1560 : 1290, 255);
        else
            o->move(4620, 1020, 2700, 255);
    }
    for (int i = 0; i < 9; ++i) {
        const int l = i < 6 ? lefts[i] : lefts[i - 6];
        const int t = i < 6 ? 600 : 1320;
        lblItem[i]->move(l, t, 735, 180);
        valueLabel(lblItem[i]);
        lblItem[i]->setFontSize(7);
        shape[i]->move(l, t, 735, 180);
        shape[i]->setBorderColor(kBlack);
        // The shape has exactly the label's rectangle, so it must lie above the label for its
        // border to be seen.
        shape[i]->raise();
    }
    lblKaisuu->move(360, 1680, 735, 255);
    valueLabel(lblKaisuu);
    textLabel(Label8, QStringLiteral("/"));
    Label8->move(1140, 1680, 180, 255);
    Label8->setAlignment(2);
    Label6->move(1360, 1680, 735, 255);
    textLabel(Label6, QString());
    Command1->setCaption(QStringLiteral("ストリーム再生(&F)"));
    Command1->setToolTipText(QStringLiteral("PCスペックその他外部要因などにより再生スピードが異なります"));
    Command1->move(4260, 1440, 1935, 495);
    Command2->setCaption(QStringLiteral("中止(&E)"));
    Command2->setToolTipText(QStringLiteral("ストリーム再生を中止します"));
    Command2->move(6300, 1440, 1395, 495);

    // ---- interval, count, sound samples, sound
    greyFrame(Frame4, QStringLiteral("再生間隔"));
    Frame4->setToolTipText(QStringLiteral("ストリームのスピードを設定します"));
    Frame4->move(120, 2280, 1380, 735);
    Label1->move(120, 300, 735, 300);
    valueLabel(Label1);
    UpDown1->move(870, 270, 255, 360);
    UpDown1->setRange(1, 9990);
    UpDown1->setIncrement(1);
    UpDown1->setValue(5);
    // The caption is read back from the spinner instead of repeating the literal, so that label
    // and spinner agree even if the default or the range is changed.
    Label1->setCaption(QString::number(UpDown1->value()));

    greyFrame(Frame8, QStringLiteral("データ数"));
    Frame8->setToolTipText(QStringLiteral("再生するデータ数を決定します"));
    Frame8->move(1560, 2280, 2760, 735);
    textLabel(Label4, QStringLiteral("リストの上から"));
    Label4->move(120, 330, 1290, 255);
    Label3->move(1440, 300, 735, 300);
    valueLabel(Label3);
    UpDown3->move(2190, 270, 255, 360);
    // The upper end of 300 is only provisional: restore sets the maximum to the number of rows in
    // the opener's list.
    UpDown3->setRange(20, 300);
    UpDown3->setIncrement(10);
    UpDown3->setValue(50);
    Label3->setCaption(QString::number(UpDown3->value()));
    textLabel(Label5, QStringLiteral("回"));
    Label5->move(2460, 330, 255, 255);

    greyFrame(Frame5, QStringLiteral("サウンドサンプル"));
    Frame5->setToolTipText(QStringLiteral("奇数と偶数の音の確認を行います"));
    Frame5->move(4380, 2280, 1980, 735);
    Command4->setCaption(QStringLiteral("♪奇数(&A)"));
    Command4->move(90, 270, 870, 375);
    Command5->setCaption(QStringLiteral("♪偶数(&B)"));
    Command5->move(1020, 270, 870, 375);

    greyFrame(Frame1, QStringLiteral("サウンド"));
    Frame1->move(6420, 2280, 1800, 735);
    Check1->move(120, 300, 1590, 300);
    Check1->setBackColor(kGrey);
    Check1->setForeColor(kTextYellow);
    Check1->setCaption(QStringLiteral("サウンドOFF(&C)"));

    greyFrame(Frame16, QStringLiteral("再生時の大画面表示"));
    Frame16->move(120, 3120, 8100, 615);
    Check3->setCaption(QStringLiteral("再生時に大きい画面で表示する(&J)"));
    Check3->move(120, 270, 3300, 255);
    Check6->setCaption(QStringLiteral("コマ送りにする"));
    Check6->setToolTipText(QStringLiteral("再生を手動のコマ送りで行います"));
    Check6->move(3540, 270, 1800, 255);
    for (CheckBox* c : {Check3, Check6}) {
        c->setBackColor(kGrey);
        c->setForeColor(kTextYellow);
    }
    Combo1->move(5520, 225, 900, 300);

    // ---- position condition
    greyFrame(Frame2, QStringLiteral("出目の条件を設定"));
    Frame2->move(120, 3840, 8100, 2235);
    for (int p = 0; p < 6; ++p) {
        Frame* f = posFrame[size_t(p)];
        greyFrame(f, QString::fromUtf8(kPosFrameCaptions[p]), kPosCaption);
        // Six frames 1260 wide at a pitch of 1320 leave gaps of 60. The last starts at 120 + 6600
        // = 6720 and ends at 7980, inside the 8100 of Frame2.
        f->move(120 + 1320 * p, 270, 1260, 1215);
        CheckBox* c = chk[size_t(p)];
        c->move(120, 270, 1080, 255);
        c->setCaption(p == 0 ? QStringLiteral("無効(&G)") : QStringLiteral("無効"));
        c->setBackColor(kGrey);
        c->setForeColor(kOffRed);
        for (int i = 0; i < 2; ++i) {
            OptionButton* o = opt[size_t(p)][i];
            o->setCaption(i == 0 ? QStringLiteral("奇数") : QStringLiteral("偶数"));
            o->setBackColor(kGrey);
            o->setForeColor(i == 0 ? kGreen : kRed);
            o->move(120, 570 + 300 * i, 1080, 255);
        }
    }
    textLabel(Label10, QStringLiteral("少なくとも"));
    Label10->move(240, 1620, 1050, 255);
    Label9->move(1320, 1590, 495, 300);
    valueLabel(Label9);
    UpDown4->move(1830, 1560, 255, 360);
    // Zero is allowed here for the state with no position ticked. Once a box is ticked,
    // prcDemeJoukenOn raises the lower end to 1.
    UpDown4->setRange(0, 6);
    UpDown4->setValue(0);
    Label9->setCaption(QString::number(UpDown4->value()));
    textLabel(Label11, QStringLiteral("個以上を"));
    Label11->move(2160, 1620, 900, 255);
    Label2->move(3120, 1590, 495, 300);
    valueLabel(Label2);
    UpDown2->move(3630, 1560, 255, 360);
    UpDown2->setRange(1, 100);
    UpDown2->setValue(50);
    Label2->setCaption(QString::number(UpDown2->value()));
    textLabel(Label7, QStringLiteral("％の確率で設定"));
    Label7->move(3960, 1620, 1500, 255);

    // ---- sum and interval-sum parity
    struct Parity {
        Frame* f;
        const char* caption;
        CheckBox* c;
        const char* off;
        ControlArray<OptionButton>* o;
        Label* value;
        UpDown* ud;
        Label* text;
        int left;
    };
    // The two parity conditions have the same layout and differ only in their controls, texts and
    // left edge, so one loop sets up both. The captions are UTF-8 bytes and must go through
    // fromUtf8.
    const Parity parities[2] = {
        {Frame13, "総数の条件を設定", Check2, "無効(&H)", &Option2, Label12, UpDown5, Label13, 120},
        {Frame15, "間隔合計の条件を設定", Check4, "無効(&I)", &Option3, Label14, UpDown6, Label15, 4220},
    };
    for (const Parity& p : parities) {
        greyFrame(p.f, QString::fromUtf8(p.caption));
        // With a width of 4000 the first frame ends at 4120 and the second, from 4220, ends at
        // 8220, level with the right edge of the wide frames above.
        p.f->move(p.left, 6180, 4000, 1335);
        p.c->setCaption(QString::fromUtf8(p.off));
        p.c->setBackColor(kGrey);
        p.c->setForeColor(kOffRed);
        p.c->move(120, 330, 1320, 255);
        for (int i = 0; i < 2; ++i) {
            OptionButton* o = (*p.o)[i];
            o->setCaption(i == 0 ? QStringLiteral("奇数") : QStringLiteral("偶数"));
            o->setBackColor(kGrey);
            o->setForeColor(i == 0 ? kGreen : kRed);
            o->move(1560 + 1080 * i, 330, 960, 255);
        }
        p.value->move(240, 780, 495, 300);
        valueLabel(p.value);
        p.ud->move(750, 750, 255, 360);
        p.ud->setRange(1, 100);
        p.ud->setValue(50);
        p.value->setCaption(QString::number(p.ud->value()));
        textLabel(p.text, QStringLiteral("％の確率で設定"));
        p.text->move(1080, 810, 1500, 255);
    }

    Command3->setCaption(QStringLiteral("閉じる(&K)"));
    Command3->setToolTipText(QStringLiteral("「ストリーム」フォームを終了します"));
    Command3->move(6720, 7620, 1500, 495);
    List1->setVisible(false);
    Label16->setVisible(false);
    Shape1->setVisible(false);

    // ---- value big screen
    Frame14->setBorderStyle(0);
    Frame14->setBackColor(kWhite);
    // Frame14 and Frame17 both lie at the origin in full size, so at most one of them can usefully
    // be visible at a time.
    Frame14->move(0, 0, 8340, 8220);
    lblPlay->move(1560, 2040, 5415, 1455);
    Shape2->move(3000, 2040, 2535, 1455);
    Shape2->setShape(Shape::Oval);
    Shape2->setBorderWidth(3);
    Shape2->setBorderColor(kBlack);
    Line1->setPoints(2640, 3600, 5880, 3600);
    Line1->setBorderWidth(3);
    Line1->setBorderColor(kBlack);
    Label17->move(1560, 3720, 5415, 1335);
    for (Label* l : {lblPlay, Label17}) {
        l->setFontSize(72);
        l->setAlignment(2);
        l->setBackStyle(0);
        l->setForeColor(kBlack);
    }
    Command7->setCaption(QStringLiteral("コマ送り(&M)"));
    Command7->move(4920, 7440, 1455, 495);
    Command6->setCaption(QStringLiteral("中止(&L)"));
    Command6->move(6480, 7440, 1455, 495);

    // ---- vector big screen
    Frame17->setBorderStyle(0);
    Frame17->setBackColor(kVectorBack);
    Frame17->move(0, 0, 8340, 8220);
    Shape3->setShape(Shape::Circle);
    Shape3->move(2400, 2040, 3615, 3615);
    Shape3->setBorderWidth(3);
    Shape3->setBorderColor(0xFF8080);
    for (int k = 0; k < 43; ++k)
        s[k]->move(0, 0, 60, 60);
    for (int k = 0; k < 6; ++k) {
        ldm[k]->setBorderWidth(3);
        ldm[k]->setBorderColor(kLineColors[k]);
        // Both ends sit at the centre, so each line starts with no length until real end points
        // are given.
        ldm[k]->setPoints(kVectorCentreX, kVectorCentreY, kVectorCentreX, kVectorCentreY);
    }
    Label18->move(1860, 840, 4695, 375);
    Label18->setAlignment(2);
    Label20->move(4680, 6240, 975, 375);
    Label20->setAlignment(1);
    Label19->move(5760, 6240, 975, 375);
    for (Label* l : {Label18, Label19, Label20}) {
        l->setFontSize(18);
        l->setBackStyle(0);
        l->setForeColor(kBlack);
    }
    Command9->setCaption(QStringLiteral("コマ送り(&O)"));
    Command9->move(4920, 7440, 1455, 495);
    Command8->setCaption(QStringLiteral("中止(&N)"));
    Command8->move(6480, 7440, 1455, 495);
    for (CommandButton* b : {Command6, Command7, Command8, Command9})
        b->setBackColor(kButtonYellow);
    // The step buttons appear only in step mode; Check6_Click shows and enables both together.
    for (CommandButton* b : {Command7, Command9}) {
        b->setEnabled(false);
        b->setVisible(false);
    }
    // Each big screen covers the settings, so both must stay hidden and disabled until a replay
    // needs one.
    for (Frame* f : {Frame14, Frame17}) {
        f->setEnabled(false);
        f->setVisible(false);
    }
}

// ---- the window's life -------------------------------------------------------------

Form* frmStream::sumScreen() { return findWindow(app_, QStringLiteral("frmSosu")); }
Form* frmStream::countScreen() { return findWindow(app_, QStringLiteral("frmKosu")); }

// Any value of bytSosuGamen other than 1 means the count screen. The list name picked in Form_Load
// and restore follows the same test and has to change together with this one.
Form* frmStream::opener()
{
    return app_.st.bytSosuGamen == 1 ? sumScreen() : countScreen();
}

// Opens in three ways: too few rows gives a notice and unloads, an exception gives an error
// message and unloads, and otherwise restore runs and openedFully_ is set. The message boxes and
// unload come after the try block, so the window is not torn down in the middle of a restore.
void frmStream::Form_Load()
{
    // Cleared first because Form_QueryUnload reads it: an opening that ends early must not hand
    // over settings or raise the end flags.
    openedFully_ = false;
    loading_ = true;
    bool refused = false;
    bool failed = false;
    try {
        AppState& st = app_.st;
        // 1.
        st.bytStreamStop = 0;
        // Pending events are processed before the opener's list is counted, so the count reflects
        // the list after any work still waiting in the queue.
        doEvents(app_);
        // The rows are counted before anything is restored: an opening that cannot
        // replay must leave every setting as it found it.
        Form* src = opener();
        const QString list = st.bytSosuGamen == 1 ? QStringLiteral("List7") : QStringLiteral("List4");
        const int rows = screenListCount(src, list);
        // The test is strict, so a list of exactly kMinRows rows is accepted.
        if (rows < kMinRows) {
            refused = true;
        } else {
            restore();
        }
    } catch (const std::exception&) {
        failed = true;
    }
    loading_ = false;
    if (refused) {
        msgBox(app_, QStringLiteral("リストが20行以下なのでストリームを再生できません。"), MsgIcon::Information);
        unload();
        return;
    }
    if (failed) {
        msgBox(app_, QStringLiteral("ストリームを起動中にエラーしました。"), MsgIcon::Exclamation);
        unload();
        return;
    }
    // Set only after restore has run to its end; from here on closing the window hands its
    // settings over.
    openedFully_ = true;
}

// Copies AppState into the controls in numbered steps. Saved values are brought into range first,
// then shown, and several are read back from the control so that state and screen agree. The order
// matters: positions before the at-least count, which needs their number, and disabling the opener
// last.
void frmStream::restore()
{
    AppState& st = app_.st;
    // 2. The number points of the vector graph.
    for (int k = 0; k < 43; ++k) {
        // Lets waiting events run at three points of the loop so that the window stays responsive;
        // they may therefore arrive while the settings are only partly restored.
        if (k == 11 || k == 22 || k == 33)
            doEvents(app_);
        const QPointF p = markerPoint(k);
        // markerPoint gives fractional coordinates while move takes whole ones; lround goes to the
        // nearest unit, where a plain cast would cut towards zero.
        s[k]->move(int(std::lround(p.x())), int(std::lround(p.y())));
    }
    for (int k = 0; k < 43; ++k) {
        doEvents(app_);
        s[k]->setVisible(false);
    }
    // 3. Interval.
    st.intStreamKankaku = int16_t(normKankaku(st.intStreamKankaku));
    UpDown1->setValue(st.intStreamKankaku);
    Label1->setCaption(QString::number(UpDown1->value()));
    // 4. Item.
    if (st.bytStreamItem > 9)
        st.bytStreamItem = 0;
    Option1[st.bytStreamItem]->setValue(true);
    // 5. Positions.
    for (int p = 0; p < 6; ++p)
        if (posFlag(p) > 1)
            posFlag(p) = 0;
    // The overall switch is not trusted from the saved state but worked out again from the six
    // flags: it becomes 1 if at least one position is on.
    st.bytDemeJoukenOn = 0;
    int n = 0;
    for (int p = 0; p < 6; ++p) {
        if (posFlag(p) == 1) {
            chk[size_t(p)]->setValue(1);
            st.bytDemeJoukenOn = 1;
            ++n;
        }
    }
    // 6. Parities.
    for (int p = 0; p < 6; ++p)
        opt[size_t(p)][posKisu(p) == 1 ? 0 : 1]->setValue(true);
    // 7. At-least count.
    if (st.bytDemeJoukenOn == 1) {
        Label2->setEnabled(true);
        UpDown2->setEnabled(true);
        // The count starts at its strictest, all ticked positions. With positions 1 and 3 on, n is
        // 2, so the spinner gets maximum 2 and value 2, and bytDemeJoukenCnt becomes 2.
        UpDown4->setMax(n);
        UpDown4->setValue(n);
        Label9->setCaption(QString::number(n));
        st.bytDemeJoukenCnt = uint8_t(UpDown4->value());
    } else {
        for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(UpDown2),
                           static_cast<QWidget*>(Label9), static_cast<QWidget*>(UpDown4)})
            w->setEnabled(false);
    }
    // 8. Percent.
    st.bytDemeJoukenPer = uint8_t(normPer(st.bytDemeJoukenPer));
    // normPer runs before the value reaches the spinner, so the stored byte and the control start
    // from the same corrected percent.
    UpDown2->setValue(st.bytDemeJoukenPer);
    Label2->setCaption(QString::number(UpDown2->value()));
    // 9. Rows (counted in Form_Load).
    {
        const QString list = st.bytSosuGamen == 1 ? QStringLiteral("List7") : QStringLiteral("List4");
        const int rows = screenListCount(opener(), list);
        const int kaisu = normKaisu(st.intStreamKaisu);
        // The maximum has to be set before the value, otherwise the count would be checked against
        // the provisional limit of 300. With 120 rows and a saved count of 200, the spinner holds
        // 120, and this is what goes back to AppState.
        UpDown3->setMax(rows);
        UpDown3->setValue(kaisu);
        // The spinner keeps the count within the rows there are.
        st.intStreamKaisu = int16_t(UpDown3->value());
        Label3->setCaption(QString::number(UpDown3->value()));
        Label6->setCaption(Label3->caption());
        lblKaisuu->setCaption(Label3->caption());
    }
    // 10. Sound.
    if (st.bytSound == 1) {
        Check1->setValue(1);
        Check1->setCaption(QStringLiteral("サウンドON(&C)"));
        Check1->setToolTipText(QStringLiteral("サウンドがONの状態"));
    } else {
        Check1->setValue(0);
        Check1->setCaption(QStringLiteral("サウンドOFF(&C)"));
        Check1->setToolTipText(QStringLiteral("サウンドがOFFの状態"));
    }
    // 11.
    for (int i = 0; i < 9; ++i)
        shape[i]->setBorderColor(kBlack);
    // 12. Sum percent.
    UpDown5->setValue(st.bytSosuPer);
    Label12->setCaption(QString::number(UpDown5->value()));
    // Taken from the spinner and not from bytSosuPer, so the form works with a percent inside the
    // spinner's range of 1 to 100.
    bytStreamSosuPer = uint8_t(UpDown5->value());
    // 13. Sum parity. The box keeps its own access key (H), as its handler writes
    // it: (G) belongs to the first position's box.
    if (st.bytSosuMode == 0 || st.bytSosuMode == 1) {
        // Modes 0 and 1 carry a parity from the sum screen, each in its own field; bytNoSosu can
        // still switch the condition off while the parity stays selected.
        if (st.bytNoSosu == 1) {
            Check2->setValue(0);
            Check2->setCaption(QStringLiteral("無効(&H)"));
            st.bytStreamSosuOn = 0;
        } else {
            Check2->setValue(1);
            Check2->setCaption(QStringLiteral("有効(&H)"));
            st.bytStreamSosuOn = 1;
        }
        const int kigu = st.bytSosuMode == 0 ? st.bytKigu0 : st.bytKigu1;
        // The sum parity is 0 for odd and 1 for even, the reverse of the position flags, and so
        // equals the index in Option2. For example mode 1 with bytKigu1 at 1 selects Option2[1],
        // even.
        bytStreamSosuKigu = kigu == 0 ? 0 : 1;
        Option2[bytStreamSosuKigu]->setValue(true);
        UpDown5->setEnabled(true);
    } else {
        Check2->setValue(0);
        Check2->setCaption(QStringLiteral("無効(&H)"));
        st.bytStreamSosuOn = 0;
        // In the other modes AppState gives no parity to use, so the form's own last choice is
        // kept, reduced to 0 or 1 to be a valid index.
        bytStreamSosuKigu = bytStreamSosuKigu != 0 ? 1 : 0;
        Option2[bytStreamSosuKigu]->setValue(true);
        UpDown5->setEnabled(false);
    }
    // 14. Interval-sum parity.
    if (st.bytKnkkGkMode == 3 || st.bytKnkkGkMode == 4) {
        // Mode 3 stands for odd and mode 4 for even; any other mode leaves the condition off with
        // odd preselected.
        Option3[st.bytKnkkGkMode == 3 ? 0 : 1]->setValue(true);
        Check4->setValue(1);
    } else {
        Option3[0]->setValue(true);
        Check4->setValue(0);
    }
    // The working values are derived from the controls just set, so both branches above share one
    // place that fills them, with the same 0 for odd and 1 for even as the sum.
    bytStreamKnkkGkKigu = Option3[1]->value() ? 1 : 0;
    st.bytStreamKnkkGkOn = Check4->value() == 1 ? 1 : 0;
    UpDown6->setEnabled(Check4->value() == 1);
    // 15. Interval-sum percent.
    UpDown6->setValue(st.bytKnkkGkPer);
    Label14->setCaption(QString::number(UpDown6->value()));
    bytStreamKnkkGkPer = uint8_t(UpDown6->value());
    // 16.
    for (Frame* f : {Frame14, Frame17}) {
        f->setEnabled(false);
        f->setVisible(false);
    }
    // 17. Background.
    st.bytStreamBack = uint8_t(normBack(st.bytStreamBack));
    // Clearing first keeps the entries from doubling if restore runs again. White is added before
    // black because the list index must equal bytStreamBack, 0 for white and 1 for black.
    Combo1->clear();
    Combo1->addItem(QStringLiteral("白"));
    Combo1->addItem(QStringLiteral("黒"));
    Combo1->setListIndex(st.bytStreamBack);
    applyBackScheme(st.bytStreamBack);
    // 18.
    for (int k = 0; k < 6; ++k)
        ldm[k]->setVisible(false);
    Shape3->setVisible(false);
    // 19.
    Check3->setValue(st.bytStreamBig == 1 ? 1 : 0);
    // Stepping takes place on a big screen, so a saved step mode ticks Check3 as well, even when
    // bytStreamBig was not 1.
    if (st.bytStreamStep == 1) {
        Check6->setValue(1);
        Check3->setValue(1);
    }
    // 20.
    Command2->setEnabled(false);
    // 21.
    if (Form* o = opener())
        o->setEnabled(false);
    st.bytStreamOpen = 1;
}

void frmStream::Form_QueryUnload(bool&, UnloadMode)
{
    // A refused or failed opening restored nothing, so it has nothing to hand over.
    if (!openedFully_)
        return;
    // Tells the rest of the program that closing is under way. It is raised before handOver and
    // stays 1 until Form_Unload clears it.
    app_.st.bytStreamUnloading = 1;
    handOver();
    app_.st.bytStreamStop = 1;
    // The sound service may be absent, so the pointer is tested; both samples are stopped because
    // either may still be sounding.
    if (ISound* snd = app_.svc.sound) {
        snd->stop(QStringLiteral("g_data"));
        snd->stop(QStringLiteral("k_data"));
    }
    app_.st.bytStreamEnd = 1;
}

// Runs for refused and failed openings too, so it does only what is harmless there: clearing flags
// and enabling an opener that may never have been disabled.
void frmStream::Form_Unload(bool&)
{
    AppState& st = app_.st;
    st.bytStreamOpen = 0;
    // The opener is looked up afresh from bytSosuGamen, so that value must not change while this
    // window is open, or the wrong screen would be enabled. It may also have been closed
    // meanwhile, hence the isLoaded test.
    Form* o = st.bytSosuGamen == 1 ? sumScreen() : countScreen();
    if (o && o->isLoaded())
        o->setEnabled(true);
    st.bytStreamUnloading = 0;
    openedFully_ = false;
}

// ---- position condition -------------------------------------------------------------

uint8_t& frmStream::posFlag(int pos)
{
    AppState& st = app_.st;
    uint8_t* f[6] = {&st.bytDemeJoukenPos1, &st.bytDemeJoukenPos2, &st.bytDemeJoukenPos3,
                     &st.bytDemeJoukenPos4, &st.bytDemeJoukenPos5, &st.bytDemeJoukenPos6};
    return *f[pos];
}

// Works like posFlag for the parity of a position, where 1 is odd and 0 is even.
uint8_t& frmStream::posKisu(int pos)
{
    AppState& st = app_.st;
    uint8_t* f[6] = {&st.bytDemeJoukenKisu1, &st.bytDemeJoukenKisu2, &st.bytDemeJoukenKisu3,
                     &st.bytDemeJoukenKisu4, &st.bytDemeJoukenKisu5, &st.bytDemeJoukenKisu6};
    return *f[pos];
}

// Adds up six comparisons, each worth 1 when true. Flags 1, 0, 1, 1, 0, 0 give 3; a value other
// than 1 counts as off.
int frmStream::enabledPositions() const
{
    const AppState& st = app_.st;
    return (st.bytDemeJoukenPos1 == 1) + (st.bytDemeJoukenPos2 == 1) + (st.bytDemeJoukenPos3 == 1)
           + (st.bytDemeJoukenPos4 == 1) + (st.bytDemeJoukenPos5 == 1) + (st.bytDemeJoukenPos6 == 1);
}

// The flag is written before prcDemeJoukenOn or prcDemeJoukenOff is called, because both count the
// flags to set the range of the at-least spinner.
void frmStream::chk_Click(int pos)
{
    CheckBox* c = chk[size_t(pos)];
    if (c->value() == 1) {
        posFlag(pos) = 1;
        c->setCaption(onCaption(pos));
        c->setForeColor(kOnCyan);
        prcDemeJoukenOn();
    } else {
        posFlag(pos) = 0;
        c->setCaption(offCaption(pos));
        c->setForeColor(kOffRed);
        prcDemeJoukenOff();
    }
}

// Looks at the odd option instead of the index passed in, so the result follows what is selected
// whichever of the two raised the event.
void frmStream::opt_Click(int pos, int)
{
    posKisu(pos) = opt[size_t(pos)][0]->value() ? 1 : 0;
}

// Ticking a box starts the at-least count again at 1, whatever it was before. With a third box
// ticked, the spinner runs from 1 to 3 and shows 1.
void frmStream::prcDemeJoukenOn()
{
    AppState& st = app_.st;
    Label2->setEnabled(true);
    UpDown2->setEnabled(true);
    st.bytDemeJoukenOn = 1;
    const int n = enabledPositions();
    Label9->setEnabled(true);
    UpDown4->setEnabled(true);
    // At least one flag is set when this is reached from chk_Click, so n is 1 or more and the
    // range is never reversed.
    UpDown4->setRange(1, n);
    Label9->setCaption(QStringLiteral("1"));
    UpDown4->setValue(1);
    st.bytDemeJoukenCnt = 1;
}

// Keeps the chosen count as far as possible instead of resetting it. With three boxes ticked and a
// count of 3, unticking one narrows the range to 1 to 2 and the count becomes 2. With none left,
// the condition is switched off and its controls are disabled.
void frmStream::prcDemeJoukenOff()
{
    AppState& st = app_.st;
    const int n = enabledPositions();
    if (n > 0) {
        for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(UpDown2),
                           static_cast<QWidget*>(Label9), static_cast<QWidget*>(UpDown4)})
            w->setEnabled(true);
        UpDown4->setRange(1, n);
        st.bytDemeJoukenOn = 1;
        // A count above the positions left could never be met: it follows the
        // spinner back into range.
        st.bytDemeJoukenCnt = uint8_t(UpDown4->value());
        Label9->setCaption(QString::number(UpDown4->value()));
    } else {
        for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(UpDown2),
                           static_cast<QWidget*>(Label9), static_cast<QWidget*>(UpDown4)})
            w->setEnabled(false);
        // The label and the stored count are set to 0 directly; the spinner keeps its own number,
        // which prcDemeJoukenOn overwrites when a box is next ticked.
        Label9->setCaption(QStringLiteral("0"));
        st.bytDemeJoukenCnt = 0;
        st.bytDemeJoukenOn = 0;
    }
}

void frmStream::UpDown2_Change()
{
    Label2->setCaption(QString::number(UpDown2->value()));
    app_.st.bytDemeJoukenPer = uint8_t(UpDown2->value());
}

void frmStream::UpDown4_Change()
{
    Label9->setCaption(QString::number(UpDown4->value()));
    // The spinner never goes above 6, so the cast to a byte loses nothing; the same holds for the
    // percent spinners with their limit of 100.
    app_.st.bytDemeJoukenCnt = uint8_t(UpDown4->value());
}

// Only the on switch goes to AppState here. The parity and percent stay in the form's members, so
// they survive switching the condition off and on again.
void frmStream::Check2_Click()
{
    if (Check2->value() == 1) {
        Check2->setCaption(QStringLiteral("有効(&H)"));
        Check2->setForeColor(kOnCyan);
        app_.st.bytStreamSosuOn = 1;
        UpDown5->setEnabled(true);
    } else {
        Check2->setCaption(QStringLiteral("無効(&H)"));
        Check2->setForeColor(kOffRed);
        app_.st.bytStreamSosuOn = 0;
        UpDown5->setEnabled(false);
    }
}

void frmStream::Check4_Click()
{
    if (Check4->value() == 1) {
        Check4->setCaption(QStringLiteral("有効(&I)"));
        Check4->setForeColor(kOnCyan);
        app_.st.bytStreamKnkkGkOn = 1;
        UpDown6->setEnabled(true);
    } else {
        Check4->setCaption(QStringLiteral("無効(&I)"));
        Check4->setForeColor(kOffRed);
        app_.st.bytStreamKnkkGkOn = 0;
        UpDown6->setEnabled(false);
    }
}

// Stores 0 for odd and 1 for even, the opposite of what opt_Click stores for a position; code that
// uses both must not mix them up.
void frmStream::Option2_Click(int)
{
    bytStreamSosuKigu = Option2[0]->value() ? 0 : 1;
}

void frmStream::Option3_Click(int)
{
    bytStreamKnkkGkKigu = Option3[0]->value() ? 0 : 1;
}

void frmStream::UpDown5_Change()
{
    bytStreamSosuPer = uint8_t(UpDown5->value());
    Label12->setCaption(QString::number(UpDown5->value()));
}

void frmStream::UpDown6_Change()
{
    bytStreamKnkkGkPer = uint8_t(UpDown6->value());
    Label14->setCaption(QString::number(UpDown6->value()));
}

// ---- play settings ------------------------------------------------------------------

void frmStream::Option1_Click(int)
{
    int item = 9;
    for (int i = 0; i < 9; ++i) {
        if (Option1[i]->value()) {
            item = i;
            break;
        }
    }
    app_.st.bytStreamItem = uint8_t(item);
}

// The spinner's limit of 9990 fits into the 16-bit field without loss.
void frmStream::UpDown1_Change()
{
    Label1->setCaption(QString::number(UpDown1->value()));
    app_.st.intStreamKankaku = int16_t(UpDown1->value());
}

// The count appears in three places, beside the spinner, in lblKaisuu and in Label6, and all three
// have to change together.
void frmStream::UpDown3_Change()
{
    Label3->setCaption(QString::number(UpDown3->value()));
    app_.st.intStreamKaisu = int16_t(UpDown3->value());
    lblKaisuu->setCaption(QString::number(app_.st.intStreamKaisu));
    Label6->setCaption(QString::number(app_.st.intStreamKaisu));
}

// Switches sound on or off and keeps the sum screen's own sound box in step, so that the user
// finds the same state on returning there.
void frmStream::Check1_Click()
{
    const bool on = Check1->value() == 1;
    app_.st.bytSound = on ? 1 : 0;
    Check1->setCaption(on ? QStringLiteral("サウンドON(&C)") : QStringLiteral("サウンドOFF(&C)"));
    const QString tip = on ? QStringLiteral("サウンドがONの状態") : QStringLiteral("サウンドがOFFの状態");
    Check1->setToolTipText(tip);
    Form* sum = sumScreen();
    // Only done when the sum screen is the opener and still loaded; the count screen is left
    // alone.
    if (app_.st.bytSosuGamen == 1 && sum && sum->isLoaded()) {
        if (auto* c = ctl<CheckBox>(sum, QStringLiteral("Check3"))) {
            c->setValue(on ? 1 : 0);
            c->setCaption(on ? QStringLiteral("♪ON(&Y)") : QStringLiteral("♪OFF(&Y)"));
            c->setToolTipText(tip);
        }
    }
}

// Leaving the big screen also leaves step mode, since stepping has its buttons only there.
// Together with Check6_Click this keeps step mode from being on without the big screen.
void frmStream::Check3_Click()
{
    if (Check3->value() == 1) {
        app_.st.bytStreamBig = 1;
    } else {
        app_.st.bytStreamBig = 0;
        Check6->setValue(0);
    }
}

// The step buttons of both big screens are switched together, because the item chosen later
// decides which of the two is shown.
void frmStream::Check6_Click()
{
    const bool on = Check6->value() == 1;
    app_.st.bytStreamStep = on ? 1 : 0;
    if (on)
        Check3->setValue(1);
    for (CommandButton* b : {Command7, Command9}) {
        b->setEnabled(on);
        b->setVisible(on);
    }
}

// Swaps foreground and background on the value big screen; any value other than 1 gives black on
// white. Frame17, the vector screen, is not touched.
void frmStream::applyBackScheme(int back)
{
    const Color bg = back == 1 ? kBlack : kWhite;
    const Color fg = back == 1 ? kWhite : kBlack;
    Frame14->setBackColor(bg);
    Shape2->setBorderColor(fg);
    Line1->setBorderColor(fg);
    Label17->setForeColor(fg);
}

// Compares the text itself, so the two words must stay the same as the entries added in restore.
void frmStream::Combo1_Change()
{
    const QString t = Combo1->text();
    if (t == QStringLiteral("白")) {
        app_.st.bytStreamBack = 0;
        applyBackScheme(0);
    } else if (t == QStringLiteral("黒")) {
        app_.st.bytStreamBack = 1;
        applyBackScheme(1);
    } else {
        // Anything typed that is neither word keeps the choice in force.
        const int back = app_.st.bytStreamBack == 1 ? 1 : 0;
        applyBackScheme(back);
        // The text put back is one of the two known words, so if setting it raises Change again,
        // the second pass ends in a branch above and cannot loop.
        Combo1->setText(back == 1 ? QStringLiteral("黒") : QStringLiteral("白"));
    }
}

// Raises the stop flag before unloading, so it is already set when handOver runs; when the window
// is closed another way, Form_QueryUnload raises it only after handOver.
void frmStream::Command3_Click()
{
    app_.st.bytStreamStop = 1;
    unload();
}

// Stops the sample before starting it, so a quick second press restarts the odd sound from its
// beginning. Without a sound service it does nothing.
void frmStream::prcSoundKisu()
{
    if (ISound* snd = app_.svc.sound) {
        snd->stop(QStringLiteral("k_data"));
        snd->playFromStart(QStringLiteral("k_data"));
    }
}

// The even counterpart of prcSoundKisu, with the sample g_data.
void frmStream::prcSoundGusu()
{
    if (ISound* snd = app_.svc.sound) {
        snd->stop(QStringLiteral("g_data"));
        snd->playFromStart(QStringLiteral("g_data"));
    }
}

void wireStream(App& app)
{
    // Registers a factory, so the form is built only when the factory is called. The lambda holds
    // app by reference, so app must outlive its entry in the window list.
    app.windows.add(QStringLiteral("frmStream"), [&app]() -> Form* { return new frmStream(app); });
}

} // namespace hk

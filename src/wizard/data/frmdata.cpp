/*
 * Runs the wizard screen on which the user settles which draws and which randomness settings the
 * later screens work with. Opening goes through loadScreen: close later screens, check the clock,
 * fill the controls from AppState, get a current history into memory, compute its sums, show the
 * form. Many control handlers write their change straight back to AppState. The next command,
 * prcNext, validates, cuts strSelData and strSelSosu to the chosen draws and opens the sum or
 * count screen. Steps report through two flags polled along the way: bytEnd means the program is
 * ending, bytErr 1 an error or cancel.
 */
#include "wizard/data/frmdata.h"

#include "core/app.h"
#include "core/wizardstep.h"
#include "core/commandguard.h"
#include "core/windows.h"
#include "core/appstate.h"
#include "core/http.h"
#include "core/msg.h"
#include "core/rnd.h"
#include "core/waits.h"
#include "core/memomarks.h"
#include "history/drawcalendar.h"
#include "history/historyfile.h"
#include "mainwindow/frmmain.h"
#include "platform/vbfunc.h"
#include "wizard/data/datarules.h"
#include "wizard/data/dataupdate.h"
#include "wizard/data/frmadddata.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include <array>

namespace hk {

namespace {

const QString kLogNone = QStringLiteral("ログを残さない");
// Index 0 is the no-log entry and the rest are the texts of the limits intLogMax may hold.
// restoreSettings and Combo1_Change both look limits up here, so a value missing from the list
// falls back to no log.
const QStringList kLogItems = {QStringLiteral("ログを残さない"), QStringLiteral("25"),
                               QStringLiteral("50"),   QStringLiteral("75"),
                               QStringLiteral("100"),  QStringLiteral("200"),
                               QStringLiteral("300"),  QStringLiteral("500"),
                               QStringLiteral("800"),  QStringLiteral("1000")};
const QString kTipToKosu = QStringLiteral("「個数決定画面」へ移動します");
const QString kTipToSosu = QStringLiteral("「総数決定画面」へ移動します");
const QString kTipHelpIE = QStringLiteral("ヘルプＨＰをＩＥで開きます");
const QString kTipHelpClip = QStringLiteral("ヘルプＨＰのＵＲＬをクリップボードにコピーします");

constexpr Color kGrey = 0x808080;
constexpr Color kLightYellowText = 0x80FFFF;
constexpr Color kLightRed = 0x8080FF;

constexpr int kHeightWithSums = 8595;
constexpr int kHeightNoSums = 6000;


std::array<uint8_t*, 10> waitSlots(AppState& st)
{
    // Pointers into the AppState passed in, in list order: slot i belongs to row i of List1.
    // Loading, storing and resetting the wait values all go through this array. A slot of 0 means
    // no value.
    return {&st.bytWaitNum1, &st.bytWaitNum2, &st.bytWaitNum3, &st.bytWaitNum4,
            &st.bytWaitNum5, &st.bytWaitNum6, &st.bytWaitNum7, &st.bytWaitNum8,
            &st.bytWaitNum9, &st.bytWaitNum10};
}

OptionButton* makeOption(QWidget* parent, const char* name, int index)
{
    auto* o = new OptionButton(parent);
    o->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(index));
    return o;
}

int selectedIndex(const ControlArray<OptionButton>& opts)
{
    for (int i : opts.indexes())
        if (opts[i]->value())
            return i;
    return -1;
}

} // namespace

// ---------------------------------------------------------------------------
// construction

frmData::frmData(App& app, QWidget* parent) : Form(QStringLiteral("frmData"), parent), app_(app)
{
    setWizardScreen(true);
    build();
    wire();
}

// Creates the controls with the frame they belong to as parent, so the positions in designControls
// count from that frame's corner, not the form's. wire() comes after it in the constructor because
// it assigns handlers to the objects made here.
void frmData::build()
{
    Shape1 = newControl<Shape>(this, "Shape1");

    Frame1 = newControl<Frame>(this, "Frame1");
    for (int i = 0; i < 3; ++i)
        Option1.add(i, makeOption(Frame1, "Option1", i));
    lblDatasu = newControl<Label>(Frame1, "lblDatasu");
    UpDown11 = newControl<UpDown>(Frame1, "UpDown11");
    Label22 = newControl<Label>(Frame1, "Label22");
    Label1 = newControl<Label>(Frame1, "Label1");
    Text3 = newControl<TextBox>(Frame1, "Text3");
    Label3 = newControl<Label>(Frame1, "Label3");
    lblNewKaisu = newControl<Label>(Frame1, "lblNewKaisu");

    Frame2 = newControl<Frame>(this, "Frame2");
    for (int i = 0; i < 3; ++i)
        Option3.add(i, makeOption(Frame2, "Option3", i));

    Frame3 = newControl<Frame>(this, "Frame3");
    for (int i = 0; i < 2; ++i)
        Option6.add(i, makeOption(Frame3, "Option6", i));

    Frame4 = newControl<Frame>(this, "Frame4");
    lblRs = newControl<Label>(Frame4, "lblRs");
    UpDown1 = newControl<UpDown>(Frame4, "UpDown1");
    Label4 = newControl<Label>(Frame4, "Label4");

    Frame5 = newControl<Frame>(this, "Frame5");
    Check2 = newControl<CheckBox>(Frame5, "Check2");
    Text1 = newControl<TextBox>(Frame5, "Text1");
    Label7 = newControl<Label>(Frame5, "Label7");
    Label5 = newControl<Label>(Frame5, "Label5");
    Command7 = newControl<CommandButton>(Frame5, "Command7");

    Frame6 = newControl<Frame>(this, "Frame6");
    Combo1 = newControl<ComboBox>(Frame6, "Combo1");

    Frame7 = newControl<Frame>(this, "Frame7");
    for (int i = 0; i < 3; ++i)
        Option5.add(i, makeOption(Frame7, "Option5", i));

    Frame10 = newControl<Frame>(this, "Frame10");
    Check5 = newControl<CheckBox>(Frame10, "Check5");

    Frame9 = newControl<Frame>(this, "Frame9");
    List1 = newControl<ListBox>(Frame9, "List1");
    Text2 = newControl<TextBox>(Frame9, "Text2");
    Label25 = newControl<Label>(Frame9, "Label25");
    Label23 = newControl<Label>(Frame9, "Label23");
    Command5 = newControl<CommandButton>(Frame9, "Command5");
    Command9 = newControl<CommandButton>(Frame9, "Command9");
    Command4 = newControl<CommandButton>(Frame9, "Command4");
    Label6 = newControl<Label>(Frame9, "Label6");
    Label8 = newControl<Label>(Frame9, "Label8");
    Check4 = newControl<CheckBox>(Frame9, "Check4");

    Frame8 = newControl<Frame>(this, "Frame8");
    Check3 = newControl<CheckBox>(Frame8, "Check3");
    Label2 = newControl<Label>(Frame8, "Label2");
    lbl001 = newControl<Label>(Frame8, "lbl001");
    UpDown4 = newControl<UpDown>(Frame8, "UpDown4");
    Label24 = newControl<Label>(Frame8, "Label24");
    lbl002 = newControl<Label>(Frame8, "lbl002");
    UpDown5 = newControl<UpDown>(Frame8, "UpDown5");
    Label21 = newControl<Label>(Frame8, "Label21");
    lbl003 = newControl<Label>(Frame8, "lbl003");
    UpDown6 = newControl<UpDown>(Frame8, "UpDown6");
    Label27 = newControl<Label>(Frame8, "Label27");
    lbl_001 = newControl<Label>(Frame8, "lbl_001");
    UpDown7 = newControl<UpDown>(Frame8, "UpDown7");
    Label28 = newControl<Label>(Frame8, "Label28");
    lbl_002 = newControl<Label>(Frame8, "lbl_002");
    UpDown8 = newControl<UpDown>(Frame8, "UpDown8");
    Label30 = newControl<Label>(Frame8, "Label30");
    lbl_003 = newControl<Label>(Frame8, "lbl_003");
    UpDown9 = newControl<UpDown>(Frame8, "UpDown9");
    Label32 = newControl<Label>(Frame8, "Label32");
    Label33 = newControl<Label>(Frame8, "Label33");
    lbl004 = newControl<Label>(Frame8, "lbl004");
    UpDown10 = newControl<UpDown>(Frame8, "UpDown10");
    Label35 = newControl<Label>(Frame8, "Label35");

    for (int i = 0; i < 2; ++i)
        Option2.add(i, makeOption(this, "Option2", i));
    Check1 = newControl<CheckBox>(this, "Check1");
    Command6 = newControl<CommandButton>(this, "Command6");
    Command2 = newControl<CommandButton>(this, "Command2");
    Command8 = newControl<CommandButton>(this, "Command8");
    Command3 = newControl<CommandButton>(this, "Command3");
    Command1 = newControl<CommandButton>(this, "Command1");
}

void frmData::designControls()
{
    setCaption(QStringLiteral("Hoshikazu  データ数決定画面"));
    move(Form::kKeep, Form::kKeep, 9480, kHeightWithSums);

    // The border's height is the window height less 720. Check1_Click repeats the same 720 when it
    // restores the tall window, so change both or the border jumps on the first toggle.
    Shape1->move(60, 60, 9240, kHeightWithSums - 720);
    Shape1->setBorderColor(0x808080);

    // ---- データ数
    Frame1->move(120, 120, 4440, 1680);
    Frame1->setCaption(QStringLiteral("データ数"));
    Frame1->setToolTipText(QString());
    Option1[0]->move(120, 300, 2000, 300);
    Option1[0]->setCaption(QStringLiteral("総データ(&A)"));
    Option1[1]->move(120, 660, 2000, 300);
    Option1[1]->setCaption(QStringLiteral("指定回数データ(&B)"));
    Option1[2]->move(120, 1020, 2000, 300);
    Option1[2]->setCaption(QStringLiteral("第何回以降(&C)"));
    lblDatasu->move(2160, 660, 600, 300);
    lblDatasu->setAlignment(1);
    lblDatasu->setCaption(QStringLiteral("500"));
    lblDatasu->setToolTipText(QStringLiteral("50回間隔で指定回数分のデータを設定します"));
    UpDown11->move(2790, 630, 255, 360);
    // Counts run from 50 to 1100 in steps of 50, the same limits restoreSettings applies to
    // intDatasu. loadScreen later sets the maximum from the newest draw number.
    UpDown11->setRange(50, 1100);
    UpDown11->setIncrement(50);
    UpDown11->setValue(500);
    Label22->move(3120, 660, 1200, 300);
    Label22->setCaption(QStringLiteral("回分データ"));
    Label1->move(2160, 1020, 240, 300);
    Label1->setCaption(QStringLiteral("第"));
    Text3->move(2400, 990, 720, 330);
    Text3->setMaxLength(4);
    Label3->move(3180, 1020, 1000, 300);
    Label3->setCaption(QStringLiteral("回以降"));
    lblNewKaisu->move(120, 1340, 4200, 300);
    lblNewKaisu->setCaption(QString());

    // ---- 曜日データ
    Frame2->move(4680, 120, 2160, 1320);
    Frame2->setCaption(QStringLiteral("曜日データ"));
    const char* youbi[3] = {"月木データ(&D)", "月データ(&E)", "木データ(&F)"};
    for (int i = 0; i < 3; ++i) {
        Option3[i]->move(120, 300 + 330 * i, 1900, 300);
        Option3[i]->setCaption(QString::fromUtf8(youbi[i]));
    }

    // ---- シャッフルロジック
    Frame3->move(6960, 120, 2280, 1320);
    Frame3->setCaption(QStringLiteral("シャッフルロジック"));
    Option6[0]->move(120, 300, 2000, 300);
    Option6[0]->setCaption(QStringLiteral("シャッフル1(&N)"));
    Option6[0]->setToolTipText(QStringLiteral("タイミングによる完全ランダムなシャッフルです"));
    Option6[1]->move(120, 660, 2000, 300);
    Option6[1]->setCaption(QStringLiteral("シャッフル2(&O)"));
    Option6[1]->setToolTipText(QStringLiteral("タイミングに関係なく回数について重要なシャッフルです"));

    // ---- ランダムの度合
    Frame4->move(120, 1860, 4440, 960);
    Frame4->setCaption(QStringLiteral("ランダムの度合(計算時間のスピードに影響します)"));
    lblRs->move(240, 330, 720, 300);
    lblRs->setAlignment(1);
    lblRs->setCaption(QStringLiteral("5"));
    UpDown1->move(990, 300, 255, 360);
    UpDown1->setRange(1, 1000);
    UpDown1->setIncrement(1);
    UpDown1->setValue(5);
    Label4->move(120, 640, 4200, 270);
    Label4->setCaption(QStringLiteral("※高スペックPCの場合は数値を高く設定して下さい"));

    // ---- ランダムを言葉でイメージする
    Frame5->move(4680, 1500, 4560, 1080);
    Frame5->setCaption(QStringLiteral("ランダムを言葉でイメージする"));
    Check2->move(120, 280, 4300, 300);
    Check2->setCaption(QStringLiteral("お気に入りの言葉でランダムを左右する(&L)"));
    Check2->setToolTipText(QStringLiteral("お気に入りの思いついた言葉でランダムを左右します"));
    Text1->move(120, 660, 2040, 330);
    Text1->setMaxLength(10);
    Label7->move(2220, 690, 600, 300);
    Label7->setCaption(QStringLiteral("0/10"));
    Label7->setToolTipText(QStringLiteral("文字数は10文字まで"));
    // White (green at ten) count text, on black as the wait-list count beside it.
    Label7->setBackColor(0x000000);
    Label5->move(2820, 690, 420, 300);
    Label5->setCaption(QStringLiteral("文字"));
    Label5->setToolTipText(QStringLiteral("文字数は10文字まで"));
    Command7->move(3300, 630, 1140, 390);
    Command7->setCaption(QStringLiteral("リセット(&M)"));

    // ---- 予想済ログ
    Frame6->move(120, 2880, 2160, 720);
    Frame6->setCaption(QStringLiteral("予想済ログ"));
    Combo1->move(120, 300, 1900, 330);
    Combo1->clear();

    // ---- サウンド
    Frame10->move(2400, 2880, 2160, 720);
    Frame10->setCaption(QStringLiteral("サウンド"));
    Frame10->setToolTipText(QStringLiteral("サウンドを鳴らすかどうか設定します"));
    Check5->move(120, 300, 1900, 300);
    Check5->setCaption(QStringLiteral("♪ON"));

    // ---- 乱数
    Frame7->move(120, 3660, 4440, 900);
    Frame7->setCaption(QStringLiteral("乱数"));
    Option5[0]->move(120, 270, 1700, 300);
    Option5[0]->setCaption(QStringLiteral("πを使用(&G)"));
    Option5[1]->move(1860, 270, 2500, 300);
    Option5[1]->setCaption(QStringLiteral("フィボナッチ数列を使用"));
    Option5[2]->move(120, 570, 4200, 300);
    Option5[2]->setCaption(QStringLiteral("πとフィボナッチをランダムに決定"));

    // ---- ウェイト数値
    Frame9->move(4680, 2640, 4560, 1920);
    Frame9->setCaption(QStringLiteral("「予想」の際にランダムを左右するウェイト数値"));
    List1->move(120, 300, 900, 1560);
    List1->clear();
    Text2->move(1140, 300, 900, 330);
    Text2->setMaxLength(10);
    Label25->move(2100, 330, 600, 300);
    Label25->setCaption(QStringLiteral("5～99"));
    Label23->move(2760, 330, 1700, 300);
    Label23->setCaption(QStringLiteral("10個まで追加可能"));
    Command5->move(1140, 720, 1560, 390);
    Command5->setCaption(QStringLiteral("リストに追加(&I)"));
    Command9->move(1140, 1140, 1560, 390);
    Command9->setCaption(QStringLiteral("1行削除(&K)"));
    Command4->move(2760, 720, 1680, 390);
    Command4->setCaption(QStringLiteral("リストをリセット(&J)"));
    Label6->move(2760, 1170, 600, 300);
    Label6->setCaption(QStringLiteral("0/10"));
    Label6->setBackColor(0x000000);
    Label6->setForeColor(kWhite);
    Label8->move(3360, 1170, 300, 300);
    Label8->setCaption(QStringLiteral("個"));
    Check4->move(1140, 1560, 3360, 300);
    Check4->setCaption(QStringLiteral("選択数値を「予想」の際に表示する(&H)"));
    Check4->setToolTipText(QStringLiteral("「メインフォーム」から予想時に選択肢として10個まで追加した分、選べます"));

    // ---- 過去にない総数
    Frame8->move(120, 4620, 9120, 1920);
    Frame8->setCaption(QStringLiteral("過去にない総数"));
    Check3->move(120, 280, 3000, 300);
    Check3->setCaption(QStringLiteral("過去にない総数を加える(&P)"));
    Check3->setToolTipText(QStringLiteral("過去にない総数を下記の条件で加えます"));
    Label2->move(3240, 240, 5760, 480);
    Label2->setWordWrap(true);
    Label2->setCaption(QStringLiteral(
        "※先に総数を決定する場合のみ有効　確率で総数を決定する場合は過去にない総数は自然に含まれます。"));
    Label2->setForeColor(kLightRed);

    struct BandRow {
        Label* lo; UpDown* loUd; Label* mid; Label* hi; UpDown* hiUd; Label* wo; Label* rate;
        UpDown* rateUd; Label* tail;
    };
    const BandRow rows[2] = {
        {lbl001, UpDown4, Label24, lbl002, UpDown5, Label21, lbl003, UpDown6, Label27},
        {lbl_001, UpDown7, Label28, lbl_002, UpDown8, Label30, lbl_003, UpDown9, Label32},
    };
    for (int r = 0; r < 2; ++r) {
        const int y = 780 + 380 * r;
        const BandRow& b = rows[r];
        b.lo->move(240, y, 480, 300);
        b.loUd->move(720, y - 30, 255, 360);
        b.mid->move(1020, y, 1560, 300);
        b.mid->setCaption(QStringLiteral("> 総数 Or 総数 >"));
        b.hi->move(2640, y, 480, 300);
        b.hiUd->move(3120, y - 30, 255, 360);
        b.wo->move(3420, y, 300, 300);
        b.wo->setCaption(QStringLiteral("を"));
        b.rate->move(3780, y, 480, 300);
        b.rateUd->move(4260, y - 30, 255, 360);
        b.tail->move(4560, y, 2000, 300);
        b.tail->setCaption(QStringLiteral("分の1の確率で追加"));
    }
    Label33->move(240, 1540, 1800, 300);
    Label33->setCaption(QStringLiteral("上記以外の総数を"));
    lbl004->move(2100, 1540, 480, 300);
    UpDown10->move(2580, 1510, 255, 360);
    Label35->move(2880, 1540, 2000, 300);
    Label35->setCaption(QStringLiteral("分の1の確率で追加"));

    // Range and start value per spinner, with the label that shows it. restoreSettings holds the
    // same numbers in its Band table and they must agree. No upper limit may exceed 255, since
    // UpDownBand_Change stores the value in one byte; the highest now is 250.
    struct Spin { UpDown* ud; Label* lbl; int lo, hi, v; };
    const Spin spins[7] = {
        {UpDown4, lbl001, 30, 50, 40},    {UpDown5, lbl002, 214, 234, 224},
        {UpDown6, lbl003, 1, 250, 30},    {UpDown7, lbl_001, 60, 80, 70},
        {UpDown8, lbl_002, 184, 204, 194}, {UpDown9, lbl_003, 1, 250, 15},
        {UpDown10, lbl004, 1, 250, 3},
    };
    for (const Spin& s : spins) {
        s.ud->setRange(s.lo, s.hi);
        s.ud->setIncrement(1);
        s.ud->setValue(s.v);
        s.ud->setToolTipText(QStringLiteral("数値を変更します"));
        s.lbl->setCaption(QString::number(s.v));
        s.lbl->setAlignment(1);
    }
    for (Label* l : {Label24, Label21, Label27, Label28, Label30, Label32, Label33, Label35})
        l->setForeColor(kLightYellowText);

    // ---- the row under the frames
    lngCmdTop = 6720;
    Check1->move(120, 6720, 2040, 420);
    Check1->setCaption(QStringLiteral("総数に拘らない(&Q)"));
    Command6->move(2280, 6720, 1440, 420);
    Command6->setCaption(QStringLiteral("手動更新(&V)"));
    Command6->setToolTipText(QStringLiteral("サーバーにデータがアップロードされていない時間帯でも手動で追加または変更出来ます"));
    Command6->setBackColor(kWhite);
    Command2->move(3840, 6720, 1200, 420);
    Command2->setCaption(QStringLiteral("メモ(&U)"));
    Command2->setToolTipText(QStringLiteral("「メモ」フォームを起動していない場合は起動します"));
    Command8->move(5160, 6720, 480, 420);
    Command8->setCaption(QStringLiteral("？"));
    Command3->move(5760, 6720, 1440, 420);
    Command3->setCaption(QStringLiteral("終了(&W)"));
    Command1->move(7320, 6720, 1800, 420);
    Command1->setCaption(QStringLiteral("次へ(&T)"));
    Command1->setToolTipText(kTipToSosu);
    Option2[0]->move(120, 7080, 2400, 300);
    Option2[0]->setCaption(QStringLiteral("ＩＥで開く(&R)"));
    Option2[1]->move(2640, 7080, 4000, 300);
    Option2[1]->setCaption(QStringLiteral("ＵＲＬをクリップボードにコピー(&S)"));
}

void frmData::wire()
{
    Option1.forEach([this](int i, OptionButton* o) {
        o->Click = [this, i] { Option1_Click(i); };
        o->MouseDown = [this](int, int, double, double) { prcSelClear(); };
    });
    UpDown11->Change = [this] { UpDown11_Change(); };
    // Builds a click handler for a label beside an option, so that clicking the words picks the
    // option too. The index is captured by value because the handler outlives this call.
    auto selectOpt1 = [this](int i) {
        return [this, i] {
            Option1[i]->setValue(true);
            prcSelClear();
        };
    };
    Label1->Click = selectOpt1(2);
    Label3->Click = selectOpt1(2);
    Label22->Click = selectOpt1(1);
    lblDatasu->Click = selectOpt1(1);
    Text3->KeyPress = [this](int& k) { Text3_KeyPress(k); };
    Text3->Change = [this] { Text3_Change(); };
    Text3->MouseDown = [this](int, int, double, double) { prcSelClear(); };

    Option3.forEach([this](int i, OptionButton* o) {
        o->Click = [this, i] { Option3_Click(i); };
        o->MouseDown = [this](int, int, double, double) { prcSelClear(); };
    });
    Option6.forEach([this](int i, OptionButton* o) {
        o->Click = [this, i] { Option6_Click(i); };
        o->MouseUp = [this](int, int, double, double) { prcSelClear(); };
    });
    UpDown1->Change = [this] { UpDown1_Change(); };
    Option5.forEach([this](int i, OptionButton* o) {
        o->Click = [this, i] { Option5_Click(i); };
        o->MouseDown = [this](int, int, double, double) { prcSelClear(); };
    });
    Check2->Click = [this] { Check2_Click(); };
    Text1->Change = [this] { Text1_Change(); };
    Text1->Click = [this] { prcSelClear(); };
    Command7->Click = [this] { Command7_Click(); };
    Combo1->Click = [this] { Combo1_Click(); };
    Combo1->Change = [this] { Combo1_Change(); };
    Combo1->GotFocus = [this] { List1->setListIndex(-1); };
    Check5->Click = [this] { Check5_Click(); };
    Check5->MouseMove = [this](int, int, double, double) {
        // The tip is chosen by comparing the caption, so this literal has to match the one that
        // Check5_Click and restoreSettings set.
        Check5->setToolTipText(Check5->caption() == QStringLiteral("♪ON")
                                   ? QStringLiteral("サウンドがONの状態")
                                   : QStringLiteral("サウンドがOFFの状態"));
    };
    Option2.forEach([this](int i, OptionButton* o) {
        o->Click = [this, i] { Option2_Click(i); };
        o->MouseDown = [this](int, int, double, double) { prcSelClear(); };
        o->MouseMove = [this](int, int, double, double) {
            const QString tip = QStringLiteral(
                "「？」のコマンド(ヘルプ)を実行時に操作方法の説明をIEで起動するかURLをクリップボードにコピーするかを選択します");
            Option2[0]->setToolTipText(tip);
            Option2[1]->setToolTipText(tip);
        };
    });
    Check4->Click = [this] { Check4_Click(); };
    for (UpDown* u : {UpDown4, UpDown5, UpDown6, UpDown7, UpDown8, UpDown9, UpDown10})
        u->Change = [this, u] { UpDownBand_Change(u); };
    Check1->Click = [this] { Check1_Click(); };
    Check1->MouseMove = [this](int, int, double, double) {
        Check1->setToolTipText(QStringLiteral("総数に全く拘らない場合はチェックを入れて下さい"));
    };
    Check3->Click = [this] { Check3_Click(); };
    for (CheckBox* c : {Check1, Check2, Check3, Check4})
        c->MouseDown = [this](int, int, double, double) { prcSelClear(); };
    Command7->MouseDown = [this](int, int, double, double) { prcSelClear(); };
    Text2->Change = [this] { Text2_Change(); };
    Text2->MouseDown = [this](int, int, double, double) { prcSelClear(); };
    Command5->Click = [this] { Command5_Click(); };
    Command9->Click = [this] { Command9_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    List1->MouseDown = [this](int, int, double, double) { List1_MouseDown(); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command3->MouseMove = [this](int, int, double, double) {
        Command3->setToolTipText(QStringLiteral("「Hoshikazu」を終了します"));
    };
    Command6->Click = [this] { Command6_Click(); };
    Command6->MouseMove = [this](int, int, double, double) { Command6_MouseMove(); };
    Command8->Click = [this] { Command8_Click(); };
    Command8->MouseMove = [this](int, int, double, double) { Command8_MouseMove(); };
    Command1->Click = [this] { Command1_Click(); };
    Command1->MouseDown = [this](int, int, double, double) { Command1_MouseDown(); };

    struct Tip { Frame* f; const char* tip; };
    const Tip tips[] = {
        {Frame1, "データ数を決定します、途中での変更は出来ません、変更する場合はこの画面に戻るか1周して変更して下さい。"},
        {Frame2, "曜日データを決定します、後でも変更が可能です"},
        {Frame3, "シャッフルのロジックを決めます"},
        {Frame4, "PCのスペックによって数値を変えて下さい"},
        {Frame5, "思いついた言葉を設定すると微妙にタイミングが左右されます"},
        {Frame6, "予想した出目をアプリケーションディレクトリの「LogFolder」に保存します"},
        {Frame7, "乱数を決定します"},
        {Frame9, "最後に「予想」コマンドを実行の際に微妙なタイミングを閃きで選べます"},
    };
    // The table is local to wire(), so each handler keeps its own copies of the frame pointer and
    // of the converted text.
    for (const Tip& t : tips) {
        Frame* f = t.f;
        const QString tip = QString::fromUtf8(t.tip);
        f->MouseMove = [f, tip](int, int, double, double) { f->setToolTipText(tip); };
    }
    // Kept out of the table because its tip depends on whether Check3 is ticked at the moment.
    Frame8->MouseMove = [this](int, int, double, double) {
        Frame8->setToolTipText(Check3->value() == 1 ? QStringLiteral("過去にない総数を追加します") : QString());
    };
    for (Frame* f : {Frame1, Frame2, Frame3, Frame4, Frame5, Frame6, Frame7, Frame8, Frame9, Frame10})
        f->MouseDown = [this](int, int, double, double) { prcSelClear(); };
    for (Label* l : {Label2, Label4, Label5, Label6, Label7, Label8, Label21, Label23, Label24,
                     Label25, Label27, Label28, Label30, Label32, Label33, Label35, lbl001, lbl002,
                     lbl003, lbl004, lbl_001, lbl_002, lbl_003, lblNewKaisu, lblRs})
        l->Click = [this] { prcSelClear(); };
}

// ---------------------------------------------------------------------------
// ending the program from this screen

void frmData::endProgram(const QString& message, MsgIcon icon, bool eraseArrays)
{
    if (app_.st.bytEnd == 0 && !message.isEmpty())
        msgBox(app_, message, icon);
    if (eraseArrays)
        eraseEndArrays(app_.st);
    app_.st.bytEndErr = 1;
    if (app_.unloadMain)
        app_.unloadMain();
}

// ---------------------------------------------------------------------------
// opening

void frmData::Form_Load()
{
    try {
        loadScreen();
    } catch (...) {
        // Whatever broke half-way, the load cannot leave a usable screen behind.
        app_.st.bytErr = 0;
        unloadWait(app_);
        endProgram(QStringLiteral("データを更新中に何らかのエラーをしました、終了します。"),
                   MsgIcon::Exclamation, false);
    }
}

// Opens the screen in a fixed order. idleMainWindow must run before historyDecision because it
// computes intKaisu, the draw count the file is measured against, and the sums must follow the
// history they are computed from. showForm is called once history, sums and start draw are in
// place. A return after bytEnd is silent because the program is already closing.
void frmData::loadScreen()
{
    AppState& st = app_.st;
    // Until restoreSettings has filled the controls, Form_QueryUnload must not copy them into
    // AppState, or an empty list and an empty word box would wipe the stored values.
    controlsRestored_ = false;
    opened_ = false;
    doEvents(app_);
    lngCmdTop = 0;
    st.strStartPage.clear();
    st.strInfo.clear();
    st.bytTkUp = 0;

    // The later wizard screens close first; their closing handlers refuse unless armed.
    for (const char* name : {"frmSosu", "frmKosu"}) {
        closeWizardScreen(app_, QString::fromLatin1(name));
        // Waits for the screen to be really gone while messages are pumped. An error or the ending
        // flag breaks the wait, so a screen that refuses to close cannot hold it once either is
        // raised.
        while (fncFormLoaded(app_, QString::fromLatin1(name)) && st.bytErr != 1 && st.bytEnd != 1)
            doEvents(app_);
    }

    setCloseBoxEnabled(false);

    if (!clockConfirmed(app_)) {
        unloadWait(app_);
        endProgram(timeCheckFailedText(), MsgIcon::Information, true);
        return;
    }
    const QDateTime now = app_.svc.clock->now();
    if (datarules::inOpeningUpdateWindow(now)) {
        unloadWait(app_);
        endProgram(QStringLiteral("ただ今の時間帯前後(火、金の12：58～13：05)はサーバーでデータを更新していますので「Hoshikazu」を終了します。"),
                   MsgIcon::Information, true);
        return;
    }

    // nextTimeAllows later measures from this stamp how long the screen has been open. It uses the
    // same reading of the clock as the update-period test above.
    st.strDataTime = vbFormatDate(now, QStringLiteral("yyyy/mm/dd hh:nn"));
    if (app_.fMain)
        app_.fMain->hideForm();

    restoreSettings();
    controlsRestored_ = true;

    if (st.bytEnd == 1 || st.bytErr == 1) {
        unloadWait(app_);
        return;
    }

    idleMainWindow();

    if (st.bytEnd == 1)
        return;
    if (st.bytErr == 1) {
        st.bytEndErr = 1;
        unloadWait(app_);
        endProgram(QStringLiteral("「データ数決定画面」を表示中にエラーしました、終了します。"),
                   MsgIcon::Exclamation, false);
        return;
    }

    int lineCount = 0;
    if (!historyDecision(&lineCount))
        return;

    prcSosuCalc(app_);
    if (st.bytEnd == 1)
        return;
    if (st.bytErr == 1) {
        unloadWait(app_);
        endProgram(QStringLiteral("総数を計算中にエラーしました、終了します。"), MsgIcon::Exclamation, false);
        return;
    }

    if (st.bytHelpIE == 1)
        Option2[0]->setValue(true);
    else
        Option2[1]->setValue(true);
    Command8->setToolTipText(st.bytHelpIE == 1 ? kTipHelpIE : kTipHelpClip);

    const int newest = datarules::newestDrawNumber(lineCount, st.intKaisu);
    lblNewKaisu->setCaption(QStringLiteral("第%1回").arg(newest));

    // Keeps the start draw at least 50 behind the newest. With newest 1900, a stored 1850 stays,
    // while 1851, 0 or a negative number becomes 500.
    if (st.intFromKaisu > newest - 50 || st.intFromKaisu <= 0)
        st.intFromKaisu = 500;
    Text3->setText(QString::number(st.intFromKaisu));

    doEvents(app_);
    UpDown11->setMax(datarules::dataCountMax(newest));

    unloadWait(app_);
    showForm();
    opened_ = true;

    manualUpdateButtonState();

    st.lngRendaWait = 10;
    st.bytRendaCnt = 0;
    st.bytKakurituSettei = 0;
    st.bytWizStep = 1;
    // Opened by a step (the main window's condition setting, a way back, a
    // landing), this screen is shown while the step still runs: the step holds
    // the flag until it has landed.
    clearBusyOutsideStep(app_);
}

// Decides between the history file and the server by comparing the file's line count with
// intKaisu. Expecting 1500 draws, a count of 1499 fetches, 1500 reads the file, and 1501 reads it
// and raises bytDrawNight. A missing file or a count of 0 also fetches. True means the opening may
// go on; false means the program is ending.
bool frmData::historyDecision(int* lineCount)
{
    AppState& st = app_.st;
    const QString path = historyFilePath(st.strAppPath);
    *lineCount = 0;
    bool fetch = !QFileInfo::exists(path);
    if (!fetch) {
        *lineCount = fncDemeDataCount(app_);
        fetch = *lineCount == 0;
        if (!fetch) {
            st.bytDrawNight = *lineCount > st.intKaisu ? 1 : 0;
            fetch = *lineCount < st.intKaisu;
        }
    }

    if (!fetch) {
        prcDemeDataOpen(app_);
        if (st.bytEnd == 1)
            return false;
        if (st.bytErr != 1)
            return true;
        // An unreadable file is always replaced from the server.
        clearBusyOutsideStep(app_);
        // This fetch runs whatever bytDataUpdated says, because without it there would be no
        // readable history at all. It leaves that flag unchanged.
        prcDataUpdate(app_);
        if (st.bytEnd == 1)
            return false;
        if (st.bytErr == 1) {
            hideForm();
            unloadWait(app_);
            endProgram(QStringLiteral("データを更新中にエラーしました、終了します。"), MsgIcon::Exclamation, false);
            return false;
        }
        if (st.bytErr == 2)
            st.bytErr = 0;  // the empty history makes the sums fail and report it
        return true;
    }

    // With the flag raised, a missing or short file starts no second fetch, and the opening goes
    // on with the history text already in memory.
    if (st.bytDataUpdated != 0)
        return true;
    prcDataUpdate(app_);
    if (st.bytEnd == 1)
        return false;
    if (st.bytErr == 0) {
        st.bytDataUpdated = 1;
        st.bytDrawNight = 0;
        return true;
    }
    hideForm();
    unloadWait(app_);
    endProgram(st.bytErr == 2 ? QStringLiteral("サーバーからデータを取得出来ませんでした、終了します。")
                              : QStringLiteral("データを取得時に中止またはエラーしました、終了します。"),
               MsgIcon::Exclamation, false);
    return false;
}

// Copies the settings from AppState into the controls and repairs what is out of range on the way,
// in AppState as well as on screen. Setting a control can run its handler, which writes to
// AppState in turn, so some values are put aside first or set in a particular order.
void frmData::restoreSettings()
{
    AppState& st = app_.st;

    if (st.intDatasu < 50 || st.intDatasu > 1100)
        st.intDatasu = 500;
    // Setting UpDown11 can run UpDown11_Change, which picks the fixed-count option and through it
    // mode 1. The mode is therefore put aside and written back before the right option is chosen;
    // without that a stored 0 or 2 could be lost.
    const uint8_t mode = st.bytDataMode;
    lblDatasu->setCaption(QString::number(st.intDatasu));
    UpDown11->setValue(st.intDatasu);
    st.bytDataMode = mode;
    Option1[mode == 0 ? 0 : mode == 1 ? 1 : 2]->setValue(true);

    if (st.bytYoubi <= 2)
        Option3[st.bytYoubi]->setValue(true);

    Option6[st.bytShuffleType == 0 ? 0 : 1]->setValue(true);

    // Read before Check1 is set further down: ticking it moves the row up, and the lower top would
    // then be unknown when the box is cleared.
    lngCmdTop = Command1->top();

    Check2->setValue(st.bytRandKotoba == 1 ? 1 : 0);

    const QString word = st.strWord.rtrimmed();
    if (!word.isEmpty())
        Text1->setText(word);

    if (st.bytWaitNumShow == 1)
        Check4->setValue(1);

    // Slots holding 0 are skipped, so the values that remain stand in the list without gaps.
    for (uint8_t* slot : waitSlots(st))
        if (*slot != 0)
            List1->addItem(QString::number(*slot));
    updateWaitCountLabel();

    Option5[st.bytRndMode == 0 ? 0 : st.bytRndMode == 1 ? 1 : 2]->setValue(true);

    if (st.intRndDegree < 1 || st.intRndDegree > 1000)
        st.intRndDegree = 5;
    UpDown1->setValue(st.intRndDegree);
    lblRs->setCaption(QString::number(st.intRndDegree));

    Combo1->clear();
    for (const QString& item : kLogItems)
        Combo1->addItem(item);
    if (st.intLogMax < 0 || st.intLogMax > 1000)
        st.intLogMax = 0;
    // Finds the stored limit among the combo's texts. 75 is at index 3 and is shown; 60 is not
    // listed, gives -1 and is reset to 0 with the no-log text. Index 0 and a miss share the same
    // branch.
    const int logIndex = st.intLogMax == 0 ? 0 : int(kLogItems.indexOf(QString::number(st.intLogMax)));
    if (logIndex <= 0) {
        st.intLogMax = 0;
        Combo1->setText(kLogNone);
    } else {
        Combo1->setText(kLogItems.at(logIndex));
    }

    if (st.bytNoSosu == 1) {
        Check1->setValue(1);
        Command1->setToolTipText(kTipToKosu);
    } else {
        Check1->setValue(0);
        Command1->setToolTipText(kTipToSosu);
    }

    if (st.bytSound == 1) {
        Check5->setValue(1);
        Check5->setCaption(QStringLiteral("♪ON"));
    } else {
        Check5->setValue(0);
        Check5->setCaption(QStringLiteral("♪OFF"));
    }

    if (st.bytNewSosu == 1) {
        Check3->setValue(1);
    } else {
        Check3->setValue(0);
        // Called directly so the grey state does not depend on Check3_Click running, which setting
        // an already clear box might not cause.
        setNeverSeenSums(false);
    }

    // One stored byte with its limits, default and controls. A byte outside its limits is replaced
    // by the default: bytNewLo1 at 0 becomes 40, at 35 it stays.
    struct Band { uint8_t* v; int lo, hi, def; Label* lbl; UpDown* ud; };
    const Band bands[7] = {
        {&st.bytNewLo1, 30, 50, 40, lbl001, UpDown4},    {&st.bytNewHi1, 214, 234, 224, lbl002, UpDown5},
        {&st.bytNewRate1, 1, 250, 30, lbl003, UpDown6},  {&st.bytNewLo2, 60, 80, 70, lbl_001, UpDown7},
        {&st.bytNewHi2, 184, 204, 194, lbl_002, UpDown8}, {&st.bytNewRate2, 1, 250, 15, lbl_003, UpDown9},
        {&st.bytNewRate3, 1, 250, 3, lbl004, UpDown10},
    };
    for (const Band& b : bands) {
        if (*b.v < b.lo || *b.v > b.hi)
            *b.v = uint8_t(b.def);
        b.lbl->setCaption(QString::number(*b.v));
        b.ud->setValue(*b.v);
    }
}

// Puts the main window into its waiting state, with question marks for the numbers, empty lists
// and commands switched off. It works without a main window too, in which case just the AppState
// values are reset. The draw count computed at the end is what historyDecision compares the file
// with.
void frmData::idleMainWindow()
{
    AppState& st = app_.st;
    if (frmMain* m = app_.fMain) {
        for (Label* l : {m->Label1, m->Label2, m->Label3, m->Label4, m->Label5, m->Label6})
            if (l)
                l->setCaption(QStringLiteral("?"));
        m->List1.clear();
        m->List2.clear();
        m->lst1All.clear();
        m->lst2All.clear();
        m->lst3All.clear();
        m->lstTempAll.clear();
    }
    // Drops an error left by an earlier step, so that loadScreen's test after this call reports
    // what happens from here on.
    st.bytErr = 0;
    if (frmMain* m = app_.fMain) {
        for (Shape* s : m->Shape10.controls())
            s->setFillColor(kWhite);
        if (m->Shape7) {
            m->Shape7->setBorderWidth(1);
            m->Shape7->setBorderColor(0x0000FF);
        }
        if (m->Label11)
            m->Label11->setCaption(QString());
        if (m->Command2) {
            m->Command2->setBackColor(kSysButtonFace);
            m->Command2->setEnabled(false);
        }
        for (QWidget* w : std::initializer_list<QWidget*>{m->Command4, m->Command10, m->Command5, m->UpDown1,
                                                          m->Check2, m->Command8, m->lblYks, m->Label24})
            if (w)
                w->setEnabled(false);
        if (m->Check1) {
            m->Check1->setEnabled(true);
            m->Check1->setVisible(true);
        }
        // The bytDemeJouken fields are wiped when the flag is 0 and Check4 is not ticked; either
        // one alone keeps them. Without a main window the flag decides by itself.
        const bool check4Ticked = m->Check4 && m->Check4->value() == 1;
        if (st.bytDemeJoukenOn == 0 && !check4Ticked) {
            st.bytDemeJoukenOn = 0;
            st.bytDemeJoukenOnHozon = 0;
            st.bytDemeJoukenPos1 = st.bytDemeJoukenPos2 = st.bytDemeJoukenPos3 = 0;
            st.bytDemeJoukenPos4 = st.bytDemeJoukenPos5 = st.bytDemeJoukenPos6 = 0;
        }
    } else if (st.bytDemeJoukenOn == 0) {
        st.bytDemeJoukenOnHozon = 0;
        st.bytDemeJoukenPos1 = st.bytDemeJoukenPos2 = st.bytDemeJoukenPos3 = 0;
        st.bytDemeJoukenPos4 = st.bytDemeJoukenPos5 = st.bytDemeJoukenPos6 = 0;
    }
    st.strJknValue.clear();
    st.intKaisu = prcKaisuCalc(app_.svc.clock->now(), appLoop(app_));
}

void frmData::manualUpdateButtonState()
{
    const datarules::ManualButton b =
        datarules::manualUpdateButton(app_.svc.clock->now(), app_.st.bytDrawNight == 1);
    Command6->setBackColor(b.backColor);
    Command6->setEnabled(b.enabled);
}

// ---------------------------------------------------------------------------
// closing

void frmData::Form_QueryUnload(bool& cancel, UnloadMode)
{
    AppState& st = app_.st;
    if (st.bytDataUnload == 0)
        cancel = true;
    doEvents(app_);
    if (controlsRestored_) {
        storeWaitValues();
        // An empty box gives 0 and keeps the earlier start draw. So does a number vbCInt cannot
        // convert.
        const double from = vbVal(Text3->text());
        if (from > 0) {
            if (auto v = vbCInt(from))
                st.intFromKaisu = *v;
        }
        // Here just an emptied box is carried over; a word that is present reaches strWord through
        // nextWordDigit.
        if (Text1->text().isEmpty())
            st.strWord = QString();
    }
    st.bytDataUnload = 0;
}

void frmData::storeWaitValues()
{
    // Every slot is written: a value deleted from the list must not come back
    // at the next opening.
    auto slot = waitSlots(app_.st);
    for (int i = 0; i < 10; ++i) {
        uint8_t v = 0;
        // Rows past the end of the list store 0, and so does a text that is no byte. A list of 7
        // and 12 gives the slots 7, 12 and eight zeros.
        if (i < List1->listCount()) {
            if (auto b = vbCByte(List1->list(i).trimmed()))
                v = *b;
        }
        *slot[size_t(i)] = v;
    }
}

// ---------------------------------------------------------------------------
// settings controls

void frmData::prcSelClear()
{
    if (QLineEdit* e = Combo1->lineEdit())
        e->deselect();
    List1->setListIndex(-1);
}

void frmData::Option1_Click(int)
{
    prcSelClear();
    app_.st.bytDataMode = Option1[0]->value() ? 0 : Option1[1]->value() ? 1 : 2;
}

void frmData::UpDown11_Change()
{
    lblDatasu->setCaption(QString::number(UpDown11->value()));
    app_.st.intDatasu = int16_t(vbVal(lblDatasu->caption()));
    Option1[1]->setValue(true);
    prcSelClear();
}

void frmData::Text3_KeyPress(int& keyAscii)
{
    // Lets control keys such as Backspace through, with the hyphen and the digits 0 to 9. Setting
    // keyAscii to 0 makes the key vanish after the beep.
    if (keyAscii < 32 || keyAscii == 45 || (keyAscii >= 48 && keyAscii <= 57))
        return;
    QApplication::beep();
    keyAscii = 0;
}

// Checks the text as a whole, since a paste can bring characters the key filter has not seen. One
// character that is not an ASCII digit empties the box. Each setText runs this method again, so
// the outer call returns straight after it.
void frmData::Text3_Change()
{
    QString t = Text3->text();
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    if (t != Text3->text()) {
        Text3->setText(t);
        return;  // the nested change has done the rest
    }
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            Text3->setText(QString());
            return;
        }
    }
    prcSelClear();
}

void frmData::Option3_Click(int)
{
    prcSelClear();
    const int i = selectedIndex(Option3);
    if (i >= 0)
        app_.st.bytYoubi = uint8_t(i);
}

void frmData::Option6_Click(int)
{
    app_.st.bytShuffleType = Option6[0]->value() ? 0 : 1;
    prcSelClear();
}

void frmData::UpDown1_Change()
{
    app_.st.intRndDegree = int16_t(UpDown1->value());
    lblRs->setCaption(QString::number(app_.st.intRndDegree));
    prcSelClear();
}

void frmData::Option5_Click(int)
{
    prcSelClear();
    app_.st.bytRndMode = Option5[0]->value() ? 0 : Option5[1]->value() ? 1 : 2;
}

void frmData::Check2_Click()
{
    prcSelClear();
    app_.st.bytRandKotoba = Check2->value() == 1 ? 1 : 0;
}

void frmData::Text1_Change()
{
    prcSelClear();
    QString t = Text1->text();
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    // Setting the cleaned text runs this method again, and that nested call updates the counter.
    if (t != Text1->text()) {
        Text1->setText(t);
        return;
    }
    const int n = int(t.size());
    Label7->setCaption(QStringLiteral("%1/10").arg(n));
    Label7->setForeColor(n >= 10 ? kGreen : kWhite);
}

void frmData::Command7_Click()
{
    prcSelClear();
    Text1->setText(QString());
    app_.st.strWord = QString();
}

void frmData::Combo1_Click()
{
    prcSelClear();
    Combo1_Change();
}

// Accepts the combo's text if it is one of kLogItems and otherwise resets the combo. "75" stores
// 75; "60" is not found, so the limit becomes 0 and the no-log text is put back. That setText may
// run this method again, which then ends at the first test.
void frmData::Combo1_Change()
{
    const QString t = Combo1->text();
    if (t == kLogNone) {
        app_.st.intLogMax = 0;
        return;
    }
    const qsizetype i = kLogItems.indexOf(t);
    if (i > 0) {
        app_.st.intLogMax = int16_t(t.toInt());
        return;
    }
    app_.st.intLogMax = 0;
    Combo1->setText(kLogNone);
}

void frmData::Check5_Click()
{
    prcSelClear();
    if (Check5->value() == 1) {
        Check5->setCaption(QStringLiteral("♪ON"));
        app_.st.bytSound = 1;
    } else {
        Check5->setCaption(QStringLiteral("♪OFF"));
        app_.st.bytSound = 0;
    }
}

void frmData::Option2_Click(int)
{
    prcSelClear();
    const bool ie = Option2[0]->value();
    app_.st.bytHelpIE = ie ? 1 : 0;
    const QString tip = ie ? kTipHelpIE : kTipHelpClip;
    Command8->setToolTipText(tip);
    if (app_.fMain && app_.fMain->Command9)
        app_.fMain->Command9->setToolTipText(tip);
}

void frmData::Check4_Click()
{
    prcSelClear();
    app_.st.bytWaitNumShow = Check4->value() == 1 ? 1 : 0;
}

// Copies one spinner to its label and its AppState byte. The cast to uint8_t loses nothing because
// the ranges set in designControls end at 250 or lower.
void frmData::UpDownBand_Change(UpDown* u)
{
    AppState& st = app_.st;
    const uint8_t v = uint8_t(u->value());
    const QString text = QString::number(u->value());
    if (u == UpDown4) { lbl001->setCaption(text); st.bytNewLo1 = v; }
    else if (u == UpDown5) { lbl002->setCaption(text); st.bytNewHi1 = v; }
    else if (u == UpDown6) { lbl003->setCaption(text); st.bytNewRate1 = v; }
    else if (u == UpDown7) { lbl_001->setCaption(text); st.bytNewLo2 = v; }
    else if (u == UpDown8) { lbl_002->setCaption(text); st.bytNewHi2 = v; }
    else if (u == UpDown9) { lbl_003->setCaption(text); st.bytNewRate2 = v; }
    else if (u == UpDown10) { lbl004->setCaption(text); st.bytNewRate3 = v; }
    prcSelClear();
}

void frmData::moveButtonRow(int top)
{
    for (CommandButton* b : {Command1, Command2, Command3, Command6, Command8})
        b->setTop(top);
    Check1->setTop(top);
    Option2[0]->setTop(top + 360);
    Option2[1]->setTop(top + 360);
}

// Ticked, the sum plays no part: Frame8 is hidden, the button row moves up into its place and the
// window shrinks. Cleared, the row returns to lngCmdTop, so that field has to be read while the
// row is in its lower position.
void frmData::Check1_Click()
{
    prcSelClear();
    // Resizes the window and centres it vertically. On a screen 16200 twips high a window of 6000
    // gets the top (16200 - 6000) / 2 = 5100. Without a screen the window's own height stands in
    // and the top is 0.
    auto placeWindow = [this](int h, int shapeCut) {
        int screenH = h;
        if (QScreen* scr = QGuiApplication::primaryScreen())
            screenH = pxToTwips(scr->geometry().height());
        move(Form::kKeep, (screenH - h) / 2, Form::kKeep, h);
        Shape1->setHeight(h - shapeCut);
    };
    if (Check1->value() == 1) {
        app_.st.bytNoSosu = 1;
        Frame8->setEnabled(false);
        Frame8->setVisible(false);
        moveButtonRow(Frame8->top());
        placeWindow(kHeightNoSums, 695);
        // The never-seen sums matter when a sum is chosen first, so they are switched off with it.
        // Clearing the box leads to Check3_Click, which resets bytNewSosu, and the user is told.
        if (Check3->value() == 1) {
            Check3->setValue(0);
            unloadWait(app_);
            msgBox(app_, QStringLiteral("「過去にない総数を加える」のチェックを外しました。"), MsgIcon::Information);
        }
        Command1->setToolTipText(kTipToKosu);
        app_.st.intSosu = 150;
    } else {
        app_.st.bytNoSosu = 0;
        Frame8->setEnabled(true);
        Frame8->setVisible(true);
        moveButtonRow(lngCmdTop);
        placeWindow(kHeightWithSums, 720);
        Command1->setToolTipText(kTipToSosu);
    }
}

// The fixed words stay enabled and show the state by colour alone, grey for off; the spinners and
// the number labels are switched on or off.
void frmData::setNeverSeenSums(bool on)
{
    for (UpDown* u : {UpDown4, UpDown5, UpDown6, UpDown7, UpDown8, UpDown9, UpDown10})
        u->setEnabled(on);
    for (Label* l : {Label24, Label21, Label27, Label28, Label30, Label32, Label33, Label35}) {
        l->setEnabled(true);
        l->setForeColor(on ? kLightYellowText : kGrey);
    }
    for (Label* l : {lbl001, lbl002, lbl003, lbl_001, lbl_002, lbl_003, lbl004})
        l->setEnabled(on);
    Label2->setEnabled(true);
    Label2->setForeColor(on ? kLightRed : kGrey);
}

void frmData::Check3_Click()
{
    prcSelClear();
    // The two options exclude each other. The case also arises in restoreSettings, where Check1 is
    // set before Check3: if both are stored as on, Check3 is taken back here and bytNewSosu
    // becomes 0.
    if (Check3->value() == 1 && Check1->value() == 1) {
        Check3->setValue(0);  // its handler turns the option off
        return;
    }
    if (Check3->value() == 1) {
        app_.st.bytNewSosu = 1;
        setNeverSeenSums(true);
    } else {
        app_.st.bytNewSosu = 0;
        setNeverSeenSums(false);
    }
}

void frmData::updateWaitCountLabel()
{
    const int n = List1->listCount();
    Label6->setCaption(QStringLiteral("%1/10").arg(n));
    Label6->setForeColor(n >= 10 ? kRed : n >= 1 ? kGreen : kWhite);
}

void frmData::Text2_Change()
{
    prcSelClear();
    QString t = Text2->text();
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    if (t != Text2->text()) {
        Text2->setText(t);
        return;
    }
    // Full-width digits fail this comparison as well, which is why the message asks for half-width
    // ones.
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            unloadWait(app_);
            msgBox(app_, QStringLiteral("半角数字以外は使用できません。"), MsgIcon::Information);
            Text2->setText(QString());
            return;
        }
    }
}

// Adds the number in Text2 to the wait list after testing, in order, for an empty box, the range 5
// to 99, a full list and a duplicate. The box is emptied on success and keeps its text after a
// refusal, so the user can correct it. The slots in AppState are not touched; storeWaitValues
// copies the list later.
void frmData::Command5_Click()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    prcSelClear();
    const QString t = Text2->text().trimmed();
    const double v = vbVal(t);
    if (t.isEmpty()) {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("数値を入力して下さい。"), MsgIcon::Information);
    } else if (v < 5 || v > 99) {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("5～99までの数値のみ有効です。"), MsgIcon::Information);
    } else {
        doEvents(app_);
        if (List1->listCount() > 9) {
            unloadWait(app_);
            msgBox(app_, QStringLiteral("追加出来る数は10個までです。"), MsgIcon::Information);
            updateWaitCountLabel();
        } else {
            bool dup = false;
            // Compared as numbers, so "07" counts as a duplicate of 7. The list stores the plain
            // form, "7".
            for (int i = 0; i < 10 && i < List1->listCount(); ++i)
                if (vbVal(List1->list(i)) == v)
                    dup = true;
            if (dup) {
                unloadWait(app_);
                msgBox(app_, QStringLiteral("同じ数値がリストにあります。"), MsgIcon::Information);
            } else {
                List1->addItem(QString::number(qint64(v)));
                Text2->setText(QString());
                updateWaitCountLabel();
            }
        }
    }
}

void frmData::Command9_Click()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    if (List1->listCount() == 0) {
        msgBox(app_, QStringLiteral("リストに数値がありません。"), MsgIcon::Information);
    } else if (List1->listIndex() < 0) {
        msgBox(app_, QStringLiteral("リストから削除する数値を選択して下さい。"), MsgIcon::Information);
    } else {
        // The row index is still valid here because nothing before it calls prcSelClear. At most
        // nine values are left afterwards, so the red of a full list cannot occur.
        List1->removeItem(List1->listIndex());
        const int n = List1->listCount();
        Label6->setCaption(QStringLiteral("%1/10").arg(n));
        Label6->setForeColor(n == 0 ? kWhite : kGreen);
    }
}

void frmData::Command4_Click()
{
    List1->clear();
    // The slots are zeroed together with the list. Single deletions reach them later, through
    // storeWaitValues.
    for (uint8_t* slot : waitSlots(app_.st))
        *slot = 0;
    Label6->setCaption(QStringLiteral("0/10"));
    Label6->setForeColor(kWhite);
}

void frmData::List1_MouseDown()
{
    // Messages are pumped first so the list can take the click as its own selection; if no row is
    // selected after that, the first one is.
    doEvents(app_);
    if (List1->listCount() > 0 && List1->listIndex() < 0)
        List1->setListIndex(0);
}

void frmData::Command2_Click()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    bringUpMemo(app_);
    prcSelClear();
}

void frmData::Command3_Click()
{
    if (app_.unloadMain)
        app_.unloadMain();
}

void frmData::Command8_Click()
{
    prcSelClear();
    // The help routine takes bytBusy itself and returns at once while it is held,
    // so it must not be taken here first.
    helpCommand(app_);
}

void frmData::Command8_MouseMove()
{
    Command8->setToolTipText(app_.st.bytHelpIE == 1 ? QStringLiteral("ヘルプをIEで起動します")
                                                    : QStringLiteral("ヘルプのURLをクリップボードにコピーします"));
}

// ---------------------------------------------------------------------------
// the manual-update window

void frmData::Command6_MouseMove()
{
    Command6->setToolTipText(QStringLiteral(
        "抽選直後から翌日午後13:00にかけてサーバーのデータが更新されていない時間帯に手動でもデータを更新出来ます"));
}

void frmData::Command6_Click()
{
    prcSelClear();
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    if (!checkClockOrTell(app_)) {
        // told already
    } else if (datarules::inCommandUpdateWindow(app_.svc.clock->now())) {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("ただ今の時間帯前後(火、金の12：55～13：05)はサーバーでデータを更新していますのでこのコマンドは使用出来ません。"),
               MsgIcon::Information);
    } else if (app_.fAddData) {
        app_.fAddData->showForm();
        prcWaitAddData(app_);
    }
}

// ---------------------------------------------------------------------------
// the next command

// A press runs the step at once. Its release comes to the button only when the
// step ended quickly with this screen shown again (the next screen's opening
// stopped): the click then ends the press instead of running the step twice.
void frmData::Command1_Click()
{
    // A click that follows a press which already ran the step is used up here. One without such a
    // press still runs the step.
    if (CommandGuard::clickEndsPress(app_.st))
        return;
    app_.st.bytMouseDown = 0;
    prcNext();
}

void frmData::Command1_MouseDown()
{
    app_.st.bytMouseDown = 0;
    prcNext();
    CommandGuard::ranOnPress(app_.st);
}

void frmData::backToScreen()
{
    showForm();
}

// Stores the word and, when words are to steer the randomness, its digit. With the option off, the
// word is kept and bytWordNum stays as it was. With it on and the box empty, the option is cleared
// on screen and in AppState. With it on and a word given, datarules::wordDigit supplies
// bytWordNum. The result is true in each case, so nextSteps does not test it.
bool frmData::nextWordDigit()
{
    AppState& st = app_.st;
    if (st.bytRandKotoba != 1) {
        st.strWord = Text1->text();
    } else if (Text1->text().isEmpty()) {
        Check2->setValue(0);
        st.strWord = QString();
        st.bytRandKotoba = 0;
    } else {
        st.strWord = Text1->text();
        doEvents(app_);
        st.bytWordNum = datarules::wordDigit(Text1->text());
    }
    return true;
}

// Finds the k-th line end of a text as the cut does, one line end at a time with
// the messages pumped between, so a cancel is seen within one line. -1: fewer
// line ends; -2: stopped by a flag.
static qsizetype kthLineEnd(App& app, const QString& text, int k)
{
    // Starting at -2 makes the first search begin at 0, and pos + 2 then steps over the line end
    // just found. For "a\r\nb\r\n" and k = 2 the searches start at 0 and 3 and find 1 and 4, so
    // the result is 4; k = 3 gives -1. A k below 1 would skip the loop and return -2, the value
    // for a stop, so the caller must rule it out.
    qsizetype pos = -2;
    for (int i = 0; i < k; ++i) {
        doEvents(app);
        if (app.st.bytErr == 1 || app.st.bytEnd == 1)
            return -2;
        pos = text.indexOf(QStringLiteral("\r\n"), pos + 2);
        if (pos < 0)
            return -1;
    }
    return pos;
}

// Works out how many lines from the top of the history belong to the chosen set and proves that
// both texts have them. Nothing is cut yet; nextCutChosen does that. In mode 0 the whole text is
// used and no search is needed. On false the screen is back or the program is closing.
bool frmData::nextCut(int* kOut)
{
    AppState& st = app_.st;
    int k = st.intDemeDataCnt;
    if (st.bytDataMode == 1) {
        k = st.intDatasu;
    } else if (st.bytDataMode == 2) {
        st.intFromKaisu = vbCInt(Text3->text()).value_or(0);
        // The newest draw is the first line, so a start draw selects lines from the top. With 1900
        // lines and start draw 500, k = 1900 - 499 = 1401, the draws 500 to 1900. A start draw
        // that cannot be converted becomes 0, asks for 1901 lines and is refused below.
        k = st.intDemeDataCnt - (st.intFromKaisu - 1);
    }
    if (st.bytDataMode == 1 || st.bytDataMode == 2) {
        // History and sums pair up line by line, so a sum text with too few lines is refused just
        // like a short history.
        for (const QString* text : {&st.strSelData, &st.strSelSosu}) {
            // A set of no draw at all is as wrong as one past the end of the history.
            const qsizetype pos = k < 1 ? -1 : kthLineEnd(app_, *text, k);
            if (pos == -2) {
                if (st.bytEnd == 1) {
                    return false;
                }
                st.bytErr = 0;
                unloadWait(app_);
                backToScreen();
                return false;
            }
            if (pos < 0) {
                unloadWait(app_);
                msgBox(app_, QStringLiteral("データが正しくありません。"), MsgIcon::Exclamation);
                backToScreen();
                return false;
            }
        }
    }
    st.intListCount = int16_t(k);
    *kOut = k;
    return true;
}

void frmData::prcNext()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    // Declared before the guard and therefore destroyed after it: the command's hold is released
    // first, then the step ends. Both are set up outside the try block, so they still stand while
    // nextFailure shows its message.
    WizardStep step(app_, this);
    CommandGuard cmd(st, this);
    try {
        nextSteps();
    } catch (...) {
        nextFailure();
    }
}

// Any failure once the command has started its work: nothing of the step is
// trusted, and the user is back on the screen.
void frmData::nextFailure()
{
    AppState& st = app_.st;
    st.bytErr = 0;
    unloadWait(app_);
    // No message is shown when endProgram has run, the program is ending or bytDataGetErr is
    // already set. That last flag is cleared after this test, so it silences one failure and not
    // the following ones.
    if (st.bytEndErr != 1 && st.bytDataGetErr == 0 && st.bytEnd != 1)
        msgBox(app_, QStringLiteral("データを取得時に何らかのエラーです。"), MsgIcon::Exclamation);
    st.bytDataGetErr = 0;
    backToScreen();
}

// The command in its order. A step that ends the command puts the screen back (or
// ends the program) itself and returns false.
void frmData::nextSteps()
{
    AppState& st = app_.st;
    QDateTime now;
    if (!nextTimeAllows(&now))         // clock check, update window, time limits
        return;
    // Uses the very time that passed the check above, so the check and the draw count cannot fall
    // on two sides of an update.
    st.intKaisu = prcKaisuCalc(now, appLoop(app_));
    if (!nextStartDrawAccepted())      // the newest draw, "第何回以降"
        return;
    // From here on a bytErr of 1 means a cancel or error of this command. An old value would make
    // nextGoesOn stop it for no reason.
    st.bytErr = 0;
    nextWordDigit();                   // the favourite word's digit
    if (!nextWaitValuesStored())       // the wait values, or the question about them
        return;
    // The checks above return with the screen still visible. Once it is hidden, a step that gives
    // up has to call backToScreen itself unless the program is ending.
    nextHideForWait();
    nextNormaliseHistory();            // CRLF lines, one CRLF at the end
    nextCopyAndCount();                // the chosen texts and their line count
    int k = 0;
    if (!nextChosenSize(&k))           // the size of the chosen set
        return;
    nextCutChosen(k);
    if (!nextDigitFiles())             // the digits of pi and of the Fibonacci numbers
        return;
    if (!nextSourceAndWeekday())       // randomness source and weekday set
        return;
    nextOpenScreen();                  // the sum or count screen
}

bool frmData::nextTimeAllows(QDateTime* now)
{
    if (!checkClockOrTell(app_)) {
        return false;
    }
    *now = app_.svc.clock->now();
    // The rule weighs the opening stamp, the present time and the draw-night flag. The update
    // period merely refuses the command and leaves the screen open, while a screen left open for
    // too long or across an update time ends the program.
    switch (datarules::nextTimeRule(datarules::parseStamp(app_.st.strDataTime), *now, app_.st.bytDrawNight == 1)) {
    case datarules::NextTimeRule::UpdateWindow:
        unloadWait(app_);
        msgBox(app_, QStringLiteral("ただ今の時間帯前後(火、金の12：55～13：05)はサーバーでデータを更新していますのでこのコマンドは使用出来ません。"),
               MsgIcon::Information);
        return false;
    case datarules::NextTimeRule::TwelveHours:
        unloadWait(app_);
        endProgram(QStringLiteral("「データ数決定画面」を起動してから12時間以上経過しています、「Hoshikazu」を終了します。"),
                   MsgIcon::Information, true);
        return false;
    case datarules::NextTimeRule::UpdateTimeCrossed:
        unloadWait(app_);
        endProgram(QStringLiteral("「データ数決定画面」を起動してからかなりの時間を経過している、または更新時間をまたいでいるので一旦「Hoshikazu」を終了します。"),
                   MsgIcon::Information, true);
        return false;
    case datarules::NextTimeRule::Go:
        break;
    }
    return true;
}

bool frmData::nextStartDrawAccepted()
{
    // The newest draw number is read back from the caption, which frmAddData also changes after an
    // add. A negative result counts as a failure of the command.
    const int newest = datarules::drawNumberFromCaption(lblNewKaisu->caption());
    if (newest < 0) {
        nextFailure();
        return false;
    }
    if (!Option1[2]->value())
        return true;
    if (Text3->text().isEmpty()) {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("「第何回以降」の数字が入力されていません。"), MsgIcon::Information);
        return false;
    }
    const double x = vbVal(Text3->text());
    // Leaves a set of at least 50 draws. With newest 1900 the largest accepted start is 1851,
    // which covers 1851 to 1900.
    if (x <= 0 || x > newest - 49) {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("「第何回以降」に設定できる範囲は1～(現在の回数-50)です。"), MsgIcon::Information);
        return false;
    }
    return true;
}

// Asks about one contradiction: the values are to be shown but the list has none. Yes clears the
// box and goes on; any other answer leaves the user on the screen, which is still visible. After
// that the list is copied to AppState.
bool frmData::nextWaitValuesStored()
{
    AppState& st = app_.st;
    if (List1->listCount() == 0 && Check4->value() == 1) {
        if (st.bytEnd == 1) {
            return false;
        }
        const MsgAnswer a = msgBox(
            app_,
            QStringLiteral("「選択数値を「予想」の際に表示する」にチェックがありますがリストにデータがありません。チェックを外しますか？"),
            MsgIcon::Question, MsgButtons::YesNoCancel);
        if (a != MsgAnswer::Yes) {
            return false;
        }
        Check4->setValue(0);
    }
    doEvents(app_);
    storeWaitValues();
    return true;
}

void frmData::nextHideForWait()
{
    hideForm();
    showWait(app_);
    prcWaitWait(app_);
    if (Form* wait = FormRegistry::find(QStringLiteral("frmWait")))
        if (auto* text = wait->findChild<Label*>(QStringLiteral("Label2")))
            text->setCaption(QString());
}

// The history text as the later screens expect it: CRLF lines, one CRLF at the end.
void frmData::nextNormaliseHistory()
{
    QString& deme = app_.st.strDemeData;
    // Line breaks in HTML form become CRLF, because kthLineEnd looks for CRLF. Case is ignored, so
    // the lower-case form is converted too.
    if (deme.contains(QStringLiteral("<BR>"), Qt::CaseInsensitive)) {
        doEvents(app_);
        deme.replace(QStringLiteral("<BR>"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    }
    if (deme.contains(QStringLiteral("<BR />"), Qt::CaseInsensitive)) {
        doEvents(app_);
        deme.replace(QStringLiteral("<BR />"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    }
    if (deme.endsWith(QStringLiteral("\r\n"))) {
        // Takes off one CRLF at a time until a single one is left; three at the end need two
        // passes. Surplus line ends would otherwise raise the count in intDemeDataCnt and shift
        // the start-draw calculation.
        while (deme.endsWith(QStringLiteral("\r\n\r\n"))) {
            doEvents(app_);
            deme.chop(2);
        }
    }
}

void frmData::nextCopyAndCount()
{
    AppState& st = app_.st;
    doEvents(app_);
    // The chosen texts are working copies. Cutting them leaves strDemeData and strSosuData whole,
    // so a later run of the command can pick a larger set.
    st.strSelData = st.strDemeData;
    st.strSelSosu = st.strSosuData;
    // A stopped count leaves the old one: the command ends at the next step either way.
    if (const int count = datarules::countLineEnds(st.strSelData, appLoop(app_)); count >= 0)
        st.intDemeDataCnt = int16_t(count);
}

bool frmData::nextChosenSize(int* k)
{
    AppState& st = app_.st;
    if (st.bytErr != 1 && st.bytEnd != 1) {
        if (!nextCut(k))
            return false;
    }
    return nextGoesOn();
}

void frmData::nextCutChosen(int k)
{
    AppState& st = app_.st;
    if (st.bytDataMode == 1 || st.bytDataMode == 2) {
        doEvents(app_);
        // Each text is source and target at once, so datarules::firstLines must cope with that.
        // Here k is at most the number of line ends in both, as nextCut has shown.
        datarules::firstLines(st.strSelData, k, &st.strSelData);
        datarules::firstLines(st.strSelSosu, k, &st.strSelSosu);
    }
}

bool frmData::nextDigitFiles()
{
    AppState& st = app_.st;
    // Pairs each reader with its message. Both files are read in this order whichever randomness
    // source is selected, so an error in either one stops the command.
    const std::pair<void (*)(App&), QString> digits[2] = {
        {&prcPiOpen, QStringLiteral("πを読み込む際にエラーました。")},
        {&prcFiboOpen, QStringLiteral("フィボナッチ数列を読み込む際にエラーました。")},
    };
    for (const auto& [open, message] : digits) {
        open(app_);
        if (st.bytEnd == 1) {
            return false;
        }
        if (st.bytErr == 1) {
            st.bytErr = 0;
            unloadWait(app_);
            msgBox(app_, message, MsgIcon::Exclamation);
            backToScreen();
            return false;
        }
    }
    return true;
}

bool frmData::nextSourceAndWeekday()
{
    AppState& st = app_.st;
    st.bytRndMode = Option5[0]->value() ? 0 : Option5[1]->value() ? 1 : 2;
    if (!nextGoesOn())
        return false;
    const int youbi = selectedIndex(Option3);
    if (youbi >= 0)
        st.bytYoubi = uint8_t(youbi);
    return nextGoesOn();
}

// The command's stop and cancel between steps: the program is ending, or the wait
// dialog's cancel was pressed (back to the screen).
bool frmData::nextGoesOn()
{
    AppState& st = app_.st;
    // bytEnd is tested first: with the program closing, neither the wait dialog nor this screen is
    // touched. On bytErr the flag is cleared so the next attempt starts afresh.
    if (st.bytEnd == 1) {
        return false;
    }
    if (st.bytErr == 1) {
        st.bytErr = 0;
        unloadWait(app_);
        backToScreen();
        return false;
    }
    return true;
}

// Opens frmSosu when bytNoSosu is 0 and frmKosu otherwise, and waits for it. Success leaves this
// screen hidden; an error closes the new screen and brings this one back. bytShiborikomiZumi and
// bytDataGetErr are reset on success alone.
void frmData::nextOpenScreen()
{
    AppState& st = app_.st;
    const bool toSum = st.bytNoSosu == 0;
    const QString nextName = toSum ? QStringLiteral("frmSosu") : QStringLiteral("frmKosu");
    if (!toSum) {
        closeWizardScreen(app_, QStringLiteral("frmKosu"));
        // An old frmKosu must be gone, shown by bytKosuGamen at 0, before a new one opens. An
        // error or the ending flag ends the wait.
        while (st.bytKosuGamen != 0 && st.bytErr != 1 && st.bytEnd != 1)
            doEvents(app_);
        prcRndWait(app_);
    }
    if (!showWindow(app_, nextName)) {
        // The screen this step leads to is not part of this build: the chosen data
        // set stands, and the user is back where the command started.
        unloadWait(app_);
        backToScreen();
        return;
    }
    if (toSum) {
        prcWaitSosu(app_);
        st.bytSosuGamen = 1;
    } else {
        prcWaitKosu(app_);
        st.bytKosuGamen = 1;
    }
    if (st.bytEnd == 1) {
        return;
    }
    if (st.bytErr == 1) {
        st.bytErr = 0;
        unloadWait(app_);
        closeWizardScreen(app_, nextName);
        // The form may have been unloaded in the meantime. If so, merely showing it is not enough
        // and the full opening runs instead.
        if (isLoaded())
            showForm();
        else
            showDataScreen(app_);
        return;
    }
    st.bytShiborikomiZumi = 0;
    st.bytDataGetErr = 0;
    unloadWait(app_);
}

// ---------------------------------------------------------------------------

void wireDataScreen(App& app)
{
    // Creates the two windows when they do not exist yet, so a second call registers the same
    // objects again and makes no duplicates.
    if (!app.fData)
        app.fData = new frmData(app);
    if (!app.fAddData)
        app.fAddData = new frmAddData(app);
    app.windows.addExisting(QStringLiteral("frmData"), app.fData);
    app.windows.addExisting(QStringLiteral("frmAddData"), app.fAddData);
    // The screen's opening shows it itself once the history stands; a screen that
    // is already loaded is only made visible again.
    app.windows.setOpener(QStringLiteral("frmData"), [](Form& f) {
        if (f.isLoaded())
            f.showForm();
        else
            f.load();
    });
}

void showDataScreen(App& app)
{
    if (showWindow(app, QStringLiteral("frmData")))
        prcWaitData(app);
}

} // namespace hk

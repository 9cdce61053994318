#pragma once
// The count screen, step 3 of the condition wizard: fifteen draw conditions on six
// tab pages, the rough feasibility check's options, and beside them the past-draw
// table of the chosen data with its statistics panel. Every condition control
// writes the shared state the moment it changes; the opening restores them all,
// "次へ(&M)" validates and commits them to the main window, "戻る(&N)" goes back a
// wizard step.
//
// The window is shared by three parts of the program, each in its own files:
//   frmkosu*.cpp            the shell, the condition controls, validation and commit
//   frmkosu_panel*.cpp      the past-draw table and statistics panel
//   frmkosu_kanou*.cpp      the rough feasibility check

#include "core/screens.h"
#include "core/wizardstep.h"
#include "core/loopctl.h"
#include "wizard/count/kosupanel_openers.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/services.h"

#include <QHash>
#include <QStringList>

#include <cstdint>

namespace hk {

struct App;
struct CountSnapshot;
struct CountVerdict;
struct ConditionCaptions;

class frmKosu : public Form, public IPastDrawTable, public IStatPanel, public IWizardScreen {
    Q_OBJECT
public:
    explicit frmKosu(App& app, QWidget* parent = nullptr);

    // Form and the table interface both name a caption; the window's own stays
    // reachable under its usual name.
    using Form::caption;
    using Form::setCaption;
    using Form::left;
    using Form::width;
    using Form::setLeft;
    using Form::setWidth;
    using Form::setBackColor;

    // ---- controls outside the tab control ----
    TabControl* SSTab1;
    CheckBox* Check7;             // 総数に拘らない(&K)
    Label* Label16;               // the sum caption
    Label* Label50;               // data range
    Label* Label31;               // weekday data set
    Label* Label73;               // narrowing trail
    Label* Label42;               // narrowing trail
    Label* Label30;               // data count

    CommandButton* Command1;      // 次へ(&M)
    CommandButton* Command3;      // 戻る(&N)
    CommandButton* Command4;      // 終了(&Z)
    CommandButton* Command11;     // 確率(&R)
    CommandButton* Command12;     // メモ(&Y)
    CommandButton* Command13;     // 出目表(&S)
    CommandButton* Command15;     // フォルダ(&U)
    CommandButton* Command17;     // ？
    CommandButton* Command23;     // 検索(&V)
    CommandButton* Command24;     // ストリーム(&X)

    // ---- page 0 "１(&A)" ----
    Frame* Frame7;                // 伝承率
    ComboBox* Combo1;
    Label* lblDensyo;
    UpDown* UpDown4;
    Frame* Frame11;               // 隣接率
    ComboBox* Combo2;
    Label* lblPrb;
    UpDown* UpDown1;
    Frame* Frame10;               // 除外する出目
    CheckBox* Check4;
    TextBox* Text1;
    Label* lbl1Jgi;
    UpDown* UpDown5;
    Frame* Frame1;                // 数値の個別設定
    ControlArray<OptionButton> Option1;   // 0..1
    Frame* Frame2;                // 予め決定する個数と数値
    ControlArray<OptionButton> Option2;   // 0..3
    ControlArray<UpDown> Upd;             // 0..9
    ControlArray<Label> lblI;             // 0..9
    Label* lbl1Kobetu;
    UpDown* UpDown25;

    // ---- page 1 "２(&B)" ----
    Frame* Frame15;               // 出目の間隔の詳細設定
    CheckBox* chk1Knkk;
    CheckBox* chk2Knkk;
    CheckBox* chk3Knkk;
    CheckBox* chk4Knkk;
    CheckBox* chk5Knkk;
    UpDown* ud1Mini;
    UpDown* ud2Mini;
    UpDown* ud3Mini;
    UpDown* ud4Mini;
    UpDown* ud5Mini;
    UpDown* ud1Max;
    UpDown* ud2Max;
    UpDown* ud3Max;
    UpDown* ud4Max;
    UpDown* ud5Max;
    Label* lbl1Mini;
    Label* lbl2Mini;
    Label* lbl3Mini;
    Label* lbl4Mini;
    Label* lbl5Mini;
    Label* lbl1Max;
    Label* lbl2Max;
    Label* lbl3Max;
    Label* lbl4Max;
    Label* lbl5Max;
    Label* lblKnkkSs;
    UpDown* UpDown8;
    Frame* Frame4;                // 出目の間隔合計
    ControlArray<OptionButton> Option4;   // 0..9
    TextBox* Text2;
    UpDown* UpDown13;
    UpDown* UpDown14;
    UpDown* UpDown15;
    UpDown* UpDown11;
    UpDown* UpDown12;
    UpDown* UpDown16;
    UpDown* UpDown17;
    UpDown* UpDown2;
    UpDown* UpDown3;
    Label* Label15;
    Label* Label17;
    Label* Label19;
    Label* Label12;
    Label* Label14;
    Label* Label20;
    Label* Label22;
    Label* Label10;
    Label* Label32;
    ControlArray<Label> Label13;          // 0..2, the "～" of the three ranges
    Label* lblKnkkG;
    UpDown* UpDown7;

    // ---- page 2 "３(&C)" ----
    Frame* Frame9;                // 過去の出目との関係
    CheckBox* Check3;
    Label* lbl1Kkdeme;
    UpDown* UpDown6;
    Frame* Frame6;                // 平均上下
    ComboBox* Combo3;
    Label* lbl1Ave;
    UpDown* UpDown10;
    Frame* Frame14;               // 決められた数値の中から選ぶ
    CheckBox* Check10;
    CheckBox* Check11;
    ControlArray<CheckBox> Check9;        // 0..42, number i + 1
    CommandButton* Command16;     // 「メモ」からチェック(&I)
    Label* lblSevenCheck;
    Label* lblDecide;
    UpDown* UpDown9;

    // ---- page 3 "４(&D)" ----
    Frame* Frame3;                // 奇数偶数割合
    ControlArray<OptionButton> Option3;   // 0..30
    Label* lbl1Kg;
    UpDown* UpDown22;
    Frame* Frame8;                // 出目の間隔の最小最大値
    CheckBox* Check1;
    CheckBox* Check2;
    UpDown* UpDown18;
    UpDown* UpDown19;
    Label* Label33;
    Label* Label34;
    Label* lblSdss;
    UpDown* UpDown23;
    Label* lbl1Sdss;
    UpDown* UpDown24;

    // ---- page 4 "５(&E)" ----
    ListBox* List8;               // candidates of the rough feasibility check
    Frame* Frame12;               // すべての条件をチェックする
    CheckBox* Check5;
    CheckBox* Check6;
    CheckBox* Check8;
    UpDown* UpDown20;
    Label* Label39;
    Frame* Frame16;               // 最大出目の設定
    ControlArray<OptionButton> optMaxDeme; // 0..2
    TextBox* Text4;
    CommandButton* cmd1Max;       // 追加
    ListBox* lstMaxFks;
    Label* lblMaxCnt;
    CommandButton* Command19;     // リセット
    CommandButton* Command21;     // 削除
    Label* lbl1MaxHni;
    Label* lbl2MaxHni;
    UpDown* UpDown31;
    UpDown* UpDown33;
    Label* lbl1MaxK;
    UpDown* UpDown29;
    Frame* Frame18;               // 最小出目の設定
    ControlArray<OptionButton> optMiniDeme; // 0..2
    TextBox* Text3;
    CommandButton* cmd1Mini;      // 追加
    ListBox* lstMiniFks;
    Label* lblMiniCnt;
    CommandButton* Command18;     // リセット
    CommandButton* Command20;     // 削除
    Label* lbl1MiniHni;
    Label* lbl2MiniHni;
    UpDown* UpDown26;
    UpDown* UpDown27;
    Label* lbl1MiniK;
    UpDown* UpDown28;

    // ---- page 5 "６" ----
    Frame* Frame17;               // 出目の分散
    ControlArray<OptionButton> Option6;   // 0..2
    Frame* Frame19;               // Aブロック (two blocks)
    Frame* Frame20;               // Bブロック (two blocks)
    Frame* Frame21;               // Aブロック (three blocks)
    Frame* Frame22;               // Bブロック (three blocks)
    Frame* Frame23;               // Cブロック (three blocks)
    Label* Label1;                // count of A, two blocks
    Label* Label2;                // end of A, two blocks
    ControlArray<Label> Label25;          // 0..3 fixed texts of the two-block split
    Label* lbl2B;                 // start of B, two blocks
    Label* Label76;               // count of B, two blocks
    Label* Label7;                // count of A, three blocks
    Label* Label6;                // end of A, three blocks
    Label* Label3;                // count of B, three blocks
    Label* lbl3B1;                // start of B, three blocks
    Label* lbl3B2;                // end of B, three blocks
    Label* Label23;               // count of C, three blocks
    Label* Label24;               // start of C, three blocks
    ControlArray<Label> Label26;          // 0..5 fixed texts of the three-block split
    UpDown* UpDown37;
    UpDown* UpDown30;
    UpDown* UpDown39;
    UpDown* UpDown40;
    UpDown* UpDown34;
    UpDown* UpDown35;
    Label* lbl1Bnsn;
    UpDown* UpDown32;

    // Caption labels without a behaviour of their own ("％", hints, small titles).
    ControlArray<Label> Label36;
    ControlArray<Label> Label89;
    ControlArray<Label> Label92;          // 12..16 are the " 次回" headers of the table

    // A hidden sorting list the commit uses for the typed number lists.
    ListBox* lstSort;

    // ---- past-draw table and statistics panel ----
    ListBox* List1;               // six numbers
    ListBox* List2;               // odd/even split
    ListBox* List3;               // interval sum
    ListBox* List4;               // draw number
    ListBox* List5;               // date
    ListBox* List6;               // weekday
    ListBox* List7;               // day branch
    ListBox* List9;               // average up/down
    ListBox* List10;              // rokuyō
    ListBox* List11;              // lunar day
    ListBox* List12;              // new or repeated sum
    ControlArray<Label> lbl100;   // column titles 1, 2, 3, 6, 8, 9, 10, 11
    ControlArray<Label> lbl101;   // column titles 8, 9, 10
    Label* Label38;               // next draw: draw number
    Label* Label65;               // next draw: date
    Label* Label66;               // next draw: weekday
    Label* Label67;               // next draw: day branch
    Label* Label68;               // next draw: rokuyō
    Label* Label69;               // next draw: lunar day
    Label* Label43;               // latest draw row
    Label* Label44;
    Label* Label45;
    Label* Label46;
    Label* Label47;
    Label* Label48;
    Label* Label49;
    Label* Label60;
    Label* Label63;
    Label* Label4;
    Label* Label8;
    Label* Label51;               // previous draw row
    Label* Label52;
    Label* Label53;
    Label* Label54;
    Label* Label55;
    Label* Label56;
    Label* Label57;
    Label* Label61;
    Label* Label64;
    Label* Label5;
    Label* Label9;
    Frame* Frame5;                // 出目の解析
    ControlArray<OptionButton> Option5;   // 0..2
    ControlArray<Label> lblH;             // 0..42
    ControlArray<Label> lblB;             // 0..42
    Label* Label11;               // 平均
    Label* lblAve;
    Frame* Frame13;               // 条件以上
    Label* Label58;               // marking threshold
    UpDown* UpDown21;
    CommandButton* Command2;      // 選択解除
    CommandButton* Command5;      // 木データ(&O)
    CommandButton* Command6;      // 月データ(&P)
    CommandButton* Command7;      // 月木データ(&Q)
    CommandButton* Command8;      // 選択条件で絞り込み
    CommandButton* Command9;      // すべて選択
    CommandButton* Command10;     // 選択(&L)
    CommandButton* Command14;     // CSV出力(&T)
    CommandButton* Command22;     // 詳細

    // ---- shell: procedures other windows call ----
    void prcKosuSelClear();
    // The controls set from the conditions in force (the main window's back command).
    void refillFromState();

    // ---- shell: handlers ----
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();
    void Command15_Click();
    void Command17_Click();
    void Command23_Click();
    void Command24_Click();
    void SSTab1_Click();
    void backButtonTip();
    void helpButtonTip();

    void Check1_Click();
    void Check2_Click();
    void Check3_Click();
    void Check4_Click();
    void Check5_Click();
    void Check6_Click();
    void Check7_Click();
    void Check8_Click();
    void Check9_Click(int index);
    void Check10_Click();
    void Check11_Click();
    void knkkSwitch_Click(int k);          // chk1Knkk..chk5Knkk
    void Command16_Click();

    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void Option6_Click();
    void optMiniDeme_Click();
    void optMaxDeme_Click();

    void Combo1_Change();
    void Combo2_Change();
    void Combo3_Change();

    void Text1_KeyPress(int& keyAscii);
    void Text2_KeyPress(int& keyAscii);
    void Text3_KeyPress(int& keyAscii);
    void Text4_KeyPress(int& keyAscii);
    void Text1_Change();
    void Text2_Change();
    void Text3_Change();
    void Text4_Change();
    void cmd1Mini_Click();
    void cmd1Max_Click();
    void Command18_Click();
    void Command19_Click();
    void Command20_Click();
    void Command21_Click();
    void lstMiniFks_MouseDown();
    void lstMaxFks_MouseDown();
    void List8_Click();

    void Upd_Change(int index);
    void UpDown34_Change();
    void UpDown35_Change();

    void lblI_Click(int index);

    // ---- validation and commit ----
    // Reads the condition values of the screen into one snapshot (see validation.h).
    CountSnapshot snapshotForValidation() const;
    void applyVerdict(const CountVerdict& v);
    // The typed lists of several interval sums (Text2) and of excluded numbers
    // (Text1), their values in the main window's sorted scratch list: the box is
    // written back in ascending order and the values counted; a value typed twice
    // is refused (message, count 0, list emptied, bytErr 1, bytBusy 0).
    void prcKnkkGkFksSort();
    void prcJgiSort();
    // Refuses (message, bytErr 1) when the numbers left after the exclusions
    // cannot reach the target sum.
    void prcJgiSosuCheck();
    // The third newest draw's six numbers in a history text (newest first).
    QString fncDensyoDeme(const QString& strDemeData);
    // The main window's condition panel and the stored copies, from the screen's snapshot.
    void prcJoukenSet(const CountSnapshot& s);
    void commitRemainingRows(const CountSnapshot& s, const ConditionCaptions& c);

    // ---- rough feasibility check (its own files) ----
    // True when the conditions were shown feasible or the check was skipped; the
    // next command keeps the outcome in bytKanou. They report a cancel or an error
    // through bytErr, the application's end through bytEnd.
    bool prcKanouCheck();
    bool prc2KanouCheck();

    // ---- past-draw panel: routines and handlers
    // (bodies in frmkosu_panel*.cpp)
    void prcGraphSet();
    void prcJikaiSet();
    void prcKosuGetuMokuData();
    void prcKosuGetuData();
    void prcKosuMokuData();
    void prcKosuListSelClear();
    void prcKosuLabelColorReset();
    void prcDemePool();
    void prcKosuCsvOut();

    // Flags of the window: the weekday routines' callers, the CSV result, the Up
    // key counter of the first row.
    uint8_t bytKosuKidou = 0;     // 1 while the opening runs a weekday routine
    uint8_t bytGetuMokuCmd = 0;
    uint8_t bytPoolSkip = 0;
    uint8_t bytKosuCsvOk = 0;
    uint8_t bytKosuUeCnt = 0;
    uint8_t bytKanou = 0;         // the feasibility check found a combination

    // IFillTarget / IPastDrawTable
    bool loaded() const override;
    bool visible() const override;
    bool standsFilled() const override;
    int listCount(const QString& list) const override;
    QString listItem(const QString& list, int index) const override;
    void setListItem(const QString& list, int index, const QString& text) override;
    void setListItems(const QString& list, int index, const QStringList& texts) override;
    QString caption(const QString& label) const override;
    void setCaption(const QString& label, const QString& text) override;
    QString formName() const override;
    const PastDrawListNames& listNames() const override;
    int listIndex(const QString& list) const override;
    void setListIndex(const QString& list, int index) override;
    int topIndex(const QString& list) const override;
    void setTopIndex(const QString& list, int index) override;
    void removeListItem(const QString& list, int index) override;
    void clearList(const QString& list) override;

    // IStatPanel
    QString caption(Part p, int i) const override;
    void setCaption(Part p, int i, const QString& text) override;
    void setBackColor(Part p, int i, uint32_t color) override;
    void setForeColor(Part p, int i, uint32_t color) override;
    int left(Part p, int i) const override;
    int width(Part p, int i) const override;
    void setLeft(Part p, int i, int twips) override;
    void setWidth(Part p, int i, int twips) override;
    void bringToFront(Part p, int i) override;
    void sendToBack(Part p, int i) override;
    void setFrameCaption(const QString& text) override;
    void setAverageCaption(const QString& text) override;

    // Builds, places and wires the panel's controls' design state and handlers;
    // called from designControls() and the constructor.
    void designPanel();
    void wirePanel();

    // Handlers of the panel (the control arrays' handlers take the Index; the lists
    // and header labels share one handler per event, given the control).
    void tableList_Click(ListBox* list);
    void tableList_MouseDown(ListBox* list);
    void tableList_MouseUp(ListBox* list, int button);
    void tableList_DblClick(ListBox* list);
    void pairedList_KeyUp(ListBox* list, int keyCode);
    void nextDrawLabel_MouseDown(Label* label);
    void headerLabel_MouseMove(Label* label);
    void headerLabel_DblClick(const QString& label);
    void headerLabel_MouseUp(const QString& label, int button);
    void Option5_Click(int index);
    void lblH_Click(int index) { statLabel_Click(Part::Header, index); }
    void lblB_Click(int index) { statLabel_Click(Part::Value, index); }
    void statLabel_DblClick(int index);             // lblH_DblClick / lblB_DblClick
    void statLabel_MouseUp(int index, int button);  // lblH_MouseUp / lblB_MouseUp
    void UpDown21_Change();
    void Command2_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command14_Click();
    void Command22_Click();

private:
    ListBox* panelList(const QString& name) const;
    Label* panelLabel(const QString& name) const;
    QList<ListBox*> tableLists() const;
    QList<Label*> nextDrawLabels() const;
    QList<Label*> latestLabels() const;
    QList<Label*> previousLabels() const;
    LoopCtl panelLoop() const;
    Label* statLabel(Part p, int i) const;
    void statLabel_Click(Part part, int index);
    void restNextDrawLabels();
    ListBox* pairedList(Label* nextLabel) const;
    Label* pairedLabel(ListBox* list) const;
    void selectNextDrawLabel(Label* label);
    uint8_t shownStatistic() const;
    void paintPair(int i, Color c);
    // Clears the selections and marks; true while another command runs.
    bool statRefused();
    void showPanelWait(bool endButton);
    void showAgain();
    void endProgram();
    void closeForBack();
    void showPreviousScreen();
    // "「…」に戻ります": the screen one step back (the sum screen, or the
    // data-count screen when the sum is not counted).
    QString backCaption() const;
    static void placeRight(Label* label, Label* of, int gap);
    void setStatusRow(const QString& kind);
    void clearTableLists();
    void weekdayCommand(int youbi);
    bool refillTable();
    void weekdayStep(const QString& youbi);
    bool askExact(ValueRule rule);
    bool exactAnswer(ValueRule rule) const;
    void openDetails(uint8_t code, uint8_t kind, int closeBelow);
    void restoreOpenerRow(ListBox* list);
    PopupMenu* searchMenu();
    void popUpSearchMenu(bool up, bool down, bool sep);

    mutable QHash<QString, ListBox*> panelLists_;
    mutable QHash<QString, Label*> panelLabels_;
    // The Thursday command asked the weights question itself before its first step.
    bool weightsAnswered_ = false;

public:
    // ---- end of the past-draw panel block

protected:
    void designControls() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override;
    void Form_Click() override;
    void Form_MouseMove(int button, int shift, double x, double y) override;

private:
    void restoreGroupA();
    void sumCaption();
    void restoreOddEvenToDetails();
    void restoreGroupB();
    bool openingAborted(int variant);
    void sortTypedBox(TextBox* box, uint8_t& count, const QString& duplicateMessage);
    // The main window's sorted scratch list (a list of this window without one).
    QStringList& scratch();
    QStringList ownScratch_;
    void build();
    void buildPanel();
    void wire();
    App& app_;
    // Taken when the opening starts and written back once the controls stand.
    uint8_t knkkGkModeAtOpen_ = 0;
    uint8_t kobetuCntAtOpen_ = 0;
    uint8_t kobetuOnAtOpen_ = 0;
    uint8_t jgiOnAtOpen_ = 0;
    uint8_t kmrOnAtOpen_ = 0;
    // The opening ran to its end: only then do the controls hold what was stored,
    // and only then may the closing write them back.
    bool opened_ = false;
};

// Builds the count screen once and registers it as "frmKosu"; it also becomes the
// count screen's past-draw table and statistics panel of app.screens.
void wireCountScreen(App& app);

} // namespace hk

#pragma once
// The data-count screen, step 1 of the condition wizard: which past draws the
// statistics rest on, the weekday set, the randomness source and its options, the
// log size, the help mode, the never-seen sums and whether the sum is ignored. Its
// opening brings the draw history up to date; "次へ(&T)" cuts the chosen data set,
// reads the digit files and opens the sum screen or the count screen.

#include "core/wizardstep.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/services.h"

#include <QDateTime>

namespace hk {

struct App;

class frmData : public Form, public IWizardScreen {
    Q_OBJECT
public:
    explicit frmData(App& app, QWidget* parent = nullptr);

    // ---- controls (names as the program knows them) ----
    Shape* Shape1;

    Frame* Frame1;  // データ数
    ControlArray<OptionButton> Option1;
    UpDown* UpDown11;
    Label* lblDatasu;
    Label* Label22;
    Label* Label1;
    TextBox* Text3;
    Label* Label3;
    Label* lblNewKaisu;

    Frame* Frame2;  // 曜日データ
    ControlArray<OptionButton> Option3;

    Frame* Frame3;  // シャッフルロジック
    ControlArray<OptionButton> Option6;

    Frame* Frame4;  // ランダムの度合
    UpDown* UpDown1;
    Label* lblRs;
    Label* Label4;

    Frame* Frame5;  // ランダムを言葉でイメージする
    CheckBox* Check2;
    TextBox* Text1;
    Label* Label5;
    Label* Label7;
    CommandButton* Command7;

    Frame* Frame6;  // 予想済ログ
    ComboBox* Combo1;

    Frame* Frame7;  // 乱数
    ControlArray<OptionButton> Option5;

    Frame* Frame8;  // 過去にない総数
    CheckBox* Check3;
    UpDown* UpDown4;
    UpDown* UpDown5;
    UpDown* UpDown6;
    UpDown* UpDown7;
    UpDown* UpDown8;
    UpDown* UpDown9;
    UpDown* UpDown10;
    Label* lbl001;
    Label* lbl002;
    Label* lbl003;
    Label* lbl_001;
    Label* lbl_002;
    Label* lbl_003;
    Label* lbl004;
    Label* Label24;
    Label* Label21;
    Label* Label27;
    Label* Label28;
    Label* Label30;
    Label* Label32;
    Label* Label33;
    Label* Label35;
    Label* Label2;

    Frame* Frame9;  // ウェイト数値
    ListBox* List1;
    TextBox* Text2;
    Label* Label25;
    CommandButton* Command5;
    CommandButton* Command9;
    CommandButton* Command4;
    Label* Label6;
    Label* Label8;
    Label* Label23;
    CheckBox* Check4;

    Frame* Frame10;  // サウンド
    CheckBox* Check5;

    ControlArray<OptionButton> Option2;
    CheckBox* Check1;

    CommandButton* Command1;  // 次へ(&T)
    CommandButton* Command2;  // メモ(&U)
    CommandButton* Command3;  // 終了(&W)
    CommandButton* Command6;  // 手動更新(&V)
    CommandButton* Command8;  // ？

    // The top "次へ(&T)" had when the screen loaded; the button row returns there.
    int lngCmdTop = 0;
    // Whether this opening brought the stored settings into the controls; an
    // opening that ends before that has nothing of its own to store back.
    bool controlsRestored_ = false;
    // This opening ran to its end and showed the screen with the history in place.
    bool opened_ = false;

    bool standsFilled() const override { return isLoaded() && opened_; }

    // ---- procedures other windows call ----
    void prcSelClear();
    void prcNext();

    // ---- handlers ----
    void Option1_Click(int index);
    void UpDown11_Change();
    void Text3_KeyPress(int& keyAscii);
    void Text3_Change();
    void Option3_Click(int index);
    void Option6_Click(int index);
    void UpDown1_Change();
    void Option5_Click(int index);
    void Check2_Click();
    void Text1_Change();
    void Command7_Click();
    void Combo1_Click();
    void Combo1_Change();
    void Check5_Click();
    void Option2_Click(int index);
    void Check4_Click();
    void UpDownBand_Change(UpDown* spinner);
    void Check1_Click();
    void Check3_Click();
    void Text2_Change();
    void Command5_Click();
    void Command9_Click();
    void Command4_Click();
    void List1_MouseDown();
    void Command2_Click();
    void Command3_Click();
    void Command6_Click();
    void Command6_MouseMove();
    void Command8_Click();
    void Command8_MouseMove();
    void Command1_Click();
    void Command1_MouseDown();

protected:
    void designControls() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override;
    void Form_Click() override { prcSelClear(); }

private:
    void build();
    void wire();
    void loadScreen();
    void nextSteps();
    // The next command's steps, in their order; false: the step ended the command.
    bool nextTimeAllows(QDateTime* now);
    bool nextStartDrawAccepted();
    bool nextWaitValuesStored();
    void nextHideForWait();
    void nextNormaliseHistory();
    void nextCopyAndCount();
    bool nextChosenSize(int* k);
    void nextCutChosen(int k);
    bool nextDigitFiles();
    bool nextSourceAndWeekday();
    bool nextGoesOn();
    void nextOpenScreen();
    void nextFailure();
    void endProgram(const QString& message, MsgIcon icon, bool eraseArrays);
    bool historyDecision(int* lineCount);
    void manualUpdateButtonState();
    void restoreSettings();
    void idleMainWindow();
    void updateWaitCountLabel();
    void storeWaitValues();
    void setNeverSeenSums(bool on);
    void moveButtonRow(int top);
    bool nextWordDigit();
    bool nextCut(int* k);
    void backToScreen();
    void openHelp();

    App& app_;
};

// Builds the data-count screen and the manual-update window once and registers them
// as "frmData" and "frmAddData". main.cpp calls it after the main window exists.
void wireDataScreen(App& app);

// Opens the data-count screen as the wizard does: its opening shows it once the
// history stands (a loaded screen is only shown again); waits until it is loaded.
void showDataScreen(App& app);

} // namespace hk

#pragma once
// The main window: the application's start-up and shutdown, its shell (always on
// top, sound, background colour, mini memo, memo, help, folder, exit), the
// condition panel and the command that re-enters the wizard.
//
// Every control of the window is a public member under its design name (also its
// Qt object name), so the prediction engine, the wizard screens and the tests reach
// them directly. The prediction engine attaches its own handlers (predict, shuffle,
// timing clicks, run settings, analysis panel) to the controls it owns; this class
// wires only the shell, the condition panel and the wizard command.
//
// The hidden list boxes of the window are plain string lists on the object. Those
// that keep their items sorted (List2, lstTempAll, lst1Sosu) are filled through
// addSorted(), which puts an item in its sorted place.

#include "core/app.h"
#include "platform/controls.h"
#include "platform/form.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace hk {

class frmMain;

// Adds `text` to a sorted hidden list at its place in ascending text order (the
// list box's ordinal order; equal texts keep the order they were added in).
void addSorted(QStringList& list, const QString& text);

// The notice cut from the start-up page: the text after the notice marker up to the
// first blank line, with "<BR>" read as line breaks and every break as CR LF; "" when
// the page carries no notice.
QString cutNotice(const QString& page);

// The help routine every help button ("？") runs: opens the help page in the
// browser (help mode 1) or puts its address on the clipboard. `main` is the main
// window when its own button runs it (it then re-asserts always-on-top).
void helpCommand(App& app, frmMain* main = nullptr);
// The tool tip each help button shows while the mouse moves over it.
QString helpToolTip(const App& app);

class frmMain : public Form {
    Q_OBJECT
public:
    explicit frmMain(App& app, QWidget* parent = nullptr);
    ~frmMain() override;

    App& app() { return app_; }

    // ---- routines other windows call -----------------------------------------
    // Re-asserts the window as topmost while the memo window is loaded and the
    // always-on-top option is on.
    void prcTemae();
    // Applies (or removes) the topmost state at the window's own place.
    void applyTopmost(bool onTop);

    // Called by Form_Unload: the run is over. The program quits its event loop;
    // a test records it. Set before loading the window.
    std::function<void()> endApplication;
    bool applicationEnded() const { return ended_; }

    // ---- hidden lists ------------------------------------------------------
    QStringList List1;        // number box
    QStringList List2;        // sorted scratch list
    QStringList List3;        // allowed smallest numbers of the list mode
    QStringList List4;        // allowed largest numbers of the list mode
    QStringList List5;        // kept prediction log
    QStringList List6;        // number chart's row marks
    QStringList lst1All;      // sum pool: all sums of the chosen set
    QStringList lst2All;      // sum pool: odd sums
    QStringList lst3All;      // sum pool: even sums
    QStringList lstTempAll;   // sorted: the chosen set's sums
    QStringList lst1Sosu;     // sorted: the several sums of sum mode 8
    QStringList lst1Temp;     // statistics screen's extra numbers
    QStringList lstTempTemp;  // backup of the number box

    // ---- result display ------------------------------------------------------
    Shape* Shape7 = nullptr;                 // border of the result area
    ControlArray<Shape> Shape10;             // the six balls, 0..5
    Label* Label1 = nullptr;
    Label* Label2 = nullptr;
    Label* Label3 = nullptr;
    Label* Label4 = nullptr;
    Label* Label5 = nullptr;
    Label* Label6 = nullptr;
    Label* Label11 = nullptr;                // status text
    Label* lblCnt = nullptr;                 // batch position

    // ---- condition panel -----------------------------------------------------
    Shape* Shape8 = nullptr;  Label* Label9 = nullptr;  Label* lblDatasu = nullptr;
    Shape* Shape9 = nullptr;  CheckBox* Check1 = nullptr; Label* Label7 = nullptr; Label* lblSosu = nullptr;
    Shape* Shape17 = nullptr; Label* Label10 = nullptr; Label* lblYoubi = nullptr;
    Shape* Shape16 = nullptr; CheckBox* chkKigu = nullptr; Label* Label14 = nullptr; Label* lblKigu = nullptr;
    Shape* Shape18 = nullptr; CheckBox* chkSkobetu = nullptr; Label* Label15 = nullptr; Label* lblKobetu = nullptr;
    Shape* Shape20 = nullptr; CheckBox* chkKankakuSyo = nullptr; Label* Label16 = nullptr; Label* lblSaisyo = nullptr;
    Shape* Shape28 = nullptr; CheckBox* chkKankakuDai = nullptr; Label* Label18 = nullptr; Label* lblSaidai = nullptr;
    Shape* Shape22 = nullptr; CheckBox* chkAve = nullptr; Label* Label23 = nullptr; Label* lblAveUd = nullptr;
    Shape* Shape21 = nullptr; CheckBox* chkDensyo = nullptr; Label* Label17 = nullptr; Label* lblDensyou = nullptr;
    Shape* Shape19 = nullptr; CheckBox* chkKankaku = nullptr; Label* Label12 = nullptr; Label* lblKankakugoukei = nullptr;
    Shape* Shape23 = nullptr; CheckBox* chkJogai = nullptr; Label* Label8 = nullptr; Label* lblJgi = nullptr;
    Shape* Shape15 = nullptr; CheckBox* chkKmr = nullptr; Label* Label13 = nullptr; Label* lblSeven = nullptr;
    Shape* Shape25 = nullptr; CheckBox* chkRinsetu = nullptr; Label* Label20 = nullptr; Label* lblRinsetu = nullptr;
    Shape* Shape24 = nullptr; CheckBox* chkKakodeme = nullptr; Label* Label19 = nullptr; Label* lblSame = nullptr;
    Shape* Shape26 = nullptr; CheckBox* chkRandKotoba = nullptr; Label* Label21 = nullptr; Label* lblFav = nullptr;
    Shape* Shape11 = nullptr; CheckBox* chkSaisyoDeme = nullptr; Label* Label27 = nullptr; Label* Label29 = nullptr;
    Shape* Shape12 = nullptr; CheckBox* chkSaidaiDeme = nullptr; Label* Label28 = nullptr; Label* Label30 = nullptr;
    Shape* Shape34 = nullptr; CheckBox* chkDemeBnsn = nullptr; Label* Label35 = nullptr; Label* Label36 = nullptr;
    Shape* Shape29 = nullptr; CheckBox* chkKnkkSyosai = nullptr; Label* Label25 = nullptr; Label* Label26 = nullptr;
    Shape* Shape35 = nullptr; CheckBox* Check4 = nullptr;   // per-position odd/even condition

    // ---- run settings (handlers: prediction engine) ------------------------
    Shape* Shape27 = nullptr; Label* Label22 = nullptr;     // randomness source title
    ControlArray<OptionButton> optRansu;                     // 0 π, 1 F, 2 ＆
    Label* lblRansu = nullptr;
    Shape* Shape30 = nullptr; CheckBox* Check2 = nullptr;   // batch with CSV
    UpDown* UpDown1 = nullptr; Label* lblYks = nullptr; Label* Label24 = nullptr;
    Shape* Shape13 = nullptr; Label* Label33 = nullptr; Label* lblRandom = nullptr; UpDown* UpDown2 = nullptr;
    Shape* Shape32 = nullptr; Label* Label34 = nullptr; ComboBox* Combo1 = nullptr;
    Shape* Shape33 = nullptr; CheckBox* chkRenda = nullptr; Label* lblRenda = nullptr; UpDown* UpDown3 = nullptr;

    // ---- shell -----------------------------------------------------------------
    Shape* Shape31 = nullptr; CheckBox* Check3 = nullptr; Label* Label31 = nullptr; // always on top
    Shape* Shape36 = nullptr; CheckBox* Check5 = nullptr;                             // sound
    TextBox* Text1 = nullptr;          // mini memo
    CommandButton* Command11 = nullptr; // text reset
    CommandButton* Command12 = nullptr; // mini memo open/close
    CommandButton* Command13 = nullptr; // line break

    // ---- commands ----------------------------------------------------------------
    CommandButton* Command1 = nullptr;  // 条件設定(&A)
    CommandButton* Command2 = nullptr;  // 予想(&B)
    CommandButton* Command3 = nullptr;  // 終了(&G)
    CommandButton* Command4 = nullptr;  // 戻る(&D)
    CommandButton* Command5 = nullptr;  // シャッフル(&E)
    CommandButton* Command6 = nullptr;  // メモ(&F)
    CommandButton* Command8 = nullptr;  // フォルダ(&H)
    CommandButton* Command9 = nullptr;  // ？
    CommandButton* Command10 = nullptr; // 中止(&C)
    CommandButton* Command14 = nullptr; // 連打(&M), outside the visible area
    CommandButton* Command18 = nullptr; // (&Z) chart

    // ---- timing panel (Frame1) and its button bar (Frame2) ------------------------
    Frame* Frame1 = nullptr;
    PictureBox* Picture1 = nullptr;
    Image* Image1 = nullptr;
    Label* Label32 = nullptr;           // hover hint
    Frame* Frame2 = nullptr;
    CommandButton* Command15 = nullptr; // 閉じる(&Q)
    CommandButton* Command16 = nullptr; // ×1(&R)
    CommandButton* Command17 = nullptr; // 常に手前(&S)

    // ---- analysis panel (Frame3) ---------------------------------------------------
    Frame* Frame3 = nullptr;
    Label* lblJoken = nullptr;
    Shape* Shape37 = nullptr;           // the circle
    ControlArray<Line> ldm;             // 0..5
    ControlArray<Shape> s;              // 0..42, marker of number k+1
    CommandButton* Command21 = nullptr; // 表示を消す(&W)
    CommandButton* Command7 = nullptr;  // データコピー(&X)
    Frame* Frame4 = nullptr;            // 過去統計合計
    CheckBox* chkUp = nullptr;
    TextBox* Text2 = nullptr;
    Label* Label39 = nullptr;           // 以上
    CheckBox* chkDown = nullptr;
    TextBox* Text3 = nullptr;
    Label* Label40 = nullptr;           // 以下
    Label* Label37 = nullptr;           // 背景色：
    ComboBox* Combo2 = nullptr;

    // ---- handlers of the shell, the panel and the wizard command --------------------
    void Check3_Click();
    void Check5_Click();
    void Combo2_Change();
    void Combo2_Click();
    void Command17_Click();
    void Command17_MouseMove();
    void Command12_Click();
    void Command11_Click();
    void Command11_MouseUp();
    void Command13_Click();
    void Command6_Click();
    void Command8_Click();
    void Command9_Click();
    void Command9_MouseMove();
    void Command3_Click();
    void Label32_MouseMove();
    void Command1_Click();
    void Command4_Click();

    void Check1_Click();
    void Check4_Click();
    void chkKigu_Click();
    void chkSkobetu_Click();
    void chkKankaku_Click();
    void chkKankakuSyo_Click();
    void chkKankakuDai_Click();
    void chkKmr_Click();
    void chkRandKotoba_Click();
    void chkJogai_Click();
    void chkRinsetu_Click();
    void chkKakodeme_Click();
    void chkDensyo_Click();
    void chkAve_Click();
    void chkKnkkSyosai_Click();
    void chkSaisyoDeme_Click();
    void chkSaidaiDeme_Click();
    void chkDemeBnsn_Click();

    // The condition panel's check boxes, in the order the idle state lists them.
    QList<CheckBox*> panelBoxes() const;
    QList<QWidget*> miniMemoCoveredControls() const;

    // Set while the window loads: the steps of the start-up that ran (for tests
    // and diagnostics): "exit" when it ended through the start-up exit,
    // "error" through the error exit, "ready" when it completed.
    QString startupOutcome() const { return outcome_; }
    // The status the run ends with, as a script sees it: 1 when the start-up failed
    // or refused to run, 0 when it completed or the user chose to end it.
    int exitStatus() const { return startFailed_ ? 1 : 0; }

protected:
    void designControls() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override;
    void Form_Unload(bool& cancel) override;
    void Form_MouseDown(int button, int shift, double x, double y) override;
    void changeEvent(QEvent* e) override;

private:
    void createControls();
    void wireHandlers();
    void Form_Resize();

    // start-up
    bool runStartup();             // false: an exit was taken
    // The start-up's steps, in their order; false: the step took an exit.
    bool startupSettings();
    bool startupTimeOut();
    bool startupClock();
    bool startupStartPage();
    bool startupFolders();
    bool startupKeptLog();
    bool startupControls();
    bool startupPictures();
    bool startupTiming();
    bool startupShow();
    void startupExit();
    void startupRefused();
    void errorExit();
    void applyIdleState();
    void showNotice();

    // condition panel helpers
    void commonToggle(CheckBox* box, Shape* indicator, bool fill, Label* value,
                      const std::function<void(bool)>& setValue,
                      const QString& onText, const QString& offText);
    QString kosuLabel(const QString& name) const;

    App& app_;
    bool ended_ = false;
    QString outcome_;
    bool startFailed_ = false;
    // The kept log in List5 is the one read from disk (or the user chose to go on
    // without it). Until then the shutdown must not write List5 over the file.
    bool keptLogLoaded_ = false;
    // Whether the settings in memory are the ones the user works with: a start-up
    // refused before that point (and its cleared arrays) must not overwrite them.
    bool settingsInUse_ = false;
    // The user answered the exit question of this window: the end may still be
    // called off when a save fails.
    bool endAsked_ = false;

    // The end's saves (see Form_QueryUnload); each failure is noted in
    // App::unsavedAtEnd.
    void saveSettingsAndKeptLog();
    bool saveBeforeEnding();
    void tellUnsaved(UnloadMode mode, const QStringList& told);
};

} // namespace hk

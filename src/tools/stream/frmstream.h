#pragma once
// The stream screen: replays one attribute of the latest past draws of the sum or
// count screen (its opener), sets the odd/even-by-position condition of the draw,
// and hands a sum parity and an interval-sum parity to the wizard when it closes.
//
// The screens it works with are reached by name only ("frmSosu", "frmKosu") and
// their controls by the names they carry.

#include "core/app.h"
#include "platform/controls.h"
#include "platform/form.h"

#include <array>

namespace hk {

class frmStream : public Form {
    Q_OBJECT
public:
    explicit frmStream(App& app);

    // ---- Frame3 "ストリーム項目"
    Frame* Frame3;
    ControlArray<OptionButton> Option1;
    CommandButton* Command1;
    CommandButton* Command2;
    Label* Label6;
    Label* Label8;
    Label* lblKaisuu;
    ControlArray<Shape> shape;
    ControlArray<Label> lblItem;
    // ---- settings frames
    Frame* Frame4;
    UpDown* UpDown1;
    Label* Label1;
    Frame* Frame8;
    UpDown* UpDown3;
    Label* Label3;
    Label* Label4;
    Label* Label5;
    Frame* Frame5;
    CommandButton* Command4;
    CommandButton* Command5;
    Frame* Frame1;
    CheckBox* Check1;
    Frame* Frame16;
    CheckBox* Check3;
    CheckBox* Check6;
    ComboBox* Combo1;
    // ---- Frame2 "出目の条件を設定"
    Frame* Frame2;
    std::array<Frame*, 6> posFrame{};          // Frame6, Frame7, Frame9, Frame10, Frame11, Frame12
    std::array<CheckBox*, 6> chk{};            // chk01 .. chk06
    std::array<ControlArray<OptionButton>, 6> opt; // opt01 .. opt06, index 0 "奇数", 1 "偶数"
    Label* Label10;
    Label* Label9;
    UpDown* UpDown4;
    Label* Label11;
    Label* Label2;
    UpDown* UpDown2;
    Label* Label7;
    // ---- Frame13 "総数の条件を設定"
    Frame* Frame13;
    CheckBox* Check2;
    ControlArray<OptionButton> Option2;
    Label* Label12;
    UpDown* UpDown5;
    Label* Label13;
    // ---- Frame15 "間隔合計の条件を設定"
    Frame* Frame15;
    CheckBox* Check4;
    ControlArray<OptionButton> Option3;
    Label* Label14;
    UpDown* UpDown6;
    Label* Label15;
    // ---- window
    CommandButton* Command3;
    ListBox* List1;   // the work list of a playback, never shown
    Label* Label16;
    Shape* Shape1;
    // ---- Frame14, the value big screen
    Frame* Frame14;
    Label* Label17;
    Label* lblPlay;
    Shape* Shape2;
    Line* Line1;
    CommandButton* Command6;
    CommandButton* Command7;
    // ---- Frame17, the vector big screen
    Frame* Frame17;
    ControlArray<Shape> s;
    ControlArray<Line> ldm;
    Shape* Shape3;
    Label* Label18;
    Label* Label19;
    Label* Label20;
    CommandButton* Command8;
    CommandButton* Command9;

    // Kept from one opening to the next (the window object lives for the run).
    uint8_t bytStreamSosuPer = 0;
    uint8_t bytStreamKnkkGkPer = 0;
    uint8_t bytStreamSosuKigu = 0;
    uint8_t bytStreamKnkkGkKigu = 0;
    uint8_t bytKomaOkuri = 0;

    // Poll limits of a hand-stepped wait: the step goes on silently past the first,
    // and a last wait longer than the second is reported at the end.
    long long stepWaitLimit = 200000000LL;
    long long stepNoticeLimit = 20000000LL;
    // The count of the last step wait of the last playback (w).
    long long lastStepWait() const { return lastStepWait_; }

    // ---- handlers
    void chk_Click(int pos);      // pos 0..5 for chk01..chk06
    void opt_Click(int pos, int index);
    void prcDemeJoukenOn();
    void prcDemeJoukenOff();
    void UpDown2_Change();
    void UpDown4_Change();
    void Check2_Click();
    void Check4_Click();
    void Option2_Click(int index);
    void Option3_Click(int index);
    void UpDown5_Change();
    void UpDown6_Change();

    void Option1_Click(int index);
    void UpDown1_Change();
    void UpDown3_Change();
    void Check1_Click();
    void Check3_Click();
    void Check6_Click();
    void Combo1_Change();
    void Command1_Click();
    void Command2_Click();
    void CommandBigClose_Click();  // Command6 and Command8
    void CommandStep_Click();      // Command7 and Command9
    void Command3_Click();

    void prcSoundKisu();
    void prcSoundGusu();
    void prcStreamSaisei();
    void prcVectorSaisei();

    // True when the last loading restored the whole window (a refused or failed
    // opening hands nothing over when it closes).
    bool openedFully() const { return openedFully_; }

protected:
    void designControls() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override;
    void Form_Unload(bool& cancel) override;

private:
    void restore();                       // the loading's steps
    void handOver();                      // the closing's hand-over
    Form* opener();                       // the window that opened this one
    Form* sumScreen();
    Form* countScreen();
    uint8_t& posFlag(int pos);
    uint8_t& posKisu(int pos);
    int enabledPositions() const;
    void applyBackScheme(int back);       // the value big screen's colours
    // Playback pieces shared by both routines.
    void lockForPlay();
    void unlockAfterPlay();
    bool sourceIsSum();                   // chooses bytSosuGamen
    QStringList sourceRows(bool sum, const QString& sumList, const QString& countList);
    long long stepWait();                 // a hand-stepped wait; returns its poll count
    void intervalWait();
    void holdLast();
    void finishPlay(long long w);
    bool stopNow() const;

    App& app_;
    bool openedFully_ = false;
    bool loading_ = false;
    long long lastStepWait_ = 0;
};

// Registers "frmStream" in app.windows.
void wireStream(App& app);

} // namespace hk

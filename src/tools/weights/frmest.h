#pragma once
// The probability screen: one weight per number 01..43, how often the number is to
// stand in the number box (frmMain.List1). It starts from the draws the count
// screen shows, edits the weights one by one, for all numbers or for the numbers
// marked in orange, marks by value or rank, emphasises the highest weights,
// exchanges marks with the memo, applies the weights to the number box and keeps
// them in weight files (Kkrt.dat and ".hkz" files).

#include "core/app.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "tools/weights/weightrules.h"

namespace hk {

class CommandGuard;

constexpr Color kWeightMarked = 0x80C0FF;

class frmEst : public Form {
    Q_OBJECT
public:
    explicit frmEst(App& app, QWidget* parent = nullptr);

    ControlArray<Label> lblC;   // "01：" .. "43："
    ControlArray<Label> lblD;   // weight; orange background = marked
    ControlArray<UpDown> Upd;   // the weight's spinner
    ControlArray<Label> lblE;   // change since the last reset

    Frame* Frame1 = nullptr;    // 橙色に選択した数値の一括変更
    TextBox* Text1 = nullptr;
    CommandButton* Command13 = nullptr;
    CommandButton* Command15 = nullptr;
    CommandButton* Command16 = nullptr;
    Frame* Frame2 = nullptr;    // 数値以上を選択
    UpDown* UpDown1 = nullptr;
    Label* Label1 = nullptr;
    CommandButton* Command10 = nullptr;
    Frame* Frame3 = nullptr;    // 上位を選択
    UpDown* UpDown2 = nullptr;
    Label* Label2 = nullptr;
    CommandButton* Command14 = nullptr;
    Frame* Frame4 = nullptr;    // 数値の多い所を強調
    UpDown* UpDown3 = nullptr;
    Label* Label3 = nullptr;
    CommandButton* Command17 = nullptr;

    CommandButton* Command6 = nullptr;   // start-up weights
    CommandButton* Command7 = nullptr;   // weights of the number box
    CommandButton* Command9 = nullptr;   // mark all
    CommandButton* Command11 = nullptr;  // unmark all
    CommandButton* Command12 = nullptr;  // every weight 1
    CommandButton* Command18 = nullptr;  // every weight plus 10
    CommandButton* Command23 = nullptr;  // marks to the memo
    CommandButton* Command24 = nullptr;  // memo marks to the marks
    CommandButton* Command8 = nullptr;   // memo
    CommandButton* Command4 = nullptr;   // apply
    CommandButton* Command1 = nullptr;   // OK
    CommandButton* Command3 = nullptr;   // easy save
    CommandButton* Command5 = nullptr;   // easy open
    CommandButton* Command21 = nullptr;  // save as
    CommandButton* Command20 = nullptr;  // open
    CommandButton* Command2 = nullptr;   // close
    CommandButton* Command22 = nullptr;  // help

    // ---- routines
    void prcEstInit();
    void prcEstDefault();
    void prcJouiSentaku();
    void prcKyouchou();
    void prcKyouchouPlus();
    void prcEstTekiyou();
    void prcKantanHozon();
    void prcKantanOpen();

    // ---- handlers
    void Upd_Change(int index);
    void lblC_Click(int index);
    void lblD_Click(int index);
    void Text1_Change();
    void UpDown1_Change();
    void UpDown2_Change();
    void UpDown3_Change();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();
    void Command14_Click();
    void Command15_Click();
    void Command16_Click();
    void Command17_Click();
    void Command17_MouseDown();
    void Command18_Click();
    void Command20_Click();
    void Command21_Click();
    void Command22_Click();
    void Command22_MouseMove();
    void Command23_Click();
    void Command24_Click();

    // ---- what the screen shows
    bool marked(int i) const { return lblD[i]->backColor() == kWeightMarked; }
    void setMarked(int i, bool on);
    int weight(int i) const;              // the weight label's value
    weights::Counts weightsShown() const;
    weights::Marks marksShown() const;
    QStringList weightCaptions() const;

    uint8_t bytEstKidou = 0;
    uint8_t bytEstJunbi = 0;

protected:
    void designControls() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override;

private:
    void lock(bool on);
    // The command's controls stay locked until the command ends, however it ends.
    void lockFor(CommandGuard& cmd);
    // Sets the weight label and its spinner together, so the change label gains
    // nothing; a value the spinner cannot hold stays in the label.
    void setWeight(int i, int w);
    void clearChanges();
    void unmarkAll();
    void emphasis(bool mouse);
    // Reads a weight file into the weights; true when all 43 were taken.
    enum class ReadEnd { Complete, OutOfRange, Failed };
    ReadEnd readWeightFile(const QString& path);
    bool timedCoinTwo();
    void info(const QString& text);
    void warn(const QString& text);

    App& app_;
};

// Registers the probability screen as "frmEst".
void wireWeightScreens(App& app);

} // namespace hk

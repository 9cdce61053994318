#pragma once
// The statistics screen: for each number 01..43 how many of the draws the details
// screen's grid shows contain it, with marks, edits of the marked counts, marking by
// threshold, marks to the memo, and the raise that turns the counts into extra
// copies of the numbers (frmMain.lst1Temp), which the count screen's commit adds to
// the number box. The details screen stays disabled while this window is open.

#include "core/app.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "tools/weights/weightrules.h"

namespace hk {

class frmTk : public Form {
    Q_OBJECT
public:
    explicit frmTk(App& app, QWidget* parent = nullptr);

    ControlArray<Label> lblA;   // "01：" .. "43："
    ControlArray<Label> lblB;   // count; orange background = marked

    Frame* Frame1 = nullptr;    // 色選択した数値の変更
    Frame* Frame2 = nullptr;    // プラス
    TextBox* Text1 = nullptr;
    CommandButton* Command4 = nullptr;
    Frame* Frame3 = nullptr;    // マイナス
    TextBox* Text2 = nullptr;
    CommandButton* Command5 = nullptr;
    Frame* Frame4 = nullptr;    // 変更
    TextBox* Text3 = nullptr;
    CommandButton* Command9 = nullptr;
    Frame* Frame5 = nullptr;    // 数値以上を色選択
    UpDown* UpDown2 = nullptr;
    Label* Label3 = nullptr;
    Label* Label4 = nullptr;
    CommandButton* Command12 = nullptr;
    Frame* Frame6 = nullptr;    // 確率変更
    Label* Label2 = nullptr;    // "ループ回数："
    Label* Label1 = nullptr;
    UpDown* UpDown1 = nullptr;
    CommandButton* Command3 = nullptr;   // the raise
    Shape* Shape1 = nullptr;             // progress outline
    Shape* Shape2 = nullptr;             // progress fill
    CommandButton* Command10 = nullptr;  // undo the raise

    CommandButton* Command6 = nullptr;   // mark all
    CommandButton* Command7 = nullptr;   // unmark all
    CommandButton* Command8 = nullptr;   // counts again
    CommandButton* Command13 = nullptr;  // marks to the memo
    CommandButton* Command2 = nullptr;   // memo
    CommandButton* Command1 = nullptr;   // close
    CommandButton* Command11 = nullptr;  // help

    void prcTkHyouji();
    void prcTkColorClear();
    void prcTkKakurituUp();

    void lblA_Click(int index);
    void lblB_Click(int index);
    void Text1_Change();
    void Text2_Change();
    void Text3_Change();
    void UpDown1_Change();
    void UpDown2_Change();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command3_MouseDown();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void Command11_MouseMove();
    void Command12_Click();
    void Command13_Click();

    bool marked(int i) const;
    void setMarked(int i, bool on);
    int count(int i) const;          // the count label's value
    weights::Counts countsShown() const;

    uint8_t bytTkStop = 0;

protected:
    void designControls() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override;

private:
    void valueFilter(TextBox* box);
    enum class Edit { Plus, Minus, Set };
    void editMarked(Edit kind, TextBox* box);
    void raise(bool mouse);
    void runRaise();
    void setRaiseControls(bool on);
    void writeCounts(const weights::Counts& c);
    void info(const QString& text);

    App& app_;
};

} // namespace hk

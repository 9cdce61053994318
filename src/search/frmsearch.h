#pragma once
// The search window over the past-draw table of the sum screen or the count
// screen (whichever is on show when it opens: its source). It offers the source's
// columns and nineteen conditions on up to four terms, checks the terms
// (searchterms.h), hands them to the matchers (matching.h) and lists the draws
// found; the results can be exported as CSV, thinned, and, with the count screen as
// source, used to narrow the count screen's table and the number box
// (searchresults.h). The source screen stays disabled while the window is open.

#include "core/app.h"
#include "platform/controls.h"
#include "platform/form.h"

#include <array>

namespace hk {

class frmSearch : public Form {
    Q_OBJECT
public:
    explicit frmSearch(App& app, QWidget* parent = nullptr);

    Shape* Shape1 = nullptr;
    Line* Line1 = nullptr;
    Line* Line2 = nullptr;
    Label* Label1 = nullptr; // 検索１：
    Label* Label2 = nullptr; // 検索回数：
    Label* Label3 = nullptr; // the hit count
    Label* Label4 = nullptr; // 検索するリスト項目：
    Label* Label5 = nullptr; // 検索２：
    Label* Label6 = nullptr; // 検索３：
    Label* Label7 = nullptr; // 検索４：
    Label* Label8 = nullptr; // 第何回
    Label* Label9 = nullptr;
    ComboBox* Combo1 = nullptr;
    TextBox* Text1 = nullptr;
    TextBox* Text2 = nullptr;
    TextBox* Text3 = nullptr;
    TextBox* Text4 = nullptr;
    CommandButton* Command1 = nullptr;  // 閉じる
    CommandButton* Command2 = nullptr;  // 検索開始
    CommandButton* Command3 = nullptr;  // リセット (all)
    CommandButton* Command4 = nullptr;  // 中止
    CommandButton* Command5 = nullptr;  // メモ
    CommandButton* Command6 = nullptr;  // ？
    CommandButton* Command7 = nullptr;  // リセット(&A) .. Command10 リセット(&D)
    CommandButton* Command8 = nullptr;
    CommandButton* Command9 = nullptr;
    CommandButton* Command10 = nullptr;
    CommandButton* Command11 = nullptr; // 絞り込み
    CommandButton* Command12 = nullptr; // CSV
    CommandButton* Command13 = nullptr; // フォルダ
    CommandButton* Command14 = nullptr; // 削除
    PictureBox* Picture1 = nullptr;
    ControlArray<OptionButton> Option2; // the nineteen conditions, 0..18
    ListBox* List1 = nullptr;           // the draws found, "00000"
    std::array<ListBox*, 10> lst{};     // lst01..lst10, hidden

    // ---- form and conditions
    void prcKensakuSelClear();
    void prcOptColorReset();
    void prcOptAllOn();
    void prcOptHanniOff();
    void prcOptIcchiOnly();
    void Combo1_Change();
    void Option2_Mark(int index, bool store);
    void Option2_MouseMove(int index);
    void TextN_Change(int field);
    void ResetField_Click(int field);
    void Command3_Click();
    void Command1_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command6_MouseMove();

    // ---- run and result actions
    void Command2_Click();
    void Command11_Click();
    void Command11_MouseMove();
    void Command12_Click();
    void Command13_Click();
    void Command14_Click();
    void prcKensakuCtlLock();
    void prcKensakuCtlUnlock();

    // The field 1..4 and its reset button.
    TextBox* field(int k) const;
    CommandButton* resetButton(int k) const;

    // Whether a command of this window runs now (it holds bytBusy).
    bool commandRunning() const;

protected:
    void designControls() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override;
    void Form_MouseDown(int button, int shift, double x, double y) override;
    void Form_MouseMove(int button, int shift, double x, double y) override;

private:
    // Whether the point (twips) is the window's own bare area / the condition box's
    // own area (or a disabled condition on it), not a control that took the event.
    bool bareAt(double x, double y) const;
    bool boxAreaAt(double x, double y) const;
    // True when the sum screen is loaded and on show: it is the source then.
    bool sumIsSource() const;
    // bytSosuGamen / bytKosuGamen from the source test; returns the test.
    bool takeSource();
    void setSourceEnabled(bool sum, bool on);
    void markFields(int condition);
    void prcShiborikomi();
    void prcKosuSaikeisan();
    // The matchers of the sum and the count screen's tables: every column (column
    // 0) and one column (1 to 11); they fill List1 and set lngKensakuHit.
    void prcKensakuSosuAll();
    void prcKensakuKosuAll();
    void prcKensakuSosuKoumoku();
    void prcKensakuKosuKoumoku();
    void runMatcher(bool sum, bool allColumns);
    void prcKensakuCsvOut();
    void prcKekkaSakujo();
    void fatalRefreshError();

    // One command of this window: bytBusy held, and the controls locked once lock().
    class Command;

    App& app_;
};

// Registers the search window as "frmSearch" in app.windows.
void wireSearch(App& app);

} // namespace hk

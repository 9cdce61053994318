#pragma once
// The number chart: the past draws of the screen that opened it (the details
// screen while it is loaded, else the current wizard screen) as a grid with one
// "●" per drawn number, marks on numbers, draws and cells, two ruler bars that
// follow the pointer, a popup with one value of a clicked draw, and the marked
// numbers handed to the memo. The number and draw marks outlive the window in
// bytDmhMark and frmMain.List6 until the next opening.

#include "core/app.h"
#include "platform/controls.h"
#include "platform/form.h"

#include <optional>

namespace hk {

class frmDmh : public Form {
    Q_OBJECT
public:
    explicit frmDmh(App& app, QWidget* parent = nullptr);

    FlexGrid* msfg1 = nullptr;
    Frame* lineX = nullptr;
    Frame* lineY = nullptr;
    Frame* Frame3 = nullptr;
    Label* Label1 = nullptr;
    CheckBox* Check1 = nullptr;
    CheckBox* Check2 = nullptr;
    CheckBox* Check3 = nullptr;
    CheckBox* Check4 = nullptr;
    Frame* Frame1 = nullptr;
    Frame* Frame2 = nullptr;
    Frame* Frame4 = nullptr;
    ControlArray<OptionButton> Option1;
    ControlArray<OptionButton> Option2;
    ControlArray<OptionButton> Option3;
    CommandButton* Command1 = nullptr;
    CommandButton* Command2 = nullptr;
    CommandButton* Command3 = nullptr;
    CommandButton* Command4 = nullptr;
    CommandButton* Command5 = nullptr;

    // 0 count screen, 1 sum screen, 2 details screen.
    int bytDmhSource = 0;

    void prcDmhHyouji();

    // Pointer positions in twips, grid coordinates.
    void msfg1_MouseDown(int button, int shift, double x, double y);
    void msfg1_MouseUp(int button, int shift, double x, double y);
    void msfg1_MouseMove(int button, int shift, double x, double y);
    void Check1_Click();
    void Check2_Click();
    void Check3_Click();
    void Check4_Click();
    void Option1_Click(int index);
    void Option2_Click(int index);
    void Option3_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command5_MouseMove();

    // True once the build ran to its end in this opening.
    bool built() const { return built_; }

protected:
    void designControls() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override;
    void Form_Click() override;
    void Form_MouseMove(int button, int shift, double x, double y) override;

private:
    bool stopped() const;
    Form* opener() const;
    std::optional<QString> conditionValueOf(int row) const;
    void showCondition(int row);
    void toggleCell(int r, int c);
    void popupStep(double x, double y);

    App& app_;
    bool built_ = false;
    int lastMouseRow_ = 0;
};

void wireChart(App& app);

} // namespace hk

#pragma once
// The sum distribution screen: how often each sum occurred in the sum screen's
// past draws, in a grid of sum/count column pairs. Sums are marked in colours by
// hand or red by rules, their counts edited, never-seen sums added from the sum
// pool, one sum drawn weighted by the counts of the marked sums and handed to the
// sum screen's exact-sum mode before the wizard moves on to the count screen.
//
// The sum screen, the count screen, the details screen, the memo and the search
// menu are reached by name only; the sum screen's controls by their names.

#include "platform/controls.h"
#include "platform/form.h"
#include "tools/sumdist/sdatagrid.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

namespace hk {

class CommandGuard;

struct App;

class frmSdata : public Form {
    Q_OBJECT
public:
    explicit frmSdata(App& app, QWidget* parent = nullptr);
    ~frmSdata() override;

    // ---- controls (names as the program knows them) ----
    FlexGrid* MSFlexGrid1;
    // Label1 … Label66 by number (object names "Label1" …; null for numbers the
    // window has no label of).
    std::array<hk::Label*, 67> lbl{};
    Shape* Shape23;
    Shape* Shape24;

    CommandButton* Command1;   // 閉じる
    CommandButton* Command11;  // メモ
    CommandButton* Command12;  // デフォルトに戻す
    CommandButton* Command16;  // ？
    CheckBox* Check1;          // sound

    Frame* Frame3;             // セルの色
    ControlArray<OptionButton> Option1;
    CommandButton* Command19;
    CommandButton* Command4;
    CommandButton* Command5;
    CommandButton* Command6;
    CommandButton* Command7;

    Frame* Frame2;             // 総数の条件を赤色にする
    ControlArray<OptionButton> Option3;
    UpDown* UpDown1;
    UpDown* UpDown10;
    UpDown* UpDown2;
    UpDown* UpDown3;
    UpDown* UpDown4;
    UpDown* UpDown5;
    UpDown* UpDown8;
    UpDown* UpDown9;
    TextBox* Text2;
    TextBox* Text3;
    TextBox* Text4;
    CommandButton* Command2;
    CommandButton* Command3;

    Frame* Frame4;             // 総数の決定
    ControlArray<OptionButton> Option2;
    CommandButton* Command8;
    CommandButton* Command9;

    Frame* Frame5;             // bulk count change
    TextBox* Text1;
    CommandButton* Command10;
    CommandButton* Command15;

    Frame* Frame7;             // 数値の変更
    ControlArray<OptionButton> Option6;
    UpDown* UpDown7;
    CommandButton* Command14;

    Frame* Frame1;             // 平均計算、数計算
    ControlArray<OptionButton> Option4;
    CommandButton* Command17;
    CommandButton* Command18;

    Frame* Frame6;             // 過去にない総数
    ControlArray<OptionButton> Option5;
    UpDown* UpDown6;
    CommandButton* Command13;

    // ---- form-level variables ----
    uint8_t bytGridCols = 0;
    int16_t intDataCount = 0;
    uint8_t bytKaisuMax = 0;
    uint8_t bytMouseRight = 0;
    int16_t intChusenCount = 0;

    // ---- routines ----
    void prcSdataGrid();
    void prcSdataColorClear();
    void prcSosuChusen();
    void prcSdataShuffle();

    // ---- handlers ----
    void Check1_Click();
    void Check1_MouseMove();
    void Command1_Click();
    void Command11_Click();
    void Command12_Click();
    void Command16_Click();
    void Command16_MouseMove();
    void Option1_Click(int index);
    void Command19_Click();
    void clearOneColour(Color mark);  // Command4 / Command5 / Command6
    void Command7_Click();
    // The grid's mouse release and double-click, given the cells they concern: the
    // current cell (where the press began) and the cell under the pointer.
    void gridMouseUp(int button, int curRow, int curCol, int mouseRow, int mouseCol);
    void gridDblClick(int mouseRow, int mouseCol);
    void Option2_Click(int index);
    void Command9_Click();
    void Command2_Click();
    void Command3_Click();
    void Option3_Click(int index);
    void Text2_Change();
    void Text3_Change();
    void Text4_Change();
    void Text1_Change();
    void Command10_Click();
    void Command14_Click();
    void Command15_Click();
    void Command17_Click();
    void Command18_Click();
    void Option6_Click(int index);
    void Option4_Click(int index);
    void Command13_Click();
    void Command13_MouseMove();
    void Option5_Click(int index);

    // The grid's cells as the grid routines see them.
    GridCells& cells() { return *cells_; }
    // The scratch list the draw collects into (the main window's List2 when built).
    QStringList& scratch();

protected:
    void designControls() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override;
    void Form_Click() override;

private:
    void build();
    void wire();
    void designStrip();
    void designRight();
    LoopCtl loop() const;
    LoopCtl drawLoop() const;
    void restoreSettings();
    void placeDataLabels();
    void setSoundBox(bool on);
    void colourStatsCommand(bool average);
    void selectRule(int index);
    void upDownChanged(UpDown* u, int labelNo, uint8_t* var, int rule);
    void endDraw(CommandGuard& cmd, bool keepSum);
    void drawFailed(CommandGuard& cmd);
    void openDetails(const QString& sum);
    void setProgress(int visited, int cellsOfKind);
    void setProgressColour(Color c);

    App& app_;
    std::unique_ptr<FlexCells> cells_;
    QStringList scratch_;
    // Counts the openings, so that a build that outlives a close and a new
    // opening does not take the new one for its own.
    quint64 opening_ = 0;
    bool stripMoved_ = false;
    // The stored conditions stand in the controls (restoreSettings ran this opening).
    bool settingsShown_ = false;
};

// Registers the sum distribution screen "frmSdata" in app.windows.
void wireSumDist(App& app);

} // namespace hk

#pragma once
// The sum screen, step 2 of the condition wizard. One window with two halves: the
// sum settings (nine sum modes, the several-sums list, the probability line, the
// pool shuffle and "次へ(&K)", which draws the run's target sum and opens the count
// screen) and the past-draw table of the chosen data set (eleven parallel lists with
// their next, latest and previous value rows, the weekday switches, the CSV export,
// the details hand-over, selection, hover and search menu) with the digit
// statistics panel and its single draws.
//
// Other windows reach it by name ("frmSosu") and read its controls by their names;
// the fillers and the exploration screens use its table through IPastDrawTable.

#include "core/screens.h"
#include "core/wizardstep.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "wizard/sum/sumrules.h"

#include <QMap>
#include <QStringList>

namespace hk {

struct App;
class frmMain;

class frmSosu : public Form, public IPastDrawTable, public IWizardScreen {
    Q_OBJECT
public:
    explicit frmSosu(App& app, QWidget* parent = nullptr);

    // ---- the past-draw table -----------------------------------------------------
    ListBox *List7, *List8, *List10, *List6, *List1, *List4, *List11, *List5, *List9, *List2, *List3;
    // header row
    Label *Label103, *Label105, *Label106, *Label97, *Label96, *Label111, *Label107, *Label130, *Label133,
        *Label6, *Label18;
    // next-draw row
    Label *Label136, *Label137, *Label138, *Label142, *Label143, *Label144, *Label139, *Label140, *Label141,
        *Label9, *Label21;
    // latest-draw row
    Label *Label115, *Label116, *Label117, *Label118, *Label119, *Label120, *Label121, *Label131, *Label134,
        *Label12, *Label24;
    // previous-draw row
    Label *Label123, *Label124, *Label125, *Label126, *Label127, *Label128, *Label129, *Label132, *Label135,
        *Label15, *Label27;
    // status line
    Label *Label108, *Label109, *Label122;
    CommandButton *Command7, *Command6, *Command5; // 月木 / 月 / 木データ
    CommandButton* Command12;                      // CSV出力(&T)

    // ---- digit statistics -----------------------------------------------------------
    Frame *Frame1, *Frame2, *Frame3, *Frame4;
    Label *Label1, *Label2, *Label4, *Label5;
    CommandButton *Command19, *Command18;
    ControlArray<Label> lblMtb, lblMid;
    ControlArray<Label> lblMtbCap, lblMidCap; // their caption labels (Label7 … Label34, Label37 … Label64)
    Label *Label67, *Label68, *Label70, *Label71, *Label73, *Label74;
    CommandButton *Command20, *Command15, *Command21, *Command16, *Command22, *Command17;

    // ---- sum settings ---------------------------------------------------------------
    Frame* Frame5;
    ControlArray<OptionButton> Option1, Option2, Option3, Option4;
    Frame *Frame6, *Frame7, *Frame8;
    PictureBox *Picture1, *Picture2, *Picture3;
    UpDown *UpDown1, *UpDown2, *UpDown3, *UpDown4, *UpDown5, *UpDown6, *UpDown7, *UpDown8, *UpDown9,
        *UpDown10, *UpDown11, *UpDown12, *UpDown13, *UpDown15, *UpDown16;
    Label *Label76, *Label77, *Label78, *Label79, *Label80, *Label81, *Label82, *Label83, *Label84,
        *Label112, *Label113, *Label114, *Label86, *Label87, *Label88, *Label90, *Label91, *Label92,
        *Label101, *Label93, *Label94, *Label95, *Label100;
    TextBox* Text1;
    CommandButton *cmdAdd, *cmdLineDelete, *cmdReset;
    ListBox* lstSosu;
    Label* lblCount;
    CheckBox* chkSosuKakuritu;
    Label *lbl1Sosu, *Label8;
    CheckBox* Check2;
    CommandButton* Command1; // 次へ(&K)
    CommandButton* Command8; // シャッフル(&M)

    // ---- shell ----------------------------------------------------------------------
    CheckBox* Check1;
    Frame* Frame10;
    Label* Label3;
    CheckBox* Check3;
    CommandButton *Command10, *Command11, *Command13, *Command14, *Command2, *Command23, *Command24,
        *Command3, *Command4, *Command9;

    // Hidden lists of the window.
    QStringList lstKg, lstK, lstG; // never-seen sums picked for the three pools
    QStringList lstTndk;           // draw pool of the single draws

    // ---- window variables --------------------------------------------------------------
    uint8_t bytFormLoading = 0; // the opening runs the weekday switch (bytOnLoad)
    int16_t intDataCount = 0;   // rows after the last weekday switch
    uint8_t bytCsvOk = 0;       // 1 after the table export wrote its file
    uint8_t bytUpCount = 0;     // Up-key releases on row 0, saturating at 2

    // ---- procedures other windows call --------------------------------------------------
    void prcSosuLoad();
    void prcSosuTokei();
    void prcListSelClear();
    void prcLabelColorReset();
    void prcGetuMokuData();
    void prcGetuData();
    void prcMokuData();
    void prcAllDataGet();
    void prcSosuShuffle();
    void prcSosuKettei();
    void prcCsvOut();
    void prcTkShuffle();
    void prcTkKigu();
    void prcTkKurai1();
    void prcTkKurai10();
    void prcTkKurai100();

    // ---- handlers ------------------------------------------------------------------------
    void Option1_Click(int index);
    void ParityClick(int pair);
    void UpDownChange(UpDown* spinner);
    void Text1_KeyPress(int& keyAscii);
    void Text1_Change();
    void cmdAdd_Click();
    void cmdLineDelete_Click();
    void cmdReset_Click();
    void lstSosu_MouseUp(int button);
    void lblCount_Click();
    void Check1_Click();
    void Check2_Click();
    void Check3_MouseUp();
    void chkSosuKakuritu_Click();
    void UpDown16_Change();
    void Command1_Click();
    void Command1_MouseMove();
    void Command8_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void Command13_Click();
    void Command14_Click();
    void Command14_MouseMove();
    void Command23_Click();
    void Command24_Click();
    void WeekdayButton_Click(int youbi);
    void Command12_Click();
    void ListRowClick(ListBox* list);
    void ListKeyUp(ListBox* list, int keyCode);
    void ListMouseDown(ListBox* list);
    void ListMouseUp(ListBox* list, int button);
    void ListDblClick(ListBox* list);
    void LabelDblClick(Label* label);
    void NextLabelMouseDown(Label* label);
    void ValueLabelMouseUp(Label* label, int button);
    void HoverLabel(Label* label);
    void StatMark(Label* countLabel);
    void StatDrawButton(int group, bool mouseDown);
    void StatClear(int group);

    // The selectable next-draw labels and their column lists.
    QList<Label*> nextLabels() const;
    ListBox* columnListOfNext(const Label* label) const;
    // A mode's selection, as the user's click on it makes it.
    void selectMode(int k);
    // The parsed value of a value label of the sum settings.
    int settingValue(const Label* l) const;

    // ---- IPastDrawTable ------------------------------------------------------------------
    bool loaded() const override { return isLoaded(); }
    bool visible() const override { return isVisible(); }
    bool openingRuns() const override { return opening_; }
    bool standsFilled() const override { return isLoaded() && opened_ && !opening_ && List7->listCount() > 0; }
    int listCount(const QString& list) const override;
    QString listItem(const QString& list, int index) const override;
    void setListItem(const QString& list, int index, const QString& text) override;
    QString caption(const QString& label) const override;
    void setCaption(const QString& label, const QString& text) override;
    QString formName() const override { return objectName(); }
    const PastDrawListNames& listNames() const override;
    int listIndex(const QString& list) const override;
    void setListIndex(const QString& list, int index) override;
    int topIndex(const QString& list) const override;
    void setTopIndex(const QString& list, int index) override;
    void removeListItem(const QString& list, int index) override;
    void clearList(const QString& list) override;
    using Form::caption;
    using Form::setCaption;

    // The eleven lists in screen (and CSV) order.
    QList<ListBox*> tableLists() const;
    std::vector<sum::TableRow> tableRows() const;

protected:
    void designControls() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override;
    void Form_Click() override;
    void Form_MouseMove(int, int, double, double) override { prcLabelColorReset(); }

private:
    void build();
    void buildTable();
    void buildStats();
    void buildSettings();
    void buildShell();
    void wire();
    void wireTable();
    void wireStats();
    void wireSettings();
    void wireShell();
    void designTable();
    void designStats();
    void designSettings();
    void designShell();

    void openScreen();
    void openFailure();
    void endProgram();
    bool stopTest();
    void restoreSettings();
    void showAgain();
    void placeStatus(const QString& kind);
    void writeCount();
    void setKakurituView(bool on);
    void clearListSel();
    frmMain* mainWindow() const;

    bool weekdaySwitch(int youbi);
    bool switchStepCheck(int youbi, bool& again);
    bool switchFailure(int youbi);

    bool decideInputCheck(int mode);
    void decideFinish();
    void decideFailure();
    void shufflePools(int passes);
    sum::DrawHooks hooks();

    void openDetails(uint8_t column, uint8_t match);
    void popupSearch(uint8_t source, bool upVisible, bool downVisible, bool sepVisible, bool show);

    void singleDraw(int group);

    Label* labelByName(const QString& name) const;
    ListBox* listByName(const QString& name) const;

    App& app_;
    QMap<QString, ListBox*> lists_;
    QMap<QString, Label*> labels_;
    bool opening_ = false; // the window's own opening runs
    bool opened_ = false;  // an opening ran to its end and showed the window
    bool check3Released_ = false;
};

// Builds the sum screen once and registers it as "frmSosu"; sets app.screens.sosu.
void wireSumScreen(App& app);

} // namespace hk

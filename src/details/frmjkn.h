#pragma once
// The details screen: the past draws that share one value the user picked on the sum
// or the count screen (or the sum-distribution screen), in the grid MSFlexGrid2, with
// an information strip above it and the condition trail in Label1 below it. The user
// narrows the rows by any shown value, up to five levels with undo, and by colour
// marks.
//
// Openers reach it by name only: they fill the hand-over record in AppState
// (strJknValue, bytJknColumn, bytJknMatch, the exact-match answers, bytJknClose = 0),
// show "frmJkn" and wait with prcWaitJkn; bytJknClose = 1 afterwards asks them to
// unload it again. The source tables are read through IPastDrawTable.
//
// The narrowing depth is kept as state (bytJknDepth, 1 plus the filled trail levels),
// never read back from the caption: the count screen's own narrowing text can carry
// any number of "＞".

#include "core/app.h"
#include "core/loopctl.h"
#include "core/commandguard.h"
#include "platform/controls.h"
#include "platform/form.h"

#include <QElapsedTimer>

#include <array>
#include <optional>

namespace hk {

class IPastDrawTable;

namespace details {

// The codes whose data come from the sum screen (sum layout); every other code is a
// count-screen code.
bool isSumCode(int code);

// Row settings of the one narrowing routine, by condition code.
struct CodeRow {
    bool sumLayout;     // sum-screen layout (columns 4/5 = sum, odd/even)
    int errorNo;        // the three digits of the failure message
    bool hasInstance;   // false: the member only runs its closing steps
};
CodeRow codeRow(int code);

// How a cell of a grid column is narrowed.
enum class Crumb { None, Plain, Sosu, Kankaku, Geturei, Hizuke, Kaisu };
enum class Match { Refused, Whole, TailKaisu, TailHizuke, TailGeturei, NoNarrowing };
struct ColumnRow {
    int width;          // characters a cell keeps through a narrowing
    Crumb crumb;        // trail builder
    Match match;
};
ColumnRow columnRow(int col, bool sumLayout);

// "12" → "11": the number after the last full-width colon lowered by one.
QString dataCountFixed(const QString& caption);

} // namespace details

class frmJkn : public Form {
    Q_OBJECT
public:
    explicit frmJkn(App& app, QWidget* parent = nullptr);

    // ---- the information strip: Shape1..Shape45, Label2..Label45 (Label1 is the trail)
    std::array<Shape*, 46> shp{};
    std::array<Label*, 46> lbl{};

    FlexGrid* MSFlexGrid2 = nullptr;
    Label* Label1 = nullptr;

    CommandButton* Command1 = nullptr;  // 色をクリアー
    CommandButton* Command2 = nullptr;  // 閉じる
    CommandButton* Command3 = nullptr;  // メモ
    CommandButton* Command4 = nullptr;  // 統計
    CommandButton* Command5 = nullptr;  // 戻る (undo)
    CommandButton* Command6 = nullptr;  // ？
    CommandButton* Command7 = nullptr;  // CSV出力
    CommandButton* Command8 = nullptr;  // フォルダ
    CommandButton* Command9 = nullptr;  // 出目表
    CommandButton* Command11 = nullptr; // 橙色絞り込み
    CommandButton* Command12 = nullptr; // 水色絞り込み
    CommandButton* Command13 = nullptr; // 水色 ⇒ 橙色
    CommandButton* Command14 = nullptr; // 橙色 ⇒ 水色
    Line* Line1 = nullptr;
    Line* Line2 = nullptr;
    ControlArray<OptionButton> Option1; // paint colours 0..9
    Shape* Shape45 = nullptr;

    // The grid tools' controls (the in-grid search panel and its scope options);
    // they stay parked beyond the window's right edge until the tools move them in.
    Frame* Frame1 = nullptr;
    Label* lblMds = nullptr;
    TextBox* Text1 = nullptr;
    CommandButton* Command10 = nullptr;
    ControlArray<OptionButton> Option2;
    CommandButton* cmdSclose = nullptr;

    // Never shown: the snapshot grids of depths 1..5, the colour filters' scratch
    // grids and the hidden list.
    std::array<FlexGrid*, 5> msfGrid{};
    FlexGrid* msfOr = nullptr;
    FlexGrid* msfBl = nullptr;
    ListBox* lstHozon = nullptr;

    PopupMenu* mnuPopup = nullptr; // 詳細メニュー: mnuRef 絞り込み, mnuAll すべてを検索

    // ---- screen state
    std::array<QString, 5> strCrumb;
    std::array<QString, 5> strCrumbKeep;
    std::array<QString, 5> strDepthCaption;
    QString strNarrowValue;
    // The title of the column whose header last opened the search panel.
    QString strJknKoumoku;
    uint8_t bytKosuHide = 0;
    // Where a mouse button was last released over the grid (twips, grid-relative).
    long lngJknMouseX = 0;
    long lngJknMouseY = 0;
    // 1 once the CSV export has written its file.
    uint8_t bytJknCsvOk = 0;

    // ---- layouts and caption
    void prcGridHeadS();
    void prcGridHeadK();
    void prcGridHeadRestoreS();
    void prcGridHeadRestoreK();
    void prcJknCaption();
    void prcCaptionMakeS();
    void prcCaptionMakeK();

    // ---- trail
    uint8_t fncCrumbDupCheck(uint8_t& bytDummy);
    void prcCrumbPlain();
    void prcCrumbSosu();
    void prcCrumbKankaku();
    void prcCrumbGeturei();
    void prcCrumbHizuke();
    void prcCrumbKaisu();

    // ---- narrowing, snapshots, undo, colour filters
    void MSFlexGrid2_DblClick();
    void mnuRef_Click();
    void prcJknNarrow();
    // The narrowing of each group of three condition codes (8: any other code);
    // all run the one routine, its settings taken from the code's row.
    void prcJknNarrow1();
    void prcJknNarrow2();
    void prcJknNarrow3();
    void prcJknNarrow4();
    void prcJknNarrow5();
    void prcJknNarrow6();
    void prcJknNarrow7();
    void prcJknNarrow8();
    void prcJknNarrowCode();
    bool prcJknNarrowRows(bool sumLayout, int chosen, details::Match match, int R);
    // The snapshot of each depth; all copy the grid the same way.
    void prcBackup1();
    void prcBackup2();
    void prcBackup3();
    void prcBackup4();
    void prcBackup5();
    void prcBackup(int depth);
    void prcDataCountFix();
    void prcJknUndo();
    void Command5_Click();
    void Command11_Click();
    void Command12_Click();
    void Option1_Click(int index);

    // ---- grid tools: the grid's mouse dispatch and colour marks
    void MSFlexGrid2_MouseUp(int button, int shift, double x, double y);
    void prcColorClear();
    void Command1_Click();
    void Command13_Click();
    void Command14_Click();
    // A click on the trail (Label1) or on any label of the information strip
    // clears the colour marks; every label has its own entry over one routine.
    void Label1_Click();
    void Label2_Click();
    void Label3_Click();
    void Label4_Click();
    void Label5_Click();
    void Label6_Click();
    void Label7_Click();
    void Label8_Click();
    void Label9_Click();
    void Label10_Click();
    void Label11_Click();
    void Label12_Click();
    void Label13_Click();
    void Label14_Click();
    void Label15_Click();
    void Label16_Click();
    void Label17_Click();
    void Label18_Click();
    void Label19_Click();
    void Label20_Click();
    void Label21_Click();
    void Label22_Click();
    void Label23_Click();
    void Label24_Click();
    void Label25_Click();
    void Label26_Click();
    void Label27_Click();
    void Label28_Click();
    void Label29_Click();
    void Label30_Click();
    void Label31_Click();
    void Label32_Click();
    void Label33_Click();
    void Label34_Click();
    void Label35_Click();
    void Label36_Click();
    void Label37_Click();
    void Label38_Click();
    void Label39_Click();
    void Label40_Click();
    void Label41_Click();
    void Label42_Click();
    void Label43_Click();
    void Label44_Click();
    void Label45_Click();
    void Label_Click(int n);

    // ---- grid tools: the in-grid search panel and its search
    void Option2_Click(int index);
    void Text1_Change();
    void cmdSclose_Click();
    void mnuAll_Click();
    void prcSearchAllOpen();
    void prcSearchClose();
    void Command10_Click();

    // ---- grid tools: CSV export and the tool buttons
    void Command7_Click();
    void prcJknCsvOut();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command6_Click();
    void Command6_MouseMove();
    void Command8_Click();
    void Command9_Click();

    // The narrowing depth, 1..5 (0 in bytJknDepth counts as 1).
    int depth() const;
    // True while a command of this screen runs (a close then waits for it).
    bool commandRunning() const;

protected:
    void designControls() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override;
    void Form_MouseDown(int button, int shift, double x, double y) override;
    void Form_MouseMove(int button, int shift, double x, double y) override;

private:
    bool load2();
    void placeStrip();
    void fillStrip(IPastDrawTable& t, bool sum);
    void countLayoutStrip();
    void sizeWindow();
    bool fill(IPastDrawTable& t, bool sum);
    QString scopeText() const;
    void buildCaption(bool sum);
    void gridHead(bool sum, bool restore);
    QString crumbCell(int n) const;
    void writeCrumb(const QString& text);
    int filledLevels() const;
    void afterEffectiveStep();
    void colourFilter(bool orange);
    void wireGridTools();
    void designGridTools();
    void openFromHeader();
    void enableTools(bool on);
    void colourCommand(std::optional<Color> from, Color to);
    void searchLeave();
    Form* opener() const;
    void enableOpener(bool on);
    // Lets window messages run, at most every few milliseconds; false when the
    // window closed or the application is ending meanwhile.
    bool pump(bool force = false);
    bool gone() const;
    // The loop context of the window's long loops: the paced pump, and a stop once the
    // program is ending or the window has gone.
    LoopCtl loopCtl();
    // One command of this screen: a close waits for it, and it starts with no
    // failure left over from an earlier command (a cancel elsewhere may have left
    // bytErr set; it would pass for a failure of this command's snapshot or caption).
    class Command : public CommandGuard {
    public:
        explicit Command(frmJkn& f, unsigned hold = Busy) : CommandGuard(f.app_.st, &f, hold)
        {
            f.app_.st.bytErr = 0;
        }
    };

    App& app_;
    QElapsedTimer pumpClock_;
    bool closed_ = false;
    int openedCode_ = 0;
    bool clearing_ = false; // prcColorClear is running
};

void wireDetails(App& app);

} // namespace hk

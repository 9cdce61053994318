/*
 * Creates the widgets of the count screen and makes the screen reachable from the rest of the
 * program. The constructor first fills the member pointers and control arrays, in build for the
 * tab pages and in buildPanel for the past-draw table and statistics, and then runs the wiring
 * that depends on them. The parent given to each control decides which tab page or frame it moves,
 * hides and is destroyed with. wireCountScreen registers a factory for the window, has it built
 * straight away and publishes the one instance through the shared App, which must outlive the
 * window because it is held by reference.
 */
#include "wizard/count/frmkosu.h"

#include "core/app.h"
#include "core/windows.h"

namespace hk {

namespace {

// Makes one element of a control array. The parent goes to the constructor, so Qt's parent
// ownership deletes the control and the caller must not. The index is not stored on the control
// here, apart from its place in the object name.
template <class T>
T* arrayControl(QWidget* parent, const char* name, int index)
{
    auto* c = new T(parent);
    // The first arg call fills %1 and leaves %2 for the index, so "Option1" with index 1 becomes
    // "Option1_1". The underscore keeps the index apart from names that already end in a digit;
    // without it the result would read "Option11". The name passes through fromLatin1, so it has
    // to stay within Latin-1.
    c->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(index));
    return c;
}

// Fills an array with consecutive indices on a single parent. Arrays whose elements sit on
// different frames, or whose indices have gaps, are filled by hand in build and buildPanel
// instead.
template <class T>
void fillArray(ControlArray<T>& arr, QWidget* parent, const char* name, int from, int to)
{
    // The upper bound is inclusive: 0 to 42 makes 43 controls, not 42. If from is greater than to,
    // nothing is created.
    for (int i = from; i <= to; ++i)
        arr.add(i, arrayControl<T>(parent, name, i));
}

} // namespace

// app is kept as a reference and the control members have no initialisers in the class, so their
// pointers hold no usable value until the two build steps below have run.
frmKosu::frmKosu(App& app, QWidget* parent)
    : Form(QStringLiteral("frmKosu"), parent), app_(app)
{
    setWizardScreen(true);
    build();
    buildPanel();
    // Wiring comes after both build steps because handlers can only be attached to controls that
    // exist. A new control therefore belongs in build or buildPanel, never in a step that runs
    // after its wiring.
    wire();
    wirePanel();
}

// Creates the controls outside the tabs and those of the six pages. A container has to be created
// before its children, since its pointer is passed to them as parent. Order among siblings counts
// too: Qt stacks later siblings above earlier ones and, unless told otherwise, tabs through them
// in creation order.
void frmKosu::build()
{
    SSTab1 = newControl<TabControl>(this, "SSTab1");
    // The tab count is set before the pages are fetched, as page(0) to page(5) are used as parents
    // right below. Another page needs both a higher count and its own pointer here.
    SSTab1->setTabs(6);
    QWidget* p0 = SSTab1->page(0);
    QWidget* p1 = SSTab1->page(1);
    QWidget* p2 = SSTab1->page(2);
    QWidget* p3 = SSTab1->page(3);
    QWidget* p4 = SSTab1->page(4);
    QWidget* p5 = SSTab1->page(5);

    // These are children of the form and not of a page, so switching tabs does not hide them along
    // with a page.
    Check7 = newControl<CheckBox>(this, "Check7");
    Label16 = newControl<Label>(this, "Label16");
    Label50 = newControl<Label>(this, "Label50");
    Label31 = newControl<Label>(this, "Label31");
    Label73 = newControl<Label>(this, "Label73");
    Label42 = newControl<Label>(this, "Label42");
    Label30 = newControl<Label>(this, "Label30");
    Command1 = newControl<CommandButton>(this, "Command1");
    Command3 = newControl<CommandButton>(this, "Command3");
    Command4 = newControl<CommandButton>(this, "Command4");
    Command11 = newControl<CommandButton>(this, "Command11");
    Command12 = newControl<CommandButton>(this, "Command12");
    Command13 = newControl<CommandButton>(this, "Command13");
    Command15 = newControl<CommandButton>(this, "Command15");
    Command17 = newControl<CommandButton>(this, "Command17");
    Command23 = newControl<CommandButton>(this, "Command23");
    Command24 = newControl<CommandButton>(this, "Command24");

    // page 0
    Frame7 = newControl<Frame>(p0, "Frame7");
    Combo1 = newControl<ComboBox>(Frame7, "Combo1");
    lblDensyo = newControl<Label>(Frame7, "lblDensyo");
    UpDown4 = newControl<UpDown>(Frame7, "UpDown4");
    Frame11 = newControl<Frame>(p0, "Frame11");
    Combo2 = newControl<ComboBox>(Frame11, "Combo2");
    lblPrb = newControl<Label>(Frame11, "lblPrb");
    UpDown1 = newControl<UpDown>(Frame11, "UpDown1");
    Frame10 = newControl<Frame>(p0, "Frame10");
    Check4 = newControl<CheckBox>(Frame10, "Check4");
    Text1 = newControl<TextBox>(Frame10, "Text1");
    lbl1Jgi = newControl<Label>(Frame10, "lbl1Jgi");
    UpDown5 = newControl<UpDown>(Frame10, "UpDown5");
    Frame1 = newControl<Frame>(p0, "Frame1");
    fillArray(Option1, Frame1, "Option1", 0, 1);
    // Frame2 is nested in Frame1, so it hides and moves with it. It also gives Option2 a different
    // parent from Option1; buttons that exclude one another per parent, as Qt's auto-exclusive
    // ones do, then form two independent groups.
    Frame2 = newControl<Frame>(Frame1, "Frame2");
    fillArray(Option2, Frame2, "Option2", 0, 3);
    fillArray(lblI, Frame2, "lblI", 0, 9);
    fillArray(Upd, Frame2, "Upd", 0, 9);
    lbl1Kobetu = newControl<Label>(Frame1, "lbl1Kobetu");
    UpDown25 = newControl<UpDown>(Frame1, "UpDown25");

    // page 1
    Frame15 = newControl<Frame>(p1, "Frame15");
    // Five rows, each with a check box, a minimum and a maximum spinner and their two labels, held
    // in separately named members and not in arrays. A sixth row would need new members in the
    // class as well as lines here, and knkkSwitch_Click identifies the row by its number k.
    chk1Knkk = newControl<CheckBox>(Frame15, "chk1Knkk");
    chk2Knkk = newControl<CheckBox>(Frame15, "chk2Knkk");
    chk3Knkk = newControl<CheckBox>(Frame15, "chk3Knkk");
    chk4Knkk = newControl<CheckBox>(Frame15, "chk4Knkk");
    chk5Knkk = newControl<CheckBox>(Frame15, "chk5Knkk");
    ud1Mini = newControl<UpDown>(Frame15, "ud1Mini");
    ud2Mini = newControl<UpDown>(Frame15, "ud2Mini");
    ud3Mini = newControl<UpDown>(Frame15, "ud3Mini");
    ud4Mini = newControl<UpDown>(Frame15, "ud4Mini");
    ud5Mini = newControl<UpDown>(Frame15, "ud5Mini");
    ud1Max = newControl<UpDown>(Frame15, "ud1Max");
    ud2Max = newControl<UpDown>(Frame15, "ud2Max");
    ud3Max = newControl<UpDown>(Frame15, "ud3Max");
    ud4Max = newControl<UpDown>(Frame15, "ud4Max");
    ud5Max = newControl<UpDown>(Frame15, "ud5Max");
    lbl1Mini = newControl<Label>(Frame15, "lbl1Mini");
    lbl2Mini = newControl<Label>(Frame15, "lbl2Mini");
    lbl3Mini = newControl<Label>(Frame15, "lbl3Mini");
    lbl4Mini = newControl<Label>(Frame15, "lbl4Mini");
    lbl5Mini = newControl<Label>(Frame15, "lbl5Mini");
    lbl1Max = newControl<Label>(Frame15, "lbl1Max");
    lbl2Max = newControl<Label>(Frame15, "lbl2Max");
    lbl3Max = newControl<Label>(Frame15, "lbl3Max");
    lbl4Max = newControl<Label>(Frame15, "lbl4Max");
    lbl5Max = newControl<Label>(Frame15, "lbl5Max");
    lblKnkkSs = newControl<Label>(Frame15, "lblKnkkSs");
    UpDown8 = newControl<UpDown>(Frame15, "UpDown8");
    Frame4 = newControl<Frame>(p1, "Frame4");
    fillArray(Option4, Frame4, "Option4", 0, 9);
    Text2 = newControl<TextBox>(Frame4, "Text2");
    UpDown13 = newControl<UpDown>(Frame4, "UpDown13");
    UpDown14 = newControl<UpDown>(Frame4, "UpDown14");
    UpDown15 = newControl<UpDown>(Frame4, "UpDown15");
    UpDown11 = newControl<UpDown>(Frame4, "UpDown11");
    UpDown12 = newControl<UpDown>(Frame4, "UpDown12");
    UpDown16 = newControl<UpDown>(Frame4, "UpDown16");
    UpDown17 = newControl<UpDown>(Frame4, "UpDown17");
    UpDown2 = newControl<UpDown>(Frame4, "UpDown2");
    UpDown3 = newControl<UpDown>(Frame4, "UpDown3");
    Label15 = newControl<Label>(Frame4, "Label15");
    Label17 = newControl<Label>(Frame4, "Label17");
    Label19 = newControl<Label>(Frame4, "Label19");
    Label12 = newControl<Label>(Frame4, "Label12");
    Label14 = newControl<Label>(Frame4, "Label14");
    Label20 = newControl<Label>(Frame4, "Label20");
    Label22 = newControl<Label>(Frame4, "Label22");
    Label10 = newControl<Label>(Frame4, "Label10");
    Label32 = newControl<Label>(Frame4, "Label32");
    fillArray(Label13, Frame4, "Label13", 0, 2);
    lblKnkkG = newControl<Label>(Frame4, "lblKnkkG");
    UpDown7 = newControl<UpDown>(Frame4, "UpDown7");

    // page 2
    Frame9 = newControl<Frame>(p2, "Frame9");
    Check3 = newControl<CheckBox>(Frame9, "Check3");
    lbl1Kkdeme = newControl<Label>(Frame9, "lbl1Kkdeme");
    UpDown6 = newControl<UpDown>(Frame9, "UpDown6");
    Frame6 = newControl<Frame>(p2, "Frame6");
    Combo3 = newControl<ComboBox>(Frame6, "Combo3");
    lbl1Ave = newControl<Label>(Frame6, "lbl1Ave");
    UpDown10 = newControl<UpDown>(Frame6, "UpDown10");
    Frame14 = newControl<Frame>(p2, "Frame14");
    Check10 = newControl<CheckBox>(Frame14, "Check10");
    Check11 = newControl<CheckBox>(Frame14, "Check11");
    // Indices start at 0 while the numbers start at 1: Check9 index 0 stands for number 1 and
    // index 42 for number 43. Code that turns a box into a number has to add 1.
    fillArray(Check9, Frame14, "Check9", 0, 42);
    Command16 = newControl<CommandButton>(Frame14, "Command16");
    lblSevenCheck = newControl<Label>(Frame14, "lblSevenCheck");
    lblDecide = newControl<Label>(Frame14, "lblDecide");
    UpDown9 = newControl<UpDown>(Frame14, "UpDown9");

    // page 3
    Frame3 = newControl<Frame>(p3, "Frame3");
    fillArray(Option3, Frame3, "Option3", 0, 30);
    lbl1Kg = newControl<Label>(Frame3, "lbl1Kg");
    UpDown22 = newControl<UpDown>(Frame3, "UpDown22");
    Frame8 = newControl<Frame>(p3, "Frame8");
    Check1 = newControl<CheckBox>(Frame8, "Check1");
    Check2 = newControl<CheckBox>(Frame8, "Check2");
    UpDown18 = newControl<UpDown>(Frame8, "UpDown18");
    UpDown19 = newControl<UpDown>(Frame8, "UpDown19");
    Label33 = newControl<Label>(Frame8, "Label33");
    Label34 = newControl<Label>(Frame8, "Label34");
    lblSdss = newControl<Label>(Frame8, "lblSdss");
    UpDown23 = newControl<UpDown>(Frame8, "UpDown23");
    lbl1Sdss = newControl<Label>(Frame8, "lbl1Sdss");
    UpDown24 = newControl<UpDown>(Frame8, "UpDown24");

    // page 4
    List8 = newControl<ListBox>(p4, "List8");
    Frame12 = newControl<Frame>(p4, "Frame12");
    Check5 = newControl<CheckBox>(Frame12, "Check5");
    Check6 = newControl<CheckBox>(Frame12, "Check6");
    Check8 = newControl<CheckBox>(Frame12, "Check8");
    UpDown20 = newControl<UpDown>(Frame12, "UpDown20");
    Label39 = newControl<Label>(Frame12, "Label39");
    // Frame16 for the maximum and Frame18 for the minimum are built as mirror images. The buttons
    // pair up across them by role: Command19 and Command18 reset, Command21 and Command20 delete.
    // A change to one frame usually has to be repeated in the other.
    Frame16 = newControl<Frame>(p4, "Frame16");
    fillArray(optMaxDeme, Frame16, "optMaxDeme", 0, 2);
    Text4 = newControl<TextBox>(Frame16, "Text4");
    cmd1Max = newControl<CommandButton>(Frame16, "cmd1Max");
    lstMaxFks = newControl<ListBox>(Frame16, "lstMaxFks");
    lblMaxCnt = newControl<Label>(Frame16, "lblMaxCnt");
    Command19 = newControl<CommandButton>(Frame16, "Command19");
    Command21 = newControl<CommandButton>(Frame16, "Command21");
    lbl1MaxHni = newControl<Label>(Frame16, "lbl1MaxHni");
    lbl2MaxHni = newControl<Label>(Frame16, "lbl2MaxHni");
    UpDown31 = newControl<UpDown>(Frame16, "UpDown31");
    UpDown33 = newControl<UpDown>(Frame16, "UpDown33");
    lbl1MaxK = newControl<Label>(Frame16, "lbl1MaxK");
    UpDown29 = newControl<UpDown>(Frame16, "UpDown29");
    Frame18 = newControl<Frame>(p4, "Frame18");
    fillArray(optMiniDeme, Frame18, "optMiniDeme", 0, 2);
    Text3 = newControl<TextBox>(Frame18, "Text3");
    cmd1Mini = newControl<CommandButton>(Frame18, "cmd1Mini");
    lstMiniFks = newControl<ListBox>(Frame18, "lstMiniFks");
    lblMiniCnt = newControl<Label>(Frame18, "lblMiniCnt");
    Command18 = newControl<CommandButton>(Frame18, "Command18");
    Command20 = newControl<CommandButton>(Frame18, "Command20");
    lbl1MiniHni = newControl<Label>(Frame18, "lbl1MiniHni");
    lbl2MiniHni = newControl<Label>(Frame18, "lbl2MiniHni");
    UpDown26 = newControl<UpDown>(Frame18, "UpDown26");
    UpDown27 = newControl<UpDown>(Frame18, "UpDown27");
    lbl1MiniK = newControl<Label>(Frame18, "lbl1MiniK");
    UpDown28 = newControl<UpDown>(Frame18, "UpDown28");

    // page 5
    Frame17 = newControl<Frame>(p5, "Frame17");
    fillArray(Option6, Frame17, "Option6", 0, 2);
    // Both layouts exist from the start: Frame19 and Frame20 for two blocks, Frame21 to Frame23
    // for three. Changing the split therefore needs no new controls, and the values in either set
    // of labels can be written at any time after build.
    Frame19 = newControl<Frame>(Frame17, "Frame19");
    Frame20 = newControl<Frame>(Frame17, "Frame20");
    Frame21 = newControl<Frame>(Frame17, "Frame21");
    Frame22 = newControl<Frame>(Frame17, "Frame22");
    Frame23 = newControl<Frame>(Frame17, "Frame23");
    Label1 = newControl<Label>(Frame19, "Label1");
    Label2 = newControl<Label>(Frame19, "Label2");
    // Label25 is one array spread over two frames, indices 0 and 1 on Frame19 and 2 and 3 on
    // Frame20, which is why fillArray with its single parent does not fit.
    Label25.add(0, arrayControl<Label>(Frame19, "Label25", 0));
    Label25.add(1, arrayControl<Label>(Frame19, "Label25", 1));
    Label25.add(2, arrayControl<Label>(Frame20, "Label25", 2));
    Label25.add(3, arrayControl<Label>(Frame20, "Label25", 3));
    lbl2B = newControl<Label>(Frame20, "lbl2B");
    Label76 = newControl<Label>(Frame20, "Label76");
    Label7 = newControl<Label>(Frame21, "Label7");
    Label6 = newControl<Label>(Frame21, "Label6");
    Label3 = newControl<Label>(Frame22, "Label3");
    lbl3B1 = newControl<Label>(Frame22, "lbl3B1");
    lbl3B2 = newControl<Label>(Frame22, "lbl3B2");
    Label23 = newControl<Label>(Frame23, "Label23");
    Label24 = newControl<Label>(Frame23, "Label24");
    // Two labels go to each of the three frames: 0 and 1 to Frame21, 2 and 3 to Frame22, 4 and 5
    // to Frame23. Index 3, for example, fails i < 2 but passes i < 4 and lands on Frame22.
    for (int i = 0; i < 6; ++i)
        Label26.add(i, arrayControl<Label>(i < 2 ? Frame21 : i < 4 ? Frame22 : Frame23, "Label26", i));
    // Of the five block frames, Frame20 is the one that receives no spinner; its labels have no
    // input control beside them.
    UpDown37 = newControl<UpDown>(Frame19, "UpDown37");
    UpDown30 = newControl<UpDown>(Frame19, "UpDown30");
    UpDown39 = newControl<UpDown>(Frame21, "UpDown39");
    UpDown40 = newControl<UpDown>(Frame23, "UpDown40");
    UpDown34 = newControl<UpDown>(Frame21, "UpDown34");
    UpDown35 = newControl<UpDown>(Frame22, "UpDown35");
    lbl1Bnsn = newControl<Label>(Frame17, "lbl1Bnsn");
    UpDown32 = newControl<UpDown>(Frame17, "UpDown32");

    // "％" beside each percentage, the hints of the typed lists and small titles.
    const std::pair<QWidget*, int> percentParents[] = {
        {Frame7, 0},  {Frame11, 1}, {Frame10, 2}, {Frame1, 3},  {Frame15, 4},
        {Frame4, 5},  {Frame9, 6},  {Frame6, 7},  {Frame14, 8}, {Frame3, 9},
        {Frame8, 10}, {Frame8, 11}, {Frame16, 12}, {Frame18, 13}, {Frame17, 14}};
    // The index comes from the table and not from the position of the entry, so rows can be
    // reordered without renumbering. Frame8 is listed twice, as 10 and 11, because it holds two
    // percentages; Frame12 has no entry.
    for (const auto& [parentWidget, i] : percentParents)
        Label36.add(i, arrayControl<Label>(parentWidget, "Label36", i));
    Label89.add(0, arrayControl<Label>(Frame10, "Label89", 0));
    Label89.add(1, arrayControl<Label>(Frame4, "Label89", 1));
    Label89.add(2, arrayControl<Label>(Frame15, "Label89", 2));
    Label89.add(3, arrayControl<Label>(Frame15, "Label89", 3));
    Label89.add(4, arrayControl<Label>(Frame8, "Label89", 4));
    Label89.add(5, arrayControl<Label>(Frame8, "Label89", 5));
    Label89.add(6, arrayControl<Label>(Frame12, "Label89", 6));
    // Only index 0 is added here. buildPanel adds 12 to 16 to the same array, so Label92 is sparse
    // and must not be walked as a run from 0 to 16.
    Label92.add(0, arrayControl<Label>(p4, "Label92", 0));

    // The list is a child of the form, so it is deleted with it. The explicit hide matters: Qt
    // shows a parent's children along with it unless they were hidden explicitly, and this working
    // list would otherwise appear on the screen.
    lstSort = new ListBox(this);
    lstSort->setObjectName(QStringLiteral("lstSort"));
    lstSort->hide();
}

// Creates the past-draw table and the statistics panel. Nearly everything here hangs on the form
// or on Frame5, not on a tab page, so it stays in view whichever page is chosen.
void frmKosu::buildPanel()
{
    // The numbering skips List8 because that list belongs to the fifth tab page and is created in
    // build.
    List1 = newControl<ListBox>(this, "List1");
    List2 = newControl<ListBox>(this, "List2");
    List3 = newControl<ListBox>(this, "List3");
    List4 = newControl<ListBox>(this, "List4");
    List5 = newControl<ListBox>(this, "List5");
    List6 = newControl<ListBox>(this, "List6");
    List7 = newControl<ListBox>(this, "List7");
    List9 = newControl<ListBox>(this, "List9");
    List10 = newControl<ListBox>(this, "List10");
    List11 = newControl<ListBox>(this, "List11");
    List12 = newControl<ListBox>(this, "List12");
    // The indices have gaps at 4, 5 and 7, so loops over lbl100 have to use this same set of
    // indices.
    for (int i : {1, 2, 3, 6, 8, 9, 10, 11})
        lbl100.add(i, arrayControl<Label>(this, "lbl100", i));
    for (int i : {8, 9, 10})
        lbl101.add(i, arrayControl<Label>(this, "lbl101", i));
    Label38 = newControl<Label>(this, "Label38");
    Label65 = newControl<Label>(this, "Label65");
    Label66 = newControl<Label>(this, "Label66");
    Label67 = newControl<Label>(this, "Label67");
    Label68 = newControl<Label>(this, "Label68");
    Label69 = newControl<Label>(this, "Label69");
    for (int i = 12; i <= 16; ++i)
        Label92.add(i, arrayControl<Label>(this, "Label92", i));
    Label43 = newControl<Label>(this, "Label43");
    Label44 = newControl<Label>(this, "Label44");
    Label45 = newControl<Label>(this, "Label45");
    Label46 = newControl<Label>(this, "Label46");
    Label47 = newControl<Label>(this, "Label47");
    Label48 = newControl<Label>(this, "Label48");
    Label49 = newControl<Label>(this, "Label49");
    Label60 = newControl<Label>(this, "Label60");
    Label63 = newControl<Label>(this, "Label63");
    Label4 = newControl<Label>(this, "Label4");
    Label8 = newControl<Label>(this, "Label8");
    Label51 = newControl<Label>(this, "Label51");
    Label52 = newControl<Label>(this, "Label52");
    Label53 = newControl<Label>(this, "Label53");
    Label54 = newControl<Label>(this, "Label54");
    Label55 = newControl<Label>(this, "Label55");
    Label56 = newControl<Label>(this, "Label56");
    Label57 = newControl<Label>(this, "Label57");
    Label61 = newControl<Label>(this, "Label61");
    Label64 = newControl<Label>(this, "Label64");
    Label5 = newControl<Label>(this, "Label5");
    Label9 = newControl<Label>(this, "Label9");
    Frame5 = newControl<Frame>(this, "Frame5");
    fillArray(Option5, Frame5, "Option5", 0, 2);
    // lblH and lblB share the range 0 to 42 so that one index addresses a header and its value;
    // the click handlers pass that index on to a common routine. The two ranges have to change
    // together.
    fillArray(lblH, Frame5, "lblH", 0, 42);
    fillArray(lblB, Frame5, "lblB", 0, 42);
    Label11 = newControl<Label>(Frame5, "Label11");
    lblAve = newControl<Label>(Frame5, "lblAve");
    // Frame13 lies inside Frame5, so hiding Frame5 also takes away the threshold, its spinner and
    // Command10.
    Frame13 = newControl<Frame>(Frame5, "Frame13");
    Label58 = newControl<Label>(Frame13, "Label58");
    UpDown21 = newControl<UpDown>(Frame13, "UpDown21");
    Command10 = newControl<CommandButton>(Frame13, "Command10");
    Command2 = newControl<CommandButton>(Frame5, "Command2");
    Command9 = newControl<CommandButton>(Frame5, "Command9");
    Command8 = newControl<CommandButton>(Frame5, "Command8");
    Command5 = newControl<CommandButton>(this, "Command5");
    Command6 = newControl<CommandButton>(this, "Command6");
    Command7 = newControl<CommandButton>(this, "Command7");
    Command14 = newControl<CommandButton>(this, "Command14");
    Command22 = newControl<CommandButton>(this, "Command22");
}

// Meant to run once at start-up, when app.windows and app.screens are ready to be filled. It
// stores plain pointers to the window, so they hold only as long as that instance lives.
void wireCountScreen(App& app)
{
    const QString name = QStringLiteral("frmKosu");
    // The factory captures app by reference and passes no parent, so no Qt parent owns the window
    // it returns.
    app.windows.add(name, [&app]() -> Form* { return new frmKosu(app); });
    // Built at once: the fillers reach it through app.screens before anyone opens it.
    auto* kosu = app.windows.as<frmKosu>(name);
    // Both entries lead to the same object, so what is written through the table or the statistics
    // side ends up on one window.
    app.screens.kosu = kosu;
    app.screens.kosuPanel = kosu;
    // The pointer is captured by value because the local variable is gone once this function
    // returns. The callback does not own the window and must not be called after the window has
    // been destroyed.
    app.refillCountScreen = [kosu] { kosu->refillFromState(); };
}

} // namespace hk

#pragma once
// The memo window: a free text and a mark per number 01..43, kept across runs in
// MemoData.dat (the text) and Memo2Data.dat (43 characters "1"/"0") while the save
// option is on, with the calculator, the data folder and help. Its marks live in
// the colours of its number buttons; the count, weight and chart screens read and
// set them through IMemoMarks (core/memomarks.h).

#include "core/app.h"
#include "core/memomarks.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace hk {

class frmMemo : public Form, public IMemoMarks {
    Q_OBJECT
public:
    explicit frmMemo(App& app, QWidget* parent = nullptr);

    TextBox* Text1 = nullptr;
    Label* Label1 = nullptr;
    ControlArray<CommandButton> cmdD;   // index k - 1 for number k
    CommandButton* Command1 = nullptr;  // close
    CommandButton* Command2 = nullptr;  // clear the text
    CommandButton* Command3 = nullptr;  // reset the marks
    CommandButton* Command4 = nullptr;  // access-key stop before the number buttons
    CommandButton* Command5 = nullptr;  // help
    CommandButton* Command6 = nullptr;  // calculator
    CommandButton* Command7 = nullptr;  // data folder
    CheckBox* Check1 = nullptr;         // save at closing
    CheckBox* Check2 = nullptr;         // always on top

    // Reading the two files into the window.
    void prcMdataOpen();
    void prc2MdataOpen();

    void cmdD_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();
    void Command5_MouseMove();
    void Command6_Click();
    void Command7_Click();
    void Check1_Click();
    void Check2_Click();

    // ---- IMemoMarks
    bool memoMarked(int number) const override;
    void setMemoMarked(int number, bool on) override;

    // The 43-character text Memo2Data.dat holds for the present marks.
    QString marksText() const;

protected:
    void designControls() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void Form_Resize();
    void applyTopmost(bool onTop);
    void prcResetColor();
    void prcMdataSave();
    void prc2MdataSave();
    void unsavedAtEnd(const QString& file);
    QString memoPath(const char* file) const;

    App& app_;
    // Whether the opening found each file there (read, read in part, or unreadable):
    // such a file is written at the closing only when its content was changed, so a
    // file the window could not take in whole is never replaced by what it showed.
    bool textOnDisk_ = false;
    bool marksOnDisk_ = false;
    // The files the opening could not decode whole, named once to the user.
    QStringList readInPart_;
    QString openedText_;
    QString openedMarks_;
    void tellReadInPart();
    // False when the user, told which characters the file cannot hold, went back.
    bool acceptUnwritable(const QString& text);
};

// Registers the memo window as "frmMemo" in app.windows.
void wireMemo(App& app);

} // namespace hk

#pragma once
// The manual-update window: between a draw and the moment the server publishes
// it, the user types the newest draw in by hand (add), or corrects the newest
// draw of the history (replace). The data-count screen is disabled while the
// window is open, so it acts as a modal dialog although it is shown modeless.

#include "platform/controls.h"
#include "platform/form.h"

#include <QString>
#include <QStringList>

namespace hk {

struct App;

class frmAddData : public Form {
    Q_OBJECT
public:
    explicit frmAddData(App& app, QWidget* parent = nullptr);

    ControlArray<UpDown> updS;  // 0..5
    ControlArray<Label> lblS;   // 0..5
    CommandButton* Command1;    // 追加更新する(&C)
    CommandButton* Command2;    // 閉じる(&A)
    CommandButton* Command3;    // 書き変え(&B)
    CommandButton* Command4;    // ？
    CommandButton* Command5;    // メモ(&D)

    void updS_Change(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command4_MouseMove();
    void Command5_Click();

protected:
    void designControls() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override;

private:
    enum class Op { Add, Replace };
    // The checks both commands share, up to the built history line, inside the
    // command's guard; false when the command stops (bytBusy already cleared).
    bool commonChecks(Op op, QString* line);
    void runUpdate(Op op, const QString& line);
    void stop();

    App& app_;
};

// The history line of six two-digit number texts: a comma, then the texts in
// ascending order, each followed by a comma (",01,03,07,12,25,43,").
QString manualHistoryLine(QStringList sixTexts);

} // namespace hk

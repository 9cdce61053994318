#pragma once
// The prediction engine's handlers on the main window: predict and stop, the
// shuffle and the run locks, the timing clicks, the run settings and the
// analysis panel. main.cpp calls attachEngine once, after building frmMain.

#include "core/app.h"
#include "engine/predictor.h"

#include <QObject>
#include <memory>

namespace hk {

class frmMain;
class frmFav;

class EnginePanel : public QObject {
public:
    // A child of the main window, deleted with it.
    EnginePanel(App& app, frmMain& main);
    ~EnginePanel() override;

    engine::Predictor& predictor() { return *predictor_; }
    frmFav& favWindow();
    // The timing steps and shuffles that the run and the shuffle command call;
    // the application core's by default, replaceable by a test.
    engine::EngineHooks& hooks() { return hooks_; }

    // ---- predict command and run ------------------------------------------------
    void Command2_Click();
    void Command2_MouseDown();
    void prcKobetuDisp();

    // ---- shuffle command and locks ----------------------------------------------
    void Command5_Click();
    void Command5_MouseDown();
    void prcCtlLock();
    void prcCtlUnlock();
    void prcShuffleLock();
    void prcShuffleUnlock();

    // ---- timing clicks ---------------------------------------------------------------
    void prcRenda();
    void chkRenda_Click();
    void Command15_Click();
    void Command16_Click();
    void UpDown3_Change();

    // ---- run settings --------------------------------------------------------------
    void Check2_Click();
    void UpDown1_Change();
    void UpDown2_Change();
    void Combo1_Change();
    void optRansu_Click();
    void Command10_Click();

    // ---- analysis panel -------------------------------------------------------------
    void prcJokenDisp();
    void Command18_Click();
    void Label_MouseMove();
    void Command21_Click();
    void Command7_Click();
    void chkUp_Click();
    void chkDown_Click();
    void Text2_Change();
    void Text3_Change();

private:
    class View;
    void wire();
    void predictCommand(bool mouse);
    void shuffleCommand(bool mouse);
    void showFixedNumbers(bool paintQuestionBalls);
    void loadFrame(int picture);
    bool anyLabelUnknown() const;
    void pump();

    App& app_;
    frmMain& m_;
    engine::EngineHooks hooks_;
    std::unique_ptr<View> view_;
    std::unique_ptr<engine::Predictor> predictor_;
    std::unique_ptr<frmFav> fav_;
};

// Builds the engine's panel on the main window and wires its handlers. The
// panel lives as long as the window (it is owned by it).
EnginePanel& attachEngine(App& app, frmMain& main);

} // namespace hk

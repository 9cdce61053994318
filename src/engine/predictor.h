#pragma once
// The prediction run of the predict command: the loop over the predictions of
// one press, the reshuffles of the number box, the draw of six numbers with the
// fixed numbers and the sum fit, the fourteen condition checks with their
// failure counters and questions, the output of each prediction (kept log,
// batch lines, log files) and every way a run ends.
//
// Plain data only: the number box and the other hidden lists are QStringLists,
// the settings come from the shared state, randomness, sleeping, message boxes
// and sounds from the injected services. What the run shows goes through
// EngineView, which the main window implements and tests replace.

#include "core/app.h"
#include "engine/checks.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace hk::engine {

// The timing steps and list shuffles of the application core, as the run calls them.
struct EngineHooks {
    // The run's loop: a pump or a stop of the caller's own; the application's pump,
    // its closing and its cancel fill in the rest (appLoop), so a run always ends
    // on them.
    LoopCtl loop;
    std::function<void()> rndTiming;               // one digit-driven timing step
    std::function<void()> rndWait;                 // one digit-driven wait
    std::function<void(QStringList&)> shuffle2;    // pick without replacement
    std::function<void(QStringList&)> shuffle3;    // ten-pass riffle
    // Writes strCsvBuf as a new result CSV file; true when written (default:
    // the application core's prcCsvSave).
    std::function<bool()> csvSave;
};

// The hidden lists of the main window the run reads and writes.
struct EngineLists {
    QStringList* List1 = nullptr;     // the number box
    QStringList* List2 = nullptr;     // sorted scratch list
    QStringList* List5 = nullptr;     // the kept log
    QStringList* lst1Sosu = nullptr;  // sum mode 8's several sums
};

enum class ViewCaption { Datasu, Youbi, Ransu, Kigu, Kankakugoukei, Yks };

// What a run shows on the main window. Every step defaults to nothing.
class EngineView {
public:
    virtual ~EngineView() = default;
    virtual QString caption(ViewCaption) const { return QString(); }
    // Set-up of a run: first picture, lock, stop button, status text, fixed numbers.
    virtual void runStarted() {}
    // Before each prediction: the spread chart and the analysis text are cleared.
    virtual void predictionStarting() {}
    // The batch position "3/10".
    virtual void batchPosition(int) {}
    // End of a run: the frame of the result area and the status text.
    virtual void endStatus(const QString&) {}
    // End of a run: the six numbers (from List2), balls, spread chart and tool tips.
    virtual void showNumbers() {}
    // End of a normal run: predict caption and unlock.
    virtual void unlockAfterRun() {}
    // The stop path: predict caption and tip, unlock.
    virtual void yosoEndControls() {}
    // Status text emptied.
    virtual void clearStatus() {}
    // The failure path: window hidden, then shown, idle again with "?" labels.
    virtual void hideMain() {}
    virtual void showMain() {}
    virtual void failureControls() {}
    // Ends the program (after bytEndErr was set).
    virtual void unloadMain() {}
};

// Messages and questions of the run.
QString pictureMissingMessage();     // "画像ファイルが見つかりませんでした。"
QString drawErrorMessage();          // "抽選中にエラーしました。"
QString logSaveFailedMessage();      // "ログデータを保存出来ませんでした。"
QString csvRetryQuestion();          // "結果データを保存中にエラーしました、再トライしますか？"
QString duplicateMessage(int count); // "重複したデータがN個ありました。"
QString doneMessage();               // "予想抽選完了。"

// The lines a prediction leaves behind.
QString batchLine(const Combo& d, const QString& aveUd, bool withAveUd);
struct LogCaptions {
    QString datasu, youbi, ransu, kigu, kankakugoukei;
};
QString keptLogLine(const Combo& d, const QString& aveUd, const LogCaptions& c);
// The status line after a single prediction.
QString drawCountStatus(long attempts, const QString& aveUd, int sum);

// The past statistics of the numbers in list2 over the chosen data set.
struct KakoTokei {
    std::array<int, 6> counts{};
    int average = 0;
};
KakoTokei kakoTokei(const QString& strSelData, const QStringList& list2);

class Predictor {
public:
    Predictor(App& app, EngineLists lists, EngineHooks hooks, EngineView* view = nullptr);

    // One press of the predict command (the engine procedure).
    void prcYoso();

    // Rolls the kept log into a new "Logデータ_…" file; false when nothing was
    // written, which ends the run after the prediction being made (the shared
    // error flag is left alone). The kept log is emptied only after a write.
    bool prcLogSave();
    // Saves the batch text, asking to retry on failure; empties it afterwards.
    void batchSave();
    // Ends a run that was stopped or answered No.
    void prcYosoEnd();
    // Past statistics of the shown numbers into the shared state.
    void prcKakoTokei();

    // Read-outs for tests and the status line.
    long lngChusenKaisu() const { return chusenKaisu_; }
    int failureCount(int check) const { return fails_[check]; }
    int duplicateCount() const { return dupCount_; }

private:
    enum class Flow { Ok, Fail, EndRun };

    struct Fault {};

    void pump();
    void rndTiming();
    void rndWait();
    double freshRandom();
    int chanceRoll(bool withPump = true);
    MsgAnswer ask(const QString& text);
    void inform(const QString& text, MsgIcon icon);
    void resetCounters();

    void runBody();
    void failurePath(const QString& message);
    void closing();

    bool reshuffle();
    void preparePrediction();
    Flow drawAndCheck();
    Flow drawStep();
    Flow drawPlaces();
    int takeFromBox(double r);
    void prcDemeSort();
    bool neighboursEqual() const;
    int slotSum() const;
    bool sumModeTest(int sum);
    Flow runCheck(int k);
    bool outputPrediction();
    void endOfRun();

    App& app_;
    AppState& st_;
    EngineLists lists_;
    EngineHooks hooks_;
    LoopCtl loop_;
    EngineView nullView_;
    EngineView* view_;

    CompiledChecks checks_;
    SumSettings sums_;
    QList<int> box_;
    std::array<int, 6> slot_{};
    long chusenKaisu_ = 0;
    std::array<int, kCheckCount + 1> fails_{};
    int fitCount_ = 0;
    QString aveUd_;
    int dupCount_ = 0;
    // A log roll failed in this run: the loop stops after the prediction that
    // filled the log, whose numbers are shown as after any finished prediction.
    bool logFailed_ = false;
    int batchPos_ = 0;
    QString lastAveUd_;
};

} // namespace hk::engine

// A look at the stream window on a real display: opens it over a stand-in sum
// screen that holds the real history, plays the value stream on the small
// display, on the big screen in black and as the vector graph, and saves a
// picture of the window at each stage into the folder given.
//
//   stream_preview OUTDIR [HOLD_SECONDS]
//
// HOLD_SECONDS keeps the idle window up that long first (for a screen capture).

#include "core/app.h"
#include "platform/realservices.h"
#include "streamenv.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>

using namespace hk;

namespace {

class HookPump : public IPump {
public:
    void doEvents() override
    {
        real.doEvents();
        if (hook)
            hook();
    }
    QtPump real;
    std::function<void()> hook;
};

class Quiet : public ISound {
public:
    bool open(const QString&, const QString&) override { return true; }
    void playFromStart(const QString&) override {}
    void stop(const QString&) override {}
    void close(const QString&) override {}
};

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSizeF(9);
    QApplication::setFont(font);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const int hold = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;
    QDir().mkpath(out);

    RealServices real;
    HookPump pump;
    Quiet sound;
    App app;
    app.svc = real.services();
    app.svc.pump = &pump;
    app.svc.sound = &sound;
    prcAppDataDefault(app.st);
    AppState& st = app.st;
    st.bytSound = 1;
    st.intStreamKankaku = 4;
    st.intStreamKaisu = 50;
    st.bytDemeJoukenPos2 = 1;
    st.bytDemeJoukenPos5 = 1;
    st.bytDemeJoukenKisu2 = 1;
    st.bytSosuMode = 0;
    st.bytKnkkGkMode = 4;
    st.bytSosuGamen = 1;

    test::StandInSosu sosu(st);
    sosu.move(0, 0, 3000, 2000);
    sosu.showForm();
    sosu.setRows(test::realDrawRows());
    app.windows.addExisting(QStringLiteral("frmSosu"), &sosu);
    wireStream(app);
    sosu.setEnabled(false);
    showWindow(app, QStringLiteral("frmStream"));
    auto* w = findWindowAs<frmStream>(app, QStringLiteral("frmStream"));
    if (!w || !w->isLoaded())
        return 1;
    w->move(3200, 300);
    settle(800);
    w->grab().save(out + QStringLiteral("/stream_idle.png"));
    settle(hold * 1000);

    // Plays `item` and saves a picture once `atStep` steps were shown; then stops
    // with `stop`.
    auto play = [&](int item, int atStep, const QString& file, CommandButton* stop) {
        w->Option1[item]->setValue(true);
        int steps = 0;
        Color last = 0;
        bool done = false;
        pump.hook = [&] {
            if (done)
                return;
            if (item == 9) {
                // The six lines follow the text with a message pass each.
                if (w->Label20->caption() == QString::number(st.intStreamKaisu - atStep) && ++steps == 8) {
                    done = true;
                    settle(150);
                    w->grab().save(file);
                    stop->click();
                }
                return;
            }
            const Color b = w->shape[item]->borderColor();
            if (b != last && b != kBlack)
                ++steps;
            last = b;
            if (steps == atStep) {
                done = true;
                settle(150);
                w->grab().save(file);
                stop->click();
            }
        };
        w->Command1->click();
        pump.hook = {};
        settle(300);
    };

    w->Check3->setValue(0);
    play(6, 7, out + QStringLiteral("/stream_small.png"), w->Command2);
    w->grab().save(out + QStringLiteral("/stream_after.png"));
    w->Check3->setValue(1);
    w->Combo1->setText(QStringLiteral("黒"));
    play(6, 6, out + QStringLiteral("/stream_big_black.png"), w->Command6);
    w->Combo1->setText(QStringLiteral("白"));
    play(0, 5, out + QStringLiteral("/stream_big_white.png"), w->Command6);
    play(9, 5, out + QStringLiteral("/stream_vector.png"), w->Command8);

    st.bytEnd = 1;
    w->unload();
    sosu.unload();
    app.windows.remove(QStringLiteral("frmStream"));
    app.windows.remove(QStringLiteral("frmSosu"));
    return 0;
}

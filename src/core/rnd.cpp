#include "core/rnd.h"

#include "core/app.h"
#include "core/waits.h"
#include "platform/textfile.h"
#include "platform/vbfunc.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace hk {

namespace {

constexpr int kCycle = 1070;

void reseed(App& app) { app.svc.random->randomize(); }
float draw(App& app) { return rndSingle(app); }

void stepPos(int16_t& pos) { pos = pos > kCycle - 1 ? 1 : int16_t(pos + 1); }

// Mid(t, pos, k): up to k characters from the 1-based pos, "" beyond the end.
QString mid(const QString& t, int pos, int k)
{
    if (pos < 1 || pos > t.size())
        return QString();
    return t.mid(pos - 1, k);
}

// The number a piece of digits stands for; a missing or non-numeric piece counts 0.
long long pieceValue(const QString& piece)
{
    return static_cast<long long>(std::llround(vbVal(piece)));
}

int digitAt(const QString& t, int p)
{
    if (p < 1 || p > t.size())
        return 0;
    const QChar c = t.at(p - 1);
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
}

// Picks a digit of the chosen source at a drawn position and hands out a copy of
// that source as the working text.
int pickDigit(App& app, QString* t)
{
    const AppState& s = app.st;
    int source = s.bytRndMode;  // 0 pi, 1 Fibonacci
    if (source == 2) {
        reseed(app);
        const int choice = wholeFrom1To(2, draw(app), WholeArith::Single);
        reseed(app);
        source = choice == 2 ? 0 : 1;
    } else if (source == 0 || source == 1) {
        reseed(app);
    } else {
        t->clear();
        return 0;
    }
    const float r = draw(app);
    if (source == 0) {
        *t = s.strPi;
        return digitAt(*t, wholeFrom1To(kPiDigits, r, WholeArith::Single));
    }
    *t = s.strFibo;
    return digitAt(*t, wholeFrom1To(kFiboDigits, r, WholeArith::Single));
}

void reverseText(QString& t) { std::reverse(t.begin(), t.end()); }

void digitFileOpen(App& app, const QString& name, int needed, QString& target)
{
    doEvents(app);
    const QString path = app.st.strAppPath + name;
    QStringList lines;
    const bool ok = QFileInfo(path).isFile() && readTextLines(path, &lines) && !lines.isEmpty()
                    && lines.first().size() >= needed;
    doEvents(app);
    if (!ok) {
        // A missing or short digit file would leave later waits without digits.
        unloadWait(app);
        app.st.bytErr = 1;
        return;
    }
    target = lines.first();
}

} // namespace

float rndSingle(App& app)
{
    const float r = static_cast<float>(app.svc.random->rnd());
    if (!(r >= 0.0f))
        return 0.0f;
    return r < 1.0f ? r : std::nextafter(1.0f, 0.0f);
}

int wholeFrom1To(int n, float r, WholeArith arith)
{
    switch (arith) {
    case WholeArith::Single: return int(std::floor(float(n) * r)) + 1;
    case WholeArith::SingleAddOne: return int(std::floor(float(n) * r + 1.0f));
    case WholeArith::Double: break;
    }
    return int(std::floor(double(n) * double(r))) + 1;
}

void prcPiOpen(App& app) { digitFileOpen(app, QStringLiteral("Pi.dat"), kPiDigits, app.st.strPi); }

void prcFiboOpen(App& app)
{
    digitFileOpen(app, QStringLiteral("fibo.dat"), kFiboDigits, app.st.strFibo);
}

namespace {

// A timing wait is only time passing: it ends as soon as the program begins to end
// or the running command is cancelled meanwhile, so the loop that waits sees the
// stop at its next check. A flag already set when the wait began (left over from
// an earlier cancel) does not shorten it.
class WaitStop {
public:
    explicit WaitStop(const AppState& s) : s_(s), before_(set(s)) {}
    bool now() const { return !before_ && set(s_); }

private:
    static bool set(const AppState& s) { return s.bytEnd == 1 || s.bytErr == 1; }
    const AppState& s_;
    bool before_;
};

} // namespace

void prcRndTiming(App& app)
{
    AppState& s = app.st;
    stepPos(s.intRndPos);
    QString t;
    const int d = pickDigit(app, &t) + 1;
    reseed(app);
    const int k = wholeFrom1To(2, draw(app), WholeArith::Single);
    const long long n = pieceValue(mid(t, s.intRndPos, k)) + s.intRndDegree + s.bytWordNum;
    if (n % 2 == 0)
        reverseText(t);
    const long long m = pieceValue(mid(t, s.intRndPos, 1)) + d + s.intRndDegree + s.bytWordNum;
    const WaitStop stop(s);
    for (long long i = 0; i <= m && !stop.now(); ++i) {
        doEvents(app);
        prcRndWait(app);
    }
}

void prcRndWait(App& app)
{
    AppState& s = app.st;
    const WaitStop stop(s);
    doEvents(app);
    stepPos(s.intRndWaitPos);
    QString t;
    const int c = pickDigit(app, &t) + 1;
    reseed(app);
    const int k = wholeFrom1To(2, draw(app), WholeArith::Single);
    // An empty piece (no digit file, a short one, an unknown source) counts 0 here
    // as everywhere else.
    const long long n = pieceValue(mid(t, s.intRndWaitPos, k)) + s.intRndDegree + s.bytWordNum;
    if (n % 2 == 0)
        reverseText(t);
    const long long m = pieceValue(mid(t, s.intRndWaitPos, k))
                        + static_cast<long long>(s.intRndDegree) * c + s.bytWordNum;
    for (long long i = 0; i <= m && !stop.now(); ++i)
        doEvents(app);
    if (s.bytRendaBusy == 0) {
        for (long long i = 0; i <= static_cast<long long>(s.lngRendaWait) && !stop.now(); ++i) {
            doEvents(app);
            if (s.bytRendaBusy == 1)
                break;
        }
    }
}

} // namespace hk

// The real program under each real window manager killed, as a crash or the user's
// `kill -9` ends it, before the program starts or while it runs: another client keeps
// the display, so the root still names the window manager gone and lists what it
// supported. The keyboard moves as where none ever ran: a click gives the window
// clicked the keyboard, the keys typed go to it, and a box asked takes it. The
// toolkit's own request for the keyboard went to the window manager gone: a click
// moved nothing, and the keys went to the window the toolkit took for active (Alt+V
// on the data-count screen left a "v" in the memo), and a box showed without the
// keyboard.

#include "app/realprogram.h"

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

namespace {

// When the window manager is killed.
enum class Killed { BeforeTheStart, WhileItRuns };

[[maybe_unused]] void PrintTo(Killed k, std::ostream* os)
{
    *os << (k == Killed::BeforeTheStart ? "killed before the start" : "killed while it runs");
}

} // namespace

#if HK_HAVE_XCB

#include <QRectF>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <string>

using hk::test::XWindow;
using namespace hk::test::titles;

namespace {

class Session : public hk::test::RealProgram {
public:
    explicit Session(hk::test::VirtualDisplay::WindowManager wm, Killed when)
        : RealProgram(
              wm, [](hk::AppState& s) { s.bytMemoSave = 1; }, QString(), hk::test::Sound::Off,
              [when](hk::test::VirtualDisplay& d) { return when != Killed::BeforeTheStart || d.killWindowManager(); })
    {
    }
    using RealProgram::shown;

    bool killTheWindowManager() { return display->killWindowManager(); }
    bool keyUntil(const QString& on, const QString& keys, const std::function<bool()>& done)
    {
        return pressUntil(on, keys, done, 60000);
    }
    // A click on the shown window titled `title`, within `part` of its client area
    // (fractions of its width and height: where it has nothing a click sets off),
    // at the first point there no other window of the program's covers. False where
    // there is none.
    bool clickOn(const QString& title, const QRectF& part)
    {
        const QList<XWindow> all = windows();
        qsizetype at = -1;
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all.at(i).title == title)
                at = i;
        if (at < 0)
            return false;
        const QRect area = x->areaOf(all.at(at).id);
        QList<QRect> over;
        for (qsizetype i = at + 1; i < all.size(); ++i)
            over.append(x->areaOf(all.at(i).id));
        const QRect look(area.x() + int(part.x() * area.width()), area.y() + int(part.y() * area.height()),
                         int(part.width() * area.width()), int(part.height() * area.height()));
        for (int y = look.top(); y <= look.bottom(); y += 4)
            for (int px = look.left(); px <= look.right(); px += 4) {
                const QPoint p(px, y);
                if (std::none_of(over.begin(), over.end(), [&](const QRect& r) { return r.contains(p); })) {
                    // The X server takes the move before the press (no --sync: it waits for
                    // a move that never comes where the pointer stands there already).
                    run({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                         QStringLiteral("click"), QStringLiteral("1")});
                    return true;
                }
            }
        return false;
    }
    // A click on the window titled `on` (within `part`, as clickOn), then `keys` once
    // the X server sends the keys to it, until `done` holds: a key the program
    // refused while a command ran gets pressed again. False, with a failure recorded,
    // when it never did.
    bool clickUntil(const QString& on, const QRectF& part, const QString& keys, const std::function<bool()>& done)
    {
        for (int tries = 0; tries < 4; ++tries) {
            if (!clickOn(on, part)) {
                failure = on.toStdString() + " cannot be clicked: " + describe();
                return false;
            }
            if (!waitUntil([&] { return keyboardOn(shown(on)); }, 60000)) {
                failure = "the click did not move the keyboard to " + on.toStdString() + ": " + describe();
                return false;
            }
            type(keys);
            if (waitUntil(done, 60000))
                return true;
        }
        failure = keys.toStdString() + " on " + on.toStdString() + " did nothing: " + describe();
        return false;
    }
    // The X server sends the keys to the window.
    bool keyboardOn(quint32 id) { return id && x->inputFocus() == id; }
    // Typed on whatever window has the keyboard, one key after another.
    void type(const QString& keys)
    {
        QStringList args{QStringLiteral("key"), QStringLiteral("--clearmodifiers")};
        args << keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        run(args);
    }
    // A box: a window of the program's name that belongs to another.
    quint32 box()
    {
        for (const XWindow& w : windows())
            if (w.title == kMain && w.dialog)
                return w.id;
        return 0;
    }
    // The memo's text as it saved it on closing.
    QString savedMemo()
    {
        QString text;
        return hk::readTextFile(app_.path() + QStringLiteral("/MemoData.dat"), &text) ? text : QStringLiteral("(none)");
    }
    std::string describe() override
    {
        std::string out = "bottom to top:";
        for (const XWindow& w : windows())
            out += " [" + w.title.toStdString() + " " + std::to_string(w.id) + (w.dialog ? " dialog" : "") + "]";
        return out + "; the X input focus " + std::to_string(x->inputFocus());
    }
};

// Where a click sets nothing off: the main window's left margin, the data-count
// screen's blank strip below its buttons, the memo's text.
const QRectF kMainMargin(0.002, 0.02, 0.012, 0.94);
const QRectF kDataBlank(0.55, 0.9, 0.4, 0.04);
const QRectF kMemoText(0.3, 0.1, 0.67, 0.6);

} // namespace

#endif // HK_HAVE_XCB

class RealProgramWithAWindowManagerKilled
    : public ::testing::TestWithParam<std::tuple<hk::test::VirtualDisplay::WindowManager, Killed>> {};

// The memo typed into after a click, then the data-count screen clicked and its
// 手動更新(&V) pressed, the box of 手動更新's 書き変え(&B) answered by a key, 手動更新
// closed, and the memo closed, which saves its text: the memo holds only what was
// typed into it.
TEST_P(RealProgramWithAWindowManagerKilled, AClickMovesTheKeyboardKeysGoWhereItIsAndABoxTakesIt)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    const auto [wm, when] = GetParam();
    Session p(wm, when);
    HK_REAL_PROGRAM_UP(p);

    // The memo and the data-count screen, the main window gone with its 条件設定(&A),
    // and 手動更新 opened and closed once: the screen's opening has ended by then
    // (its 手動更新 waits for the command that opens it), and with it the moves of the
    // keyboard it makes. The limits only guard against a hang.
    if (when == Killed::WhileItRuns) {
        ASSERT_TRUE(p.keyUntil(kMain, QStringLiteral("alt+f"), [&] { return p.shown(kMemo) != 0; })) << p.failure;
        ASSERT_TRUE(p.keyUntil(kMain, QStringLiteral("alt+a"), [&] { return p.shown(kData) && !p.shown(kMain); }))
            << p.failure;
        ASSERT_TRUE(p.keyUntil(kData, QStringLiteral("alt+v"), [&] { return p.shown(kUpdate) != 0; })) << p.failure;
        ASSERT_TRUE(p.keyUntil(kUpdate, QStringLiteral("alt+a"), [&] { return !p.shown(kUpdate); })) << p.failure;
        ASSERT_TRUE(p.killTheWindowManager()) << p.describe();
    } else {
        ASSERT_TRUE(p.clickUntil(kMain, kMainMargin, QStringLiteral("alt+f"), [&] { return p.shown(kMemo) != 0; }))
            << p.failure;
        ASSERT_TRUE(p.clickUntil(kMain, kMainMargin, QStringLiteral("alt+a"),
                                 [&] { return p.shown(kData) && !p.shown(kMain); }))
            << p.failure;
        ASSERT_TRUE(p.clickUntil(kData, kDataBlank, QStringLiteral("alt+v"), [&] { return p.shown(kUpdate) != 0; }))
            << p.failure;
        ASSERT_TRUE(p.waitUntil([&] { return p.keyboardOn(p.shown(kUpdate)); }, 60000)) << p.describe();
        p.type(QStringLiteral("alt+a"));
        ASSERT_TRUE(p.waitUntil([&] { return !p.shown(kUpdate); }, 60000)) << p.describe();
    }

    ASSERT_TRUE(p.clickOn(kMemo, kMemoText)) << p.describe();
    EXPECT_TRUE(p.waitUntil([&] { return p.keyboardOn(p.shown(kMemo)); }, 60000))
        << "the click did not move the keyboard: " << p.describe();
    p.type(QStringLiteral("a b c"));

    ASSERT_TRUE(p.clickOn(kData, kDataBlank)) << p.describe();
    EXPECT_TRUE(p.waitUntil([&] { return p.keyboardOn(p.shown(kData)); }, 60000))
        << "the click did not move the keyboard: " << p.describe();
    p.type(QStringLiteral("alt+v"));
    ASSERT_TRUE(p.waitUntil([&] { return p.keyboardOn(p.shown(kUpdate)); }, 60000))
        << "手動更新 did not open with the keyboard: " << p.describe();

    p.type(QStringLiteral("alt+b"));
    quint32 box = 0;
    ASSERT_TRUE(p.waitUntil([&] { return (box = p.box()) != 0; }, 60000)) << "no box: " << p.describe();
    EXPECT_TRUE(p.waitUntil([&] { return p.keyboardOn(box); }, 60000))
        << "the box shows without the keyboard: " << p.describe();
    p.type(QStringLiteral("Escape"));
    ASSERT_TRUE(p.waitUntil([&] { return !p.box(); }, 60000)) << "the key did not answer the box: " << p.describe();
    EXPECT_TRUE(p.waitUntil([&] { return p.keyboardOn(p.shown(kUpdate)); }, 60000))
        << "the keyboard did not come back to 手動更新: " << p.describe();
    p.type(QStringLiteral("alt+a"));
    ASSERT_TRUE(p.waitUntil([&] { return !p.shown(kUpdate); }, 60000)) << "手動更新 did not close: " << p.describe();

    ASSERT_TRUE(p.clickOn(kMemo, kMemoText)) << p.describe();
    EXPECT_TRUE(p.waitUntil([&] { return p.keyboardOn(p.shown(kMemo)); }, 60000))
        << "the click did not move the keyboard: " << p.describe();
    p.type(QStringLiteral("alt+a"));
    ASSERT_TRUE(p.waitUntil([&] { return !p.shown(kMemo); }, 60000)) << "the memo did not close: " << p.describe();
    EXPECT_EQ(p.savedMemo().toStdString(), "abc") << "keys reached the memo that were not typed into it";
#endif
}

INSTANTIATE_TEST_SUITE_P(, RealProgramWithAWindowManagerKilled,
                         ::testing::Combine(::testing::Values(hk::test::VirtualDisplay::WindowManager::Openbox,
                                                              hk::test::VirtualDisplay::WindowManager::IceWM),
                                            ::testing::Values(Killed::BeforeTheStart, Killed::WhileItRuns)),
                         [](const auto& i) {
                             return hk::test::VirtualDisplay::nameOf(std::get<0>(i.param)) +
                                    (std::get<1>(i.param) == Killed::BeforeTheStart ? "_beforeTheStart"
                                                                                     : "_whileItRuns");
                         });

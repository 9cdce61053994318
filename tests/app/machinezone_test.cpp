// The program lives on Japan time on a machine set to any zone: the clock check
// against a server whose clock is right, the server's update hours, the number of
// draws published and the next draw's date all come out as in Japan, with the
// machine's zone in Japan, at UTC, behind UTC and ahead of it, in summer and in
// winter: the whole program wired with the real clock stood on chosen instants.
// The real program started under each zone is in endsignal_test.cpp.

#include "app/programrun.h"
#include "platform/realservices.h"
#include "support/dates.h"
#include "support/fixtureserver.h"
#include "support/machinezone.h"
#include "wizard/data/frmdata.h"
#include "wizard/sum/frmsosu.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace hk;
using namespace hk::test;

namespace {

const QString kUpdateHourText =
    QStringLiteral("ただ今の時間帯前後(火、金の12：58～13：05)はサーバーでデータを更新していますのでHoshikazuを起動出来ません。");

struct Instant {
    const char* what;
    QDateTime at;      // the instant, in UTC
    bool refused;      // the start-up refuses: the server's update hour in Japan
    int published;     // the data-count screen's newest draw
    const char* next;  // the sum screen's next-draw date
};

} // namespace

TEST(JapanTimeInAnyZone, ClockCheckUpdateHourAndDrawCalendar)
{
    ASSERT_TRUE(sharedServer().isRunning());
    const Instant instants[] = {
        {"Fri 12:58 in Japan: the server's update hour", utcAt(2025, 9, 26, 3, 58), true, 0, ""},
        {"Fri 13:06 in Japan: Thursday's draw is out", utcAt(2025, 9, 26, 4, 6), false, 2037, " 25/09/29"},
        {"Fri 19:58 in Japan, 12:58 of a Friday in Berlin's summer", utcAt(2025, 9, 26, 10, 58), false, 2037,
         " 25/09/29"},
        {"Sat 04:58 in Japan, 12:58 of a Friday in Los Angeles's summer", utcAt(2025, 9, 26, 19, 58), false, 2037,
         " 25/09/29"},
        {"Sun 10:30 in Japan, Berlin's second 02:30 as its summer time ends", utcAt(2025, 10, 26, 1, 30), false,
         2045, " 25/10/27"},
        {"Fri 12:58 in Japan in December", utcAt(2025, 12, 5, 3, 58), true, 0, ""},
        {"Fri 20:58 in Japan, 12:58 of a Friday in Berlin's winter", utcAt(2025, 12, 5, 11, 58), false, 2057,
         " 25/12/08"},
        {"Sat 05:58 in Japan, 12:58 of a Friday in Los Angeles's winter", utcAt(2025, 12, 5, 20, 58), false, 2057,
         " 25/12/08"},
    };
    for (const MachineZone& z : kMachineZones) {
        SCOPED_TRACE(z.name);
        ScopedMachineZone zone(z);
        ASSERT_TRUE(ScopedMachineZone::inEffect(z));
        for (const Instant& i : instants) {
            SCOPED_TRACE(i.what);
            QTemporaryDir folder;
            copyTree(QStringLiteral(HK_ASSETS_DIR), folder.path());
            ProgramRun run(folder.path());
            SystemClock clock([&] { return i.at; });
            run.app.svc.clock = &clock;
            // A server whose clock is right: its Date header is the instant itself.
            sharedServerAt(i.at.addSecs(9 * 3600));

            run.main->load();
            if (i.refused) {
                EXPECT_EQ(run.main->startupOutcome(), QStringLiteral("exit"));
                EXPECT_EQ(run.fx.msg.texts(), QStringList{kUpdateHourText});
                continue;
            }
            ASSERT_EQ(run.main->startupOutcome(), QStringLiteral("ready"))
                << run.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
            ASSERT_TRUE(run.fx.msg.texts().isEmpty()) << run.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
            clickOn(run.main->Command1);
            frmData& d = run.data();
            ASSERT_TRUE(d.isVisible());
            EXPECT_EQ(d.lblNewKaisu->caption(), QStringLiteral("第%1回").arg(i.published));
            if (d.Check1->value() == 1)
                clickOn(d.Check1); // the sum screen comes next
            clickOn(d.Option1[0]);
            run.dataNext();
            ASSERT_TRUE(run.fx.msg.texts().isEmpty()) << run.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
            frmSosu* s = run.sum();
            ASSERT_TRUE(s && s->isVisible());
            EXPECT_EQ(s->Label137->caption(), QString::fromUtf8(i.next));
            ASSERT_NO_FATAL_FAILURE(run.end());
        }
    }
}

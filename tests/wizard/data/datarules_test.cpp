// The time rules of the update days and the data-count screen's small calculations.
#include "wizard/data/datarules.h"

#include "platform/japantime.h"
#include "support/dates.h"
#include "support/machinezone.h"

#include "qtprint.h"

#include <gtest/gtest.h>

using namespace hk::datarules;
using hk::IPump;
using hk::LoopCtl;
using hk::test::japanAt;

namespace {

// 2025-09-22 is a Monday; the week runs Mon 22 .. Sun 28. Times in Japan, as the
// clock service gives them (japanAt).
const QDate kMon(2025, 9, 22), kTue(2025, 9, 23), kWed(2025, 9, 24), kThu(2025, 9, 25),
    kFri(2025, 9, 26), kSat(2025, 9, 27);

} // namespace

TEST(UpdateWindows, OpeningRefusesFrom1258To1305OnTuesdayAndFriday)
{
    struct Case { QDate day; int h, m; bool refused; };
    const Case cases[] = {
        {kTue, 12, 57, false}, {kTue, 12, 58, true}, {kTue, 13, 5, true},
        {kTue, 13, 6, false},  {kFri, 12, 58, true}, {kFri, 13, 5, true},
        {kMon, 12, 58, false}, {kThu, 13, 0, false}, {kWed, 13, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inOpeningUpdateWindow(japanAt(c.day, c.h, c.m, 59)), c.refused)
            << c.day.toString().toStdString() << " " << c.h << ":" << c.m;
}

TEST(UpdateWindows, CommandsRefuseFrom1255To1305ToTheMinute)
{
    struct Case { QDate day; int h, m, s; bool refused; };
    const Case cases[] = {
        {kTue, 12, 54, 59, false}, {kTue, 12, 55, 0, true}, {kTue, 13, 5, 59, true},
        {kTue, 13, 6, 0, false},   {kFri, 12, 55, 0, true}, {kSat, 13, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inCommandUpdateWindow(japanAt(c.day, c.h, c.m, c.s)), c.refused)
            << c.day.toString().toStdString() << " " << c.h << ":" << c.m;
}

TEST(HourBoundaries, CountsHourChangesNotElapsedTime)
{
    EXPECT_EQ(hourBoundaries(japanAt(2025, 9, 22, 10, 59), japanAt(2025, 9, 22, 22, 0)), 12);
    EXPECT_EQ(hourBoundaries(japanAt(2025, 9, 22, 10, 0), japanAt(2025, 9, 22, 21, 59)), 11);
    EXPECT_EQ(hourBoundaries(japanAt(2025, 9, 22, 23, 59), japanAt(2025, 9, 23, 0, 0)), 1);
    // Across a year end the calendar still counts.
    EXPECT_EQ(hourBoundaries(japanAt(2025, 12, 31, 20, 0), japanAt(2026, 1, 1, 20, 0)), 24);
}

TEST(ParseStamp, ReadsBothStampForms)
{
    EXPECT_EQ(parseStamp("2025/09/22 10:59"), japanAt(2025, 9, 22, 10, 59));
    EXPECT_EQ(parseStamp("2025/09/22 19:45:30"), japanAt(2025, 9, 22, 19, 45, 30));
    EXPECT_FALSE(parseStamp("").isValid());
    EXPECT_FALSE(parseStamp("22/09/2025").isValid());
}

// A stamp is a time in Japan, read back as written whatever the machine's zone,
// even at an hour the machine's own clock skips for summer time.
TEST(ParseStamp, ReadsJapanTimeWhateverTheMachinesZone)
{
    const char* const stamps[] = {
        "2026/03/08 02:30:00", // skipped in Los Angeles
        "2026/03/29 02:30:00", // skipped in Berlin
        "2025/10/26 02:30:00", // twice in Berlin
        "2025/09/26 12:58:00",
    };
    for (const hk::test::MachineZone& z : hk::test::kMachineZones) {
        SCOPED_TRACE(z.name);
        hk::test::ScopedMachineZone zone(z);
        ASSERT_TRUE(hk::test::ScopedMachineZone::inEffect(z));
        for (const char* text : stamps) {
            const QDateTime t = parseStamp(QString::fromLatin1(text));
            EXPECT_EQ(t.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toStdString(), text);
            EXPECT_EQ(hourBoundaries(t, t.addSecs(3600)), 1) << text;
        }
    }
}

TEST(NextTimeRule, AppliesTheRulesInOrder)
{
    struct Case { QDateTime opened, now; bool night; NextTimeRule want; };
    const Case cases[] = {
        // The update window refuses before anything else.
        {japanAt(kTue, 12, 0), japanAt(kTue, 12, 55), false, NextTimeRule::UpdateWindow},
        {japanAt(kTue, 12, 0), japanAt(kTue, 12, 54), false, NextTimeRule::Go},
        // Twelve hour boundaries.
        {japanAt(kMon, 10, 59), japanAt(kMon, 22, 0), false, NextTimeRule::TwelveHours},
        {japanAt(kMon, 10, 0), japanAt(kMon, 21, 59), false, NextTimeRule::Go},
        // Opened before 12:55 on an update day and run after 13:05.
        {japanAt(kTue, 12, 40), japanAt(kTue, 13, 10), false, NextTimeRule::UpdateTimeCrossed},
        {japanAt(kTue, 12, 40), japanAt(kTue, 13, 10), true, NextTimeRule::Go},
        {japanAt(kFri, 12, 54), japanAt(kFri, 13, 6), false, NextTimeRule::UpdateTimeCrossed},
        // Opened after the update: nothing crossed.
        {japanAt(kTue, 13, 6), japanAt(kTue, 14, 0), false, NextTimeRule::Go},
        // Opened on a Monday morning, the crossing rule does not apply.
        {japanAt(kMon, 9, 0), japanAt(kMon, 13, 10), false, NextTimeRule::Go},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextTimeRule(c.opened, c.now, c.night), c.want)
            << c.opened.toString().toStdString() << " -> " << c.now.toString().toStdString();
}

TEST(ManualUpdateButton, ColourFollowsTheDrawNights)
{
    struct Case { QDateTime now; bool night; uint32_t colour; };
    const Case cases[] = {
        {japanAt(kThu, 19, 30), false, kWhite},  {japanAt(kThu, 19, 31), false, kLightYellow},
        {japanAt(kMon, 23, 0), false, kLightYellow},  {japanAt(kMon, 23, 0), true, kWhite},
        {japanAt(kTue, 13, 4), false, kLightYellow},  {japanAt(kTue, 13, 5), false, kWhite},
        {japanAt(kFri, 9, 0), false, kLightYellow},   {japanAt(kWed, 20, 0), false, kWhite},
        {japanAt(kSat, 20, 0), false, kWhite},
    };
    for (const Case& c : cases) {
        const ManualButton b = manualUpdateButton(c.now, c.night);
        EXPECT_TRUE(b.enabled) << c.now.toString().toStdString();
        EXPECT_EQ(b.backColor, c.colour) << c.now.toString().toStdString();
    }
}

TEST(ManualUpdateButton, YearEndBreakDisablesIt)
{
    // 2024/12/30 is a Monday: at 19:30 the break begins.
    ManualButton b = manualUpdateButton(japanAt(2024, 12, 30, 19, 30), false);
    EXPECT_FALSE(b.enabled);
    EXPECT_EQ(b.backColor, kWhite);
    b = manualUpdateButton(japanAt(2024, 12, 30, 19, 29), false);
    EXPECT_TRUE(b.enabled);
    EXPECT_EQ(b.backColor, kWhite);  // Monday, not yet after 19:30

    for (const QDateTime& t : {japanAt(2024, 12, 31, 21, 0), japanAt(2025, 1, 2, 21, 0),
                               japanAt(2020, 1, 5, 12, 0), japanAt(2020, 1, 6, 20, 0)}) {
        b = manualUpdateButton(t, false);
        EXPECT_FALSE(b.enabled) << t.toString().toStdString();
        EXPECT_EQ(b.backColor, kWhite) << t.toString().toStdString();
    }
    // Monday 2025/01/06: the last update day (Friday 01/03) fell into the break.
    b = manualUpdateButton(japanAt(2025, 1, 6, 20, 0), false);
    EXPECT_FALSE(b.enabled);
    // Thursday 2025/01/09 evening: the last update day is Tuesday 01/07.
    b = manualUpdateButton(japanAt(2025, 1, 9, 20, 0), false);
    EXPECT_TRUE(b.enabled);
    EXPECT_EQ(b.backColor, kLightYellow);
}

TEST(AddWindow, LoadEnablesAddOnlyInsideTheDrawNight)
{
    struct Case { QDateTime now; bool nightIn; bool enabled; bool nightOut; };
    const Case cases[] = {
        {japanAt(kMon, 19, 30), false, false, true},  {japanAt(kMon, 19, 31), false, true, false},
        {japanAt(kTue, 13, 4), false, true, false},   {japanAt(kTue, 13, 5), false, false, true},
        {japanAt(kWed, 20, 0), false, false, true},   {japanAt(kThu, 22, 0), true, false, true},
        // 2024/12/31 is a Tuesday: the button stays off, the flag follows the weekday.
        {japanAt(2024, 12, 31, 9, 0), false, false, false},
    };
    for (const Case& c : cases) {
        const AddWindowLoad r = addWindowOnLoad(c.now, c.nightIn);
        EXPECT_EQ(r.addEnabled, c.enabled) << c.now.toString().toStdString();
        EXPECT_EQ(r.drawNight, c.nightOut) << c.now.toString().toStdString();
    }
}

TEST(AddWindow, CommandAcceptsBothEdgeMinutes)
{
    EXPECT_TRUE(addCommandInWindow(japanAt(kMon, 19, 30)));
    EXPECT_FALSE(addCommandInWindow(japanAt(kMon, 19, 29)));
    EXPECT_TRUE(addCommandInWindow(japanAt(kTue, 13, 5, 59)));
    EXPECT_FALSE(addCommandInWindow(japanAt(kTue, 13, 6)));
    EXPECT_FALSE(addCommandInWindow(japanAt(kWed, 20, 0)));
    EXPECT_TRUE(addCommandInWindow(japanAt(kFri, 0, 0)));
}

TEST(WordDigit, SumsTheLastDigitsOfTheCodeUnits)
{
    EXPECT_EQ(wordDigit("abc"), 6);           // 7 + 8 + 9 = 24 -> 12 -> 6
    EXPECT_EQ(wordDigit("("), 9);             // 40: digit 0
    EXPECT_EQ(wordDigit("a"), 7);
    // A code unit above 0x7FFF counts as negative: U+FFFF is -1, digit 1.
    EXPECT_EQ(wordDigit(QString(QChar(0xFFFF))), 1);
    // "デ" is U+30C7 = 12487 -> 7.
    EXPECT_EQ(wordDigit(QStringLiteral("デ")), 7);
}

TEST(NewestDraw, NumberAndSpinnerLimit)
{
    EXPECT_EQ(newestDrawNumber(1900, 1900), 1900);
    EXPECT_EQ(newestDrawNumber(1899, 1900), 1900);
    EXPECT_EQ(newestDrawNumber(1901, 1900), 1901);  // one added by hand
    EXPECT_EQ(dataCountMax(1900), 1800);
    EXPECT_EQ(dataCountMax(1901), 1850);
    EXPECT_EQ(dataCountMax(2037), 1950);
    EXPECT_EQ(drawNumberFromCaption(QStringLiteral("第1900回")), 1900);
    EXPECT_EQ(drawNumberFromCaption(QStringLiteral("第回")), 0);
    EXPECT_EQ(drawNumberFromCaption(QStringLiteral("")), -1);
    EXPECT_EQ(drawNumberFromCaption(QStringLiteral("第1900")), -1);
}

TEST(FirstLines, CutsExactlyKLines)
{
    const QString text = QStringLiteral("a\r\nb\r\nc\r\n");
    QString out;
    ASSERT_TRUE(firstLines(text, 2, &out));
    EXPECT_EQ(out, QStringLiteral("a\r\nb\r\n"));
    ASSERT_TRUE(firstLines(text, 3, &out));
    EXPECT_EQ(out, text);
    out = "untouched";
    EXPECT_FALSE(firstLines(text, 4, &out));
    EXPECT_FALSE(firstLines(text, 0, &out));
    EXPECT_FALSE(firstLines(text, -5, &out));
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(countLineEnds(text), 3);
}

TEST(CountLineEnds, PumpsAtEachLineEndAndAStopGivesNoCount)
{
    struct Pump : IPump {
        int pumps = 0;
        int errAt = 0; // the pump that raises the failure flag; 0: none
        uint8_t bytErr = 0;
        void doEvents() override
        {
            if (++pumps == errAt)
                bytErr = 1;
        }
    };
    // Lone CRs and LFs are no line ends; "\r\r\n" holds one.
    const QString text = QStringLiteral("a\r\nb\nc\rd\r\r\ne\r\n");
    struct Case {
        int errAt;
        int count;
        int pumps;
    };
    for (const Case c : {Case{0, 3, 3}, Case{1, -1, 1}, Case{3, -1, 3}}) {
        Pump p;
        p.errAt = c.errAt;
        EXPECT_EQ(countLineEnds(text, LoopCtl{&p, nullptr, &p.bytErr}), c.count) << c.errAt;
        EXPECT_EQ(p.pumps, c.pumps) << c.errAt;
    }
    Pump none;
    EXPECT_EQ(countLineEnds(QStringLiteral("no line end\n"), LoopCtl{&none, nullptr, nullptr}), 0);
    EXPECT_EQ(none.pumps, 0);
}

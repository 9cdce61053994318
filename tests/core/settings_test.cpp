/*
 * Tests that a settings line, 259 fields joined by "#" and closed by "@", can be built from an
 * AppState and parsed back, and what happens when AppData.dat is missing, damaged, read-only or in
 * another encoding. Line tests pair buildAppDataLine with parseAppDataLine on a bare AppState.
 * File tests put bytes into a CoreEnv, call prcAppDataOpen or prcAppDataSave on its app, and then
 * look at the state, the message count and the bytes on disk. Where saved bytes are opened again,
 * a fresh CoreEnv usually receives them, so nothing left in memory can stand in for what the file
 * holds.
 */
#include "core/settings.h"

#include "coretestutil.h"
#include "settingsfields.h"
#include "support/filepermissions.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <unistd.h>

using namespace hk;
using hk::test::CoreEnv;

namespace {

// Compared in full with the text of the message box, so a change of wording in the program has to
// be made here too.
const QString kOpenErr = QStringLiteral("アプリケーションデータを開けませんでした、デフォルトの値を設定します。");
const QString kHistory = QStringLiteral("出目データ.txt");
// Loading the settings must leave the history file alone: tests write these bytes beforehand and
// compare them afterwards.
const QByteArray kHistoryBytes = ",07,13,14,33,39,43,\r\n,01,02,03,04,05,06,";

// Starts from a fresh AppState, so members that prcAppDataDefault leaves alone hold their start
// values and nothing from an earlier step.
AppState defaults()
{
    AppState s;
    prcAppDataDefault(s);
    return s;
}

// Replaces the text of one field of a complete settings line.
QString withField(const QString& line, int no, const QString& text)
{
    QStringList parts = line.split(QLatin1Char('#'));
    // Expected and not asserted, since a fatal assertion of GoogleTest needs a function that
    // returns void.
    EXPECT_EQ(parts.size(), 259);
    // Field 259 has no "#" behind it. After the split its part still carries the closing "@", so
    // the new text has to bring it along or the line would lose its end mark.
    if (no == 259)
        parts[258] = text + QLatin1Char('@');
    else
        parts[no - 1] = text;
    return parts.join(QLatin1Char('#'));
}

// A value for every field that no default and no other field shares.
void fillDistinct(AppState& s)
{
    for (const AppDataField& f : appDataFields()) {
        // The pointer is untyped, so the kind must match the real type of the variable for the
        // cast to be valid. Where two fields share a variable, the later one overwrites the
        // earlier value, and both places in the line then show the later one.
        void* p = f.ref(s);
        switch (f.kind) {
        // 37 and 256 have no common factor, so two byte fields get the same value only if their
        // numbers lie a multiple of 256 apart. Field 1 gets 48, field 2 gets 85.
        case FieldKind::Byte: *static_cast<uint8_t*>(p) = uint8_t((f.no * 37 + 11) % 256); break;
        // Odd fields are negative and even ones positive: field 5 gets -565, field 94 gets 10622.
        // The largest product, 259 * 113 = 29267, stays below 32000 and so fits an int16_t.
        case FieldKind::Integer: *static_cast<int16_t*>(p) = int16_t((f.no % 2 ? -1 : 1) * (f.no * 113 % 32000)); break;
        // Close to the int32_t limit of 2147483647, so a field squeezed through 16 bits on the way
        // would show.
        case FieldKind::Long: *static_cast<int32_t*>(p) = 2000000000 - f.no; break;
        // The blanks at the ends are lost on saving, while the comma and the Japanese character
        // have to survive.
        case FieldKind::Text: *static_cast<QString*>(p) = QStringLiteral("  和%1,23 ").arg(f.no); break;
        case FieldKind::Fixed10: *static_cast<FixedString<10>*>(p) = QStringLiteral(" 星数%1").arg(f.no); break;
        case FieldKind::Fixed56: *static_cast<FixedString<56>*>(p) = QStringLiteral(" 05,12,%1 ").arg(f.no); break;
        }
    }
}

// The value of a field as comparable text (texts as the file keeps them).
QString valueOf(const AppDataField& f, AppState& s)
{
    void* p = f.ref(s);
    switch (f.kind) {
    case FieldKind::Byte: return QString::number(*static_cast<uint8_t*>(p));
    case FieldKind::Integer: return QString::number(*static_cast<int16_t*>(p));
    case FieldKind::Long: return QString::number(*static_cast<int32_t*>(p));
    // Trimmed on both sides of the comparison, because the state before the save still has the
    // edge blanks that the file drops.
    case FieldKind::Text: return static_cast<QString*>(p)->trimmed();
    // Compared with its padding: this text loses blanks only at its right end, and reading fills
    // them up again to ten characters.
    case FieldKind::Fixed10: return static_cast<FixedString<10>*>(p)->str();
    case FieldKind::Fixed56: return static_cast<FixedString<56>*>(p)->trimmed();
    }
    return {};
}

// A field's text as the file holds it, by the variable's type.
QString textOf(int v) { return QString::number(v); }
QString textOf(uint8_t v) { return QString::number(v); }
QString textOf(int16_t v) { return QString::number(v); }
QString textOf(const char* v) { return QString::fromLatin1(v); }
QString textOf(const QString& v) { return v.trimmed(); }
// Blanks in front belong to the ten-character text and stay in the file, so only the right end is
// trimmed here, unlike the other two text types.
QString textOf(const FixedString<10>& v) { return v.rtrimmed(); }
QString textOf(const FixedString<56>& v) { return v.trimmed(); }

// Field 200 (a strict number) holding a byte that is not CP932.
QByteArray replaceField200(const QString& base)
{
    // The QString holds a plain marker, which is swapped for the broken byte only after encoding.
    // 0x85 opens a two-byte character in CP932, and the "#" behind it (0x23) is no valid second
    // byte.
    QByteArray b = toCp932(withField(base, 200, QStringLiteral("QQ")));
    b.replace("#QQ#", "#\x85#");
    return b;
}

} // namespace

// The layout is checked against the variables by name, so a field that reads into or
// writes from the wrong variable shows even though such a file still round-trips.
TEST(SettingsFile, EveryFieldWritesItsOwnVariable)
{
    // A variable listed for two fields is assigned twice and the later row stands, so both rows
    // have to give the same value for the comparison below to hold.
    AppState s;
    prcAppDataDefault(s);
#define HK_SET(no, var, v) s.var = v;
    SETTINGS_FILE_FIELDS(HK_SET)
#undef HK_SET
    const QString line = buildAppDataLine(s);
    ASSERT_TRUE(line.endsWith(QLatin1Char('@')));
    const QStringList parts = line.chopped(1).split(QLatin1Char('#'));
    ASSERT_EQ(parts.size(), 259);
    // Counts along with the list, so a gap, a repeat or a swap in its field numbers is reported as
    // such and not just as a puzzling difference in values.
    int expectedNo = 1;
#define HK_EXPECT(no, var, v)                                                            \
    EXPECT_EQ(no, expectedNo++);                                                         \
    EXPECT_EQ(parts.at(no - 1), textOf(v)) << "field " << no << " " #var;
    SETTINGS_FILE_FIELDS(HK_EXPECT)
#undef HK_EXPECT
}

TEST(SettingsFile, EveryFieldReadsIntoItsOwnVariable)
{
    QStringList fields;
#define HK_TEXT(no, var, v) fields << textOf(v);
    SETTINGS_FILE_FIELDS(HK_TEXT)
#undef HK_TEXT
    ASSERT_EQ(fields.size(), 259);
    // Joined by hand and not with buildAppDataLine, so the same mistake in writer and reader
    // cannot cancel itself out. The size is asserted first because at(258) needs 259 entries.
    const QString line = fields.mid(0, 258).join(QLatin1Char('#')) + QLatin1Char('#') + fields.at(258)
                         + QLatin1Char('@');
    AppState s;
    ASSERT_TRUE(parseAppDataLine(s, line));
// Both sides go through textOf, so padding added by a fixed-length variable does not count as a
// difference.
#define HK_CHECK(no, var, v) EXPECT_EQ(textOf(s.var), textOf(v)) << "field " << no << " " #var;
    SETTINGS_FILE_FIELDS(HK_CHECK)
#undef HK_CHECK
}

TEST(SettingsFile, EveryFieldRoundTripsByteForByte)
{
    CoreEnv env;
    fillDistinct(env.app.st);
    // Copied before the save, so a save that altered the state in memory would show in the
    // comparison further down.
    AppState written = env.app.st;
    prcAppDataSave(env.app);
    const QByteArray first = env.readBytes("AppData.dat");
    EXPECT_FALSE(first.endsWith('\n'));
    EXPECT_TRUE(first.endsWith('@'));
    // 259 fields need 258 separators; one more would mean that a text brought its own "#" into the
    // line.
    EXPECT_EQ(first.count('#'), 258);

    CoreEnv again;
    ASSERT_TRUE(again.writeBytes("AppData.dat", first));
    prcAppDataOpen(again.app);
    EXPECT_EQ(again.fakes.msg.count(), 0);
    EXPECT_EQ(again.app.st.bytAppDataErr, 0);
    for (const AppDataField& f : appDataFields()) {
        // Fields 9/10 and 36 share their variable with the later 11/12 and 49.
        SCOPED_TRACE(QStringLiteral("field %1 %2").arg(f.no).arg(QLatin1String(f.name)).toStdString());
        EXPECT_EQ(valueOf(f, again.app.st), valueOf(f, written));
    }
    // Fixed-length texts come back padded to their length.
    EXPECT_EQ(again.app.st.strWord.str().size(), 10);
    EXPECT_EQ(again.app.st.strJgi.str().size(), 56);

    prcAppDataSave(again.app);
    // Whatever padding reading adds, saving has to take off again, or the file would change each
    // time the program runs.
    EXPECT_EQ(again.readBytes("AppData.dat"), first);
}

TEST(SettingsFile, DefaultsLineLayout)
{
    const QString line = buildAppDataLine(defaults());
    // The first fields and the repeated 11/12 and 49 as the format lays them out.
    EXPECT_TRUE(line.startsWith(QStringLiteral("1#0#0#0#120#170#75#190#1#6#1#6#1#7#1#5#1#3#0#0#300000#0#1#2#3#4#5#6#7#8#9#10#")));
    // The list counts from 0 and the fields from 1, so field 74 stands at index 73.
    const QStringList parts = line.split(QLatin1Char('#'));
    ASSERT_EQ(parts.size(), 259);
    EXPECT_EQ(parts[73], QStringLiteral("デフォルト"));  // field 74, right-trimmed
    EXPECT_EQ(parts[180], QString());                     // field 181, blanks trimmed
    EXPECT_EQ(parts[181], QStringLiteral("1"));           // field 182 bytTemae
    EXPECT_EQ(parts[257], QStringLiteral("0"));           // field 258 bytBgBlack
    EXPECT_EQ(parts[258], QStringLiteral("@"));           // field 259 strJgi, trimmed empty
}

TEST(SettingsFile, DefaultsValues)
{
    AppState s = defaults();
    EXPECT_EQ(s.intSosu, 156);
    EXPECT_EQ(s.bytKnkkMax, 85);
    EXPECT_EQ(s.bytBnsn3CStart, 3);
    EXPECT_EQ(s.bytSdataHanniMin, 255);
    EXPECT_EQ(s.bytTkLoop, 10);
    // Five characters of the word and five blanks, which the saved line leaves out.
    EXPECT_EQ(s.strWord.str(), QStringLiteral("デフォルト     "));
    EXPECT_EQ(s.strJgi.str(), QString(56, QLatin1Char(' ')));
    EXPECT_EQ(s.bytKobetu[0], 1);
    EXPECT_EQ(s.bytKobetu[9], 10);
    EXPECT_EQ(s.bytWordNum, 5);
    EXPECT_EQ(s.lngRendaWait, 1000);
    // Left alone by the defaults: start values on a first start.
    EXPECT_EQ(s.intRndDegree, 0);
    EXPECT_EQ(s.intLogMax, 0);
    EXPECT_EQ(s.bytSdataHanniMax, 0);
    EXPECT_EQ(s.bytWaitNum1, 0);
    EXPECT_EQ(s.bytKmr[42], 0);
}

TEST(SettingsFile, MissingOrEmptyFileGivesDefaultsSilently)
{
    // First the file is absent, then present with no bytes in it. Both are taken as a first start
    // and not as damage.
    for (bool create : {false, true}) {
        CoreEnv env;
        ASSERT_TRUE(env.writeBytes(kHistory, kHistoryBytes));
        if (create) {
            ASSERT_TRUE(env.writeBytes("AppData.dat", QByteArray()));
        }
        // 77 is neither the start value nor a default, so finding it afterwards shows that loading
        // the defaults keeps what they do not set.
        env.app.st.intRndDegree = 77;
        prcAppDataOpen(env.app);
        EXPECT_EQ(env.fakes.msg.count(), 0);
        EXPECT_EQ(env.app.st.intSosu, 156);
        EXPECT_EQ(env.app.st.intRndDegree, 77);
        EXPECT_EQ(env.app.st.bytAppDataErr, 0);
        EXPECT_EQ(env.readBytes(kHistory), kHistoryBytes);
    }
}

TEST(SettingsFile, ConversionRules)
{
    const QString base = buildAppDataLine(defaults());
    struct Case { int no; QString text; const char* var; int expect; };
    // Field 5 reads leniently: "abc" gives 0, and "12abc" gives 12 because the rest is dropped. A
    // half goes to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. Field 200 is strict,
    // yet it accepts blanks at the edges and a fraction; what it refuses is listed in
    // DamagedFileTakesTheFailurePath.
    const Case cases[] = {
        {5, "abc", "intHanniMin1", 0},
        {5, "", "intHanniMin1", 0},
        {5, "12abc", "intHanniMin1", 12},
        {5, " -7 ", "intHanniMin1", -7},
        {1, "2.5", "bytDataMode", 2},
        {1, "3.5", "bytDataMode", 4},
        {200, " 85 ", "bytKakodemePer", 85},
        {200, "2.5", "bytKakodemePer", 2},
        {21, "300001", "lngTryMax", 300001},
        {94, "-9", "intSdataPmX", -9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("field %1 = '%2'").arg(c.no).arg(c.text).toStdString());
        AppState s;
        ASSERT_TRUE(parseAppDataLine(s, withField(base, c.no, c.text)));
        const AppDataField& f = appDataFields()[c.no - 1];
        // Fails on the name if the field numbers ever move, before the value of some other
        // variable is compared.
        ASSERT_STREQ(f.name, c.var);
        EXPECT_EQ(valueOf(f, s), QString::number(c.expect));
    }
}

TEST(SettingsFile, LaterRepeatedFieldDecides)
{
    QString line = buildAppDataLine(defaults());
    // The two fields of a pair get different values, so the result tells which one won: bytHyaku3
    // would be 1 if field 9 decided, and is 2 because field 11 is read after it.
    line = withField(line, 9, "1");
    line = withField(line, 10, "6");
    line = withField(line, 11, "2");
    line = withField(line, 12, "7");
    line = withField(line, 36, "1");
    line = withField(line, 49, "2");
    AppState s;
    ASSERT_TRUE(parseAppDataLine(s, line));
    EXPECT_EQ(s.bytHyaku3, 2);
    EXPECT_EQ(s.bytIchi3, 7);
    EXPECT_EQ(s.bytTokeiMode, 2);
}

TEST(SettingsFile, TextsAreCutOrPaddedAndTheRestIgnored)
{
    QString line = buildAppDataLine(defaults());
    // Twelve characters for a field of ten, so the last two are cut.
    line = withField(line, 74, QStringLiteral("あいうえおかきくけこさし"));
    line = withField(line, 181, QStringLiteral("05,06"));
    line = withField(line, 178, QStringLiteral(" 100,101 "));
    // The tail has a "#" and an "@" of its own, so a reader that went by the last "@" or counted
    // separators over the full text would fail here.
    line += QStringLiteral("trailing#text@");
    AppState s;
    ASSERT_TRUE(parseAppDataLine(s, line));
    EXPECT_EQ(s.strWord.str(), QStringLiteral("あいうえおかきくけこ"));
    EXPECT_EQ(s.strKnkkGkFks.str(), QStringLiteral("05,06").leftJustified(56, QLatin1Char(' ')));
    EXPECT_EQ(s.strSdataSosuIgai, QStringLiteral(" 100,101 "));  // stored unchanged on reading

    // A second line in the file is never read.
    CoreEnv env;
    ASSERT_TRUE(env.writeBytes("AppData.dat", toCp932(buildAppDataLine(defaults()) + "\r\ngarbage")));
    prcAppDataOpen(env.app);
    EXPECT_EQ(env.fakes.msg.count(), 0);
}

TEST(SettingsFile, WhatFollowsTheAtSignIsNeverLookedAt)
{
    // Neither bytes that are not CP932 nor separators after the "@" spoil the line.
    AppState src = defaults();
    // Differs from the default of 156, so a silent fall back to the defaults cannot pass for a
    // successful read.
    src.intSosu = 111;
    CoreEnv env;
    ASSERT_TRUE(env.writeBytes(kHistory, kHistoryBytes));
    ASSERT_TRUE(env.writeBytes("AppData.dat", toCp932(buildAppDataLine(src)) + "\x85\x40#@\xff"));
    prcAppDataOpen(env.app);
    EXPECT_EQ(env.fakes.msg.count(), 0);
    EXPECT_EQ(env.app.st.bytAppDataErr, 0);
    EXPECT_EQ(env.app.st.intSosu, 111);
    EXPECT_EQ(env.readBytes(kHistory), kHistoryBytes);
}

TEST(SettingsFile, FieldTextsUpTo254CharactersLoad)
{
    // The separator may stand at most at position 255 of the remaining text.
    QString line = buildAppDataLine(defaults());
    // With 254 characters the closing separator stands at position 255. One character more, in
    // either of these two fields, takes the failure path.
    line = withField(line, 178, QString(254, QLatin1Char('1')));
    line = withField(line, 259, QString(254, QLatin1Char('2')));
    AppState s;
    ASSERT_TRUE(parseAppDataLine(s, line));
    EXPECT_EQ(s.strSdataSosuIgai, QString(254, QLatin1Char('1')));
    // The limit of 254 applies to the text in the line; the cut to 56 characters comes on storing
    // it.
    EXPECT_EQ(s.strJgi.str(), QString(56, QLatin1Char('2')));
}

TEST(SettingsFile, ReadOnlyFileIsLeftAsItWas)
{
    CoreEnv env;
    prcAppDataDefault(env.app.st);
    prcAppDataSave(env.app);
    const QByteArray before = env.readBytes("AppData.dat");
    ASSERT_TRUE(QFile::setPermissions(env.path("AppData.dat"), QFileDevice::ReadOwner | QFileDevice::ReadUser));
    // Gives the save something new to write. With the state unchanged, an unchanged file would
    // prove nothing about the permissions.
    env.app.st.intSosu = 200;
    {
        const hk::test::ObeyFilePermissions asAUser(env.dir.path());
        // A process with root rights can write to a read-only file, so the test first makes sure
        // that permissions bind here. The inner block limits the guard to the save.
        ASSERT_TRUE(asAUser.holds());
        prcAppDataSave(env.app);
    }
    EXPECT_EQ(env.fakes.msg.count(), 0);
    EXPECT_EQ(env.readBytes("AppData.dat"), before);

    CoreEnv next;
    ASSERT_TRUE(next.writeBytes("AppData.dat", before));
    prcAppDataOpen(next.app);
    // The 200 did not reach the file, and what is there still opens as a complete settings line.
    EXPECT_EQ(next.app.st.intSosu, 156);
    EXPECT_EQ(next.fakes.msg.count(), 0);
}

TEST(SettingsFile, DamagedFileTakesTheFailurePath)
{
    const QString base = buildAppDataLine(defaults());
    QString cut = base;
    // Everything from the "@" on goes, so the number of fields is still right and just the end
    // mark is missing.
    cut.truncate(cut.indexOf(QLatin1Char('@')));
    struct Case { const char* what; QByteArray bytes; };
    // Different kinds of damage have to end alike. 300 and -1 lie outside 0 to 255, and 3000000000
    // exceeds the int32_t limit of 2147483647. A strict number refuses "3x", where a lenient one
    // would read 3. The good line behind the empty one does not help, as reading stops after the
    // first line. The cut at a "#" beyond position 400 leaves whole fields, but too few.
    const Case cases[] = {
        {"empty first line", QByteArray("\r\n") + toCp932(base)},
        {"no separator", "hello world"},
        {"no @", toCp932(cut)},
        {"too few fields", toCp932(base.left(base.indexOf(QLatin1String("#"), 400)))},
        {"byte 300", toCp932(withField(base, 1, "300"))},
        {"byte -1", toCp932(withField(base, 1, "-1"))},
        {"long overflow", toCp932(withField(base, 21, "3000000000"))},
        {"strict empty", toCp932(withField(base, 200, ""))},
        {"strict letters", toCp932(withField(base, 200, "abc"))},
        {"strict trailing letters", toCp932(withField(base, 230, "3x"))},
        {"255 characters", toCp932(withField(base, 178, QString(255, QLatin1Char('1'))))},
        {"too long before @", toCp932(withField(base, 259, QString(255, QLatin1Char('1'))))},
        {"not cp932 in a strict number", replaceField200(base)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoreEnv env;
        ASSERT_TRUE(env.writeBytes(kHistory, kHistoryBytes));
        ASSERT_TRUE(env.writeBytes("AppData.dat", c.bytes));
        // Set beforehand, so that the empty text and the 0 checked below are the work of the
        // failure path and not just start values.
        env.app.st.strDemeData = QString::fromLatin1(kHistoryBytes);
        env.app.st.bytDrawNight = 1;
        prcAppDataOpen(env.app);
        ASSERT_EQ(env.fakes.msg.count(), 1);
        EXPECT_EQ(env.fakes.msg.last().text, kOpenErr);
        EXPECT_EQ(env.fakes.msg.last().icon, MsgIcon::Exclamation);
        EXPECT_EQ(env.fakes.msg.last().title, QStringLiteral("Hoshikazu"));
        EXPECT_EQ(env.app.st.bytAppDataErr, 1);
        EXPECT_EQ(env.app.st.intSosu, 156);
        EXPECT_EQ(env.app.st.bytDrawNight, 0);
        // The failure clears the history text held in memory, while the history file on disk stays
        // as it was.
        EXPECT_TRUE(env.app.st.strDemeData.isEmpty());
        EXPECT_EQ(env.readBytes(kHistory), kHistoryBytes) << "the history file is kept";
        // The program goes on with the defaults: it is not marked as ending and no unload is
        // requested.
        EXPECT_EQ(env.app.st.bytEnd, 0);
        EXPECT_EQ(env.mainUnloads, 0);
    }
}

TEST(SettingsFile, DirectoryInPlaceOfTheFileGivesDefaultsSilently)
{
    CoreEnv env;
    ASSERT_TRUE(env.writeBytes(kHistory, kHistoryBytes));
    // A directory of that name cannot be read as settings, but it is handled like a missing file
    // and not like a damaged one.
    ASSERT_TRUE(QDir(env.dir.path()).mkdir("AppData.dat"));
    prcAppDataOpen(env.app);
    EXPECT_EQ(env.fakes.msg.count(), 0);
    EXPECT_EQ(env.app.st.bytAppDataErr, 0);
    EXPECT_EQ(env.app.st.intSosu, 156);
    EXPECT_EQ(env.readBytes(kHistory), kHistoryBytes);
    // Saving onto a directory fails silently.
    prcAppDataSave(env.app);
    EXPECT_EQ(env.fakes.msg.count(), 0);
}

TEST(SettingsFile, BytesThatAreNotCp932FailOnlyWhereAFieldCannotConvert)
{
    AppState src = defaults();
    src.intSosu = 140;
    // Field 200 stands behind both damaged fields, 51 and 74, so its 42 shows that reading went on
    // past them with the positions intact.
    src.bytKakodemePer = 42;
    const QString base = buildAppDataLine(src);
    // A favourite word saved by a UTF-8 editor, a stray byte in a lenient number,
    // and one after the last field: all read, the rest of the file intact.
    QByteArray bytes = toCp932(withField(withField(base, 74, QStringLiteral("WORD")), 51, QStringLiteral("140Q")));
    // The markers are swapped in the encoded bytes, since the broken ones could not be produced by
    // encoding a QString.
    bytes.replace("WORD", "\x85xy");
    bytes.replace("140Q", "140\x85");
    bytes.replace("@", "\x85\x40@");
    CoreEnv env;
    ASSERT_TRUE(env.writeBytes(kHistory, kHistoryBytes));
    ASSERT_TRUE(env.writeBytes("AppData.dat", bytes));
    prcAppDataOpen(env.app);
    // The word could not be read whole: the user is told once, and nothing else.
    ASSERT_EQ(env.fakes.msg.count(), 1);
    EXPECT_TRUE(env.fakes.msg.last().text.contains(QLatin1String("AppData.dat")));
    // A word that cannot be read whole brings a message but is no failure: the flag stays 0 and
    // the defaults are not laid over the settings.
    EXPECT_EQ(env.app.st.bytAppDataErr, 0);
    EXPECT_EQ(env.app.st.intSosu, 140);
    EXPECT_EQ(env.app.st.bytKakodemePer, 42);
    // The broken byte alone becomes a replacement character; the "x" behind it is not swallowed as
    // its second half.
    EXPECT_TRUE(env.app.st.strWord.str().contains(QChar::ReplacementCharacter));
    EXPECT_TRUE(env.app.st.strWord.str().contains(QLatin1Char('x')));
    EXPECT_EQ(env.readBytes(kHistory), kHistoryBytes);

    // Saved with the word untouched, the word's bytes go back as they were.
    env.app.st.intSosu = 141;
    prcAppDataSave(env.app);
    const QByteArray saved = env.readBytes("AppData.dat");
    EXPECT_TRUE(saved.contains("#\x85xy#")) << saved.constData();
    // A replacement character has no code in CP932, so encoding the word anew would typically
    // leave a "?" where the byte was.
    EXPECT_FALSE(saved.contains("?"));
}

TEST(SettingsFile, AFileSavedAsUtf8KeepsItsWordUntilTheUserChangesIt)
{
    struct Case {
        const char* name;
        QByteArray prefix;
    };
    const Case cases[] = {{"without a byte-order mark", ""}, {"with a byte-order mark", "\xEF\xBB\xBF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState src = defaults();
        // The star U+1F31F has no code in CP932, so this word can outlast a save only if its
        // original bytes are kept.
        src.strWord = QStringLiteral("星和\U0001F31F");
        src.intSosu = 140;
        const QByteArray utf8 = c.prefix + buildAppDataLine(src).toUtf8();
        // The three saves below share this environment and build on each other, so their order
        // matters: nothing changed, then another setting, then the word itself.
        CoreEnv env;
        ASSERT_TRUE(env.writeBytes("AppData.dat", utf8));
        prcAppDataOpen(env.app);
        EXPECT_EQ(env.fakes.msg.count(), 0);
        EXPECT_EQ(env.app.st.intSosu, 140);
        EXPECT_EQ(env.app.st.strWord.rtrimmed(), QStringLiteral("星和\U0001F31F"));

        // Nothing changed: the file is not written at all.
        prcAppDataSave(env.app);
        EXPECT_EQ(env.readBytes("AppData.dat"), utf8);

        // Another setting changed: the word keeps its bytes (a star CP932 lacks included).
        env.app.st.intSosu = 141;
        prcAppDataSave(env.app);
        // The UTF-8 form of the word between its two separators: three bytes for each of the first
        // two characters and four for the star.
        EXPECT_TRUE(env.readBytes("AppData.dat").contains("#\xE6\x98\x9F\xE5\x92\x8C\xF0\x9F\x8C\x9F#"));
        AppState back = defaults();
        // Decoding the saved bytes again shows that the kept word is still recognised as UTF-8 at
        // the next start.
        ASSERT_TRUE(parseAppDataLine(back, decodeText(env.readBytes("AppData.dat")).text));
        EXPECT_EQ(back.strWord.rtrimmed(), QStringLiteral("星和\U0001F31F"));
        EXPECT_EQ(back.intSosu, 141);

        // The word changed: it is written in the settings file's own code page.
        env.app.st.strWord = QStringLiteral("星");
        prcAppDataSave(env.app);
        // Byte for byte what a plain build and encode gives, so nothing of the kept UTF-8 word
        // lingers once the user has replaced it.
        EXPECT_EQ(env.readBytes("AppData.dat"), toCp932(buildAppDataLine(env.app.st)));
    }
}

TEST(SettingsFile, FieldsReadBeforeACutKeepTheirValueUnlessDefaulted)
{
    AppState src = defaults();
    src.intRndDegree = 321;  // field 221: the defaults leave it alone
    src.bytWaitNum3 = 42;    // field 104: likewise
    src.bytTemae = 0;        // field 182: the defaults set 1
    QString line = buildAppDataLine(src);
    // Field 259 is empty by default, so the line ends in "#0#@". Cutting one character before the
    // "@" takes the last separator too and leaves field 258 open at the end.
    line.truncate(line.indexOf(QLatin1Char('@')) - 1);  // no "@"
    CoreEnv env;
    ASSERT_TRUE(env.writeBytes("AppData.dat", toCp932(line)));
    prcAppDataOpen(env.app);
    EXPECT_EQ(env.app.st.bytAppDataErr, 1);
    // The reader stores fields as it goes, and after the failure the defaults are laid over them.
    // So 321 and 42 survive, while bytTemae was read as 0 and is then set to 1.
    EXPECT_EQ(env.app.st.intRndDegree, 321);
    EXPECT_EQ(env.app.st.bytWaitNum3, 42);
    EXPECT_EQ(env.app.st.bytTemae, 1);
}

TEST(SettingsFile, SeparatorsInSavedTextsNeverShiftFields)
{
    CoreEnv env;
    prcAppDataDefault(env.app.st);
    // Saving drops "#", "@" and line breaks from texts, since they would shift the fields behind
    // them or end the line early. "a#b@c" is written as "abc".
    env.app.st.strWord = QStringLiteral("a#b@c");
    env.app.st.strJgi = QStringLiteral("01,#02@");
    env.app.st.strSdataFukumu = QStringLiteral("1#2\r\n3");
    // Cut to 254 characters on saving, the longest text the reader accepts; written in full, it
    // would make the program refuse its own file.
    env.app.st.strMiniDemeFks = QString(300, QLatin1Char('7'));
    env.app.st.bytBgBlack = 1;
    prcAppDataSave(env.app);

    CoreEnv again;
    ASSERT_TRUE(again.writeBytes(kHistory, kHistoryBytes));
    ASSERT_TRUE(again.writeBytes("AppData.dat", env.readBytes("AppData.dat")));
    prcAppDataOpen(again.app);
    EXPECT_EQ(again.fakes.msg.count(), 0);
    EXPECT_EQ(again.readBytes(kHistory), kHistoryBytes);
    EXPECT_EQ(again.app.st.strWord.trimmed(), QStringLiteral("abc"));
    EXPECT_EQ(again.app.st.strJgi.trimmed(), QStringLiteral("01,02"));
    EXPECT_EQ(again.app.st.strSdataFukumu, QStringLiteral("123"));
    EXPECT_EQ(again.app.st.strMiniDemeFks, QString(254, QLatin1Char('7')));
    // Field 258 is the last but one, so its value shows that no text before it moved the line.
    EXPECT_EQ(again.app.st.bytBgBlack, 1);
}

// A text whose dropped separator or cut leaves a blank at its edge: the file saved,
// opened and saved again is the same file, and the field holds the text trimmed.
TEST(SettingsFile, ATextSavedOpenedAndSavedAgainKeepsItsBytes)
{
    struct Case {
        const char* what;
        int field;
        std::function<void(AppState&)> set;
        QString written;
    };
    // 253 sevens, a blank and "88" make 256 characters. The cut at 254 leaves the blank at the
    // end, and trimming it gives 253. The string has to outlive the cases, as one lambda holds it
    // by reference.
    const QString longText = QString(253, QLatin1Char('7'));
    // Separators have to go before the trimming: "ab @" becomes "ab " and then "ab". The other way
    // round, the first file would keep the blank and the second would lose it.
    const std::vector<Case> cases = {
        {"word with an at sign after a blank", 74, [](AppState& s) { s.strWord = QStringLiteral("ab @"); },
         QStringLiteral("ab")},
        {"text with an at sign after a blank", 180,
         [](AppState& s) { s.strSdataFukumu = QStringLiteral("1,2 @"); }, QStringLiteral("1,2")},
        {"text with an at sign before a blank", 178,
         [](AppState& s) { s.strSdataSosuIgai = QStringLiteral("@ 100"); }, QStringLiteral("100")},
        {"last field with a hash sign before a tab", 259,
         [](AppState& s) { s.strJgi = QStringLiteral("#\t05,06"); }, QStringLiteral("05,06")},
        {"long text cut just after a blank", 218,
         [&](AppState& s) { s.strMiniDemeFks = longText + QStringLiteral(" 88"); }, longText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoreEnv env;
        prcAppDataDefault(env.app.st);
        c.set(env.app.st);
        ASSERT_TRUE(prcAppDataSave(env.app));
        const QByteArray first = env.readBytes("AppData.dat");
        // The closing "@" is taken off, so the last field compares as bare text like the others.
        const QStringList fields = fromCp932(first).chopped(1).split(QLatin1Char('#'));
        ASSERT_EQ(fields.size(), 259);
        EXPECT_EQ(fields.at(c.field - 1).toStdString(), c.written.toStdString());

        CoreEnv again;
        ASSERT_TRUE(again.writeBytes("AppData.dat", first));
        prcAppDataOpen(again.app);
        EXPECT_EQ(again.fakes.msg.count(), 0);
        EXPECT_EQ(again.app.st.bytAppDataErr, 0);
        ASSERT_TRUE(prcAppDataSave(again.app));
        EXPECT_EQ(again.readBytes("AppData.dat").toStdString(), first.toStdString());
    }
}

TEST(SettingsFile, WhileEndingNoBoxIsShown)
{
    CoreEnv env;
    // With bytEnd at 1 the failure is silent: the info is hidden and the unload requested in place
    // of the message, yet the defaults are still loaded.
    env.app.st.bytEnd = 1;
    env.app.st.bytInfoOpen = 1;
    ASSERT_TRUE(env.writeBytes("AppData.dat", "no separators"));
    prcAppDataOpen(env.app);
    EXPECT_EQ(env.fakes.msg.count(), 0);
    EXPECT_EQ(env.infoHides, 1);
    EXPECT_EQ(env.mainUnloads, 1);
    EXPECT_EQ(env.app.st.intSosu, 156);
}

TEST(SettingsFile, SecondFailureShowsNoSecondMessage)
{
    CoreEnv env;
    // The flag of an earlier failure holds the message back, but the defaults are loaded all the
    // same.
    env.app.st.bytAppDataErr = 1;
    ASSERT_TRUE(env.writeBytes("AppData.dat", "x"));
    prcAppDataOpen(env.app);
    EXPECT_EQ(env.fakes.msg.count(), 0);
    EXPECT_EQ(env.app.st.intSosu, 156);
}

// Windows by name: built once on first use, opened through their own opener, and a
// window that is not part of the build is never waited for.

#include "core/files.h"
#include "core/waits.h"
#include "core/windows.h"
#include "coretestutil.h"
#include "platform/form.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace hk::test {
namespace {

// Counts its loads in an int owned by the test, which must outlive the form; a count outside the
// form can be read without a pointer to it.
class CountingForm : public Form {
public:
    explicit CountingForm(const QString& name, int* loads) : Form(name), loads_(loads) {}

protected:
    void Form_Load() override { ++*loads_; }

private:
    int* loads_;
};

TEST(WindowDirectory, BuildsAWindowOnceOnFirstUseAndShowsIt)
{
    CoreEnv env;
    int built = 0;
    int loads = 0;
    // Registering only stores the builder: has() is true at once, while built stays 0 until
    // showWindow first needs the window.
    env.app.windows.add(QStringLiteral("frmTest"), [&] {
        ++built;
        return new CountingForm(QStringLiteral("frmTest"), &loads);
    });
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(env.app.windows.has(QStringLiteral("frmTest")));
    ASSERT_TRUE(showWindow(env.app, QStringLiteral("frmTest")));
    Form* f = findWindow(env.app, QStringLiteral("frmTest"));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isLoaded());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(findWindowAs<CountingForm>(env.app, QStringLiteral("frmTest")), f);
    // Unloading keeps the object, so the next showWindow loads the same form again: built stays 1
    // while loads goes to 2.
    f->unload();
    ASSERT_TRUE(showWindow(env.app, QStringLiteral("frmTest")));
    EXPECT_EQ(built, 1);
    EXPECT_EQ(loads, 2);
    f->unload();
}

TEST(WindowDirectory, AnOpenerReplacesLoadAndShow)
{
    CoreEnv env;
    int loads = 0;
    CountingForm form(QStringLiteral("frmOwn"), &loads);
    env.app.windows.addExisting(QStringLiteral("frmOwn"), &form);
    int opened = 0;
    // The opener only loads the form, so a visible form afterwards would mean that showWindow had
    // also run its usual show.
    env.app.windows.setOpener(QStringLiteral("frmOwn"), [&](Form& f) {
        ++opened;
        f.load();
    });
    ASSERT_TRUE(showWindow(env.app, QStringLiteral("frmOwn")));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(form.isLoaded());
    EXPECT_FALSE(form.isVisible());
    form.unload();
}

TEST(WindowDirectory, AWindowNotBuiltIsNotFoundAndNotWaitedFor)
{
    CoreEnv env;
    EXPECT_FALSE(showWindow(env.app, QStringLiteral("frmNowhere")));
    EXPECT_FALSE(loadWindow(env.app, QStringLiteral("frmNowhere")));
    EXPECT_EQ(findWindow(env.app, QStringLiteral("frmNowhere")), nullptr);
    // Each of these used to pump until the window loaded, forever when it never could.
    prcWaitSosu(env.app);
    prcWaitKosu(env.app);
    prcWaitJkn(env.app);
    prcWaitMemo(env.app);
    // Getting here is the main check, since a wait that does not return would hang the test.
    // bytEnd still being 0 shows that the program's end did not release the waits.
    EXPECT_EQ(env.app.st.bytEnd, 0);
}

TEST(WindowDirectory, ARegisteredWindowIsWaitedForUntilItLoadsOrTheProgramEnds)
{
    CoreEnv env;
    int loads = 0;
    CountingForm form(QStringLiteral("frmSlow"), &loads);
    env.app.windows.addExisting(QStringLiteral("frmSlow"), &form);
    int pumps = 0;
    env.fakes.pump.onPump = [&] {
        if (++pumps == 3)
            form.load();
    };
    prcWaitForm(env.app, QStringLiteral("frmSlow"));
    EXPECT_EQ(pumps, 3);
    // The second wait must start on an unloaded window, or it would end without needing bytEnd.
    form.unload();

    env.fakes.pump.onPump = [&] {
        // pumps carries on from 3, so this wait makes passes 4 to 10 and ends in the pass that
        // sets bytEnd.
        if (++pumps == 10)
            env.app.st.bytEnd = 1;
    };
    prcWaitForm(env.app, QStringLiteral("frmSlow"));
    EXPECT_EQ(pumps, 10);
}

TEST(StampedCsv, ATakenNameIsStampedAgainWithTheGivenPrefix)
{
    CoreEnv env;
    // A fixed time makes the names predictable: the first file takes 09_08_07, and the second,
    // finding that name taken, gets 09_08_08 instead of overwriting it.
    env.fakes.clock.set(QDateTime(QDate(2026, 1, 5), QTime(9, 8, 7)));
    ASSERT_TRUE(writeStampedCsv(env.app, QStringLiteral("CSVデータ_A_"), QStringLiteral("一,2\r\n"), DataFolderUse::MakeWhenMissing));
    ASSERT_TRUE(writeStampedCsv(env.app, QStringLiteral("CSVデータ_A_"), QStringLiteral("second"), DataFolderUse::MustExist));
    // The bytes 88 EA are 一 in Shift_JIS, so the text is converted on writing, while the CR LF
    // goes through unchanged.
    EXPECT_EQ(env.readBytes(QStringLiteral("DataFolder/CSVデータ_A_26_01_05_09_08_07.csv")),
              QByteArray("\x88\xea,2\r\n"));
    EXPECT_EQ(env.readBytes(QStringLiteral("DataFolder/CSVデータ_A_26_01_05_09_08_08.csv")),
              QByteArray("second"));
}

TEST(StampedCsv, AFolderThatCannotBeMadeGivesNoName)
{
    CoreEnv env;
    ASSERT_TRUE(env.writeBytes("blocker", "x"));
    // blocker is a plain file, so a data folder below it cannot be created even with
    // MakeWhenMissing.
    env.app.st.strAppPath = env.path("blocker/");
    EXPECT_TRUE(fncStampedCsvName(env.app, QStringLiteral("CSVデータ_B_"), DataFolderUse::MakeWhenMissing).isEmpty());
    EXPECT_FALSE(writeStampedCsv(env.app, QStringLiteral("CSVデータ_B_"), QStringLiteral("x"), DataFolderUse::MakeWhenMissing));
}

TEST(StampedCsv, AnExportIntoAMissingFolderWritesNothingAndMakesNoFolder)
{
    CoreEnv env;
    env.fakes.clock.set(QDateTime(QDate(2026, 1, 5), QTime(9, 8, 7)));
    const QString folder = env.path(QStringLiteral("DataFolder"));
    // Removing the folder first lets the check below prove that neither MustExist call created it.
    QDir(folder).removeRecursively();
    EXPECT_TRUE(fncStampedCsvName(env.app, QStringLiteral("CSVデータ_C_"), DataFolderUse::MustExist).isEmpty());
    EXPECT_FALSE(writeStampedCsv(env.app, QStringLiteral("CSVデータ_C_"), QStringLiteral("x"), DataFolderUse::MustExist));
    EXPECT_FALSE(QFileInfo::exists(folder));
    // The batch result file makes the folder it needs.
    EXPECT_TRUE(writeStampedCsv(env.app, QStringLiteral("結果データ"), QStringLiteral("x"), DataFolderUse::MakeWhenMissing));
    // The stamp follows the prefix directly, which is why the other prefixes end in an underscore.
    // It is still 07, as the refused calls left no file to take that name.
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/結果データ26_01_05_09_08_07.csv")).isFile());
}

} // namespace
} // namespace hk::test

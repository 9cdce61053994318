// The memo window: its two files byte for byte, the closing's decisions when a save
// fails, the guard it shares with the other windows, and the marks other screens
// read and set through IMemoMarks.

#include "memoenv.h"

#include "core/msg.h"
#include "mainwindow/frmmain.h"
#include "platform/textfile.h"
#include "support/pointer.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace hk;
using namespace hk::test;

namespace {

// The whole text of the question, compared with the recorded boxes as an exact string. When both
// files fail, this question comes before the one about the marks, so its place in an expected list
// matters too.
const QString kTextQuestion =
    QStringLiteral("「メモ」のテキストデータを保存出来ませんでした、このまま「メモ」を終了しますか？");
const QString kMarksQuestion =
    QStringLiteral("「メモ」の数値データを保存出来ませんでした、このまま「メモ」を終了しますか？");

// Builds the expected marks string in the form that both marksText() and the marks file use: 43
// characters, with number n at index n - 1. marksOf({3, 40}) has '1' at indexes 2 and 39 and '0'
// elsewhere. Numbers must lie in 1 to 43, since the index is not checked here. A repeated number
// changes nothing, and an empty list gives 43 zeros.
QString marksOf(std::initializer_list<int> numbers)
{
    QString s(43, QLatin1Char('0'));
    for (int n : numbers)
        s[n - 1] = QLatin1Char('1');
    return s;
}

} // namespace

// ---- the files -------------------------------------------------------------------------

TEST(MemoFiles, ClosingWritesTheTextAndTheMarksExactly)
{
    MemoEnv env;
    frmMemo& m = env.open();
    ASSERT_TRUE(m.isLoaded());
    for (int n : {1, 5, 43})
        m.cmdD[n - 1]->click();
    m.Text1->setText(QStringLiteral("メモ\r\nabc"));

    m.Command1->click();

    EXPECT_FALSE(m.isLoaded());
    // Numbers 1, 5 and 43 stand at indexes 0, 4 and 42, so both ends of the string are covered.
    // Nothing follows the last digit, not even a line end.
    EXPECT_EQ(env.bytes("Memo2Data.dat"), QByteArray("1000100000000000000000000000000000000000001"));
    // The first four bytes are メモ in CP932, two bytes a character. The CR LF pair passes through
    // as it is and no line end is added after "abc".
    EXPECT_EQ(env.bytes("MemoData.dat"), QByteArray("\x83\x81\x83\x82\r\nabc"));
    EXPECT_EQ(env.app.st.bytBusy, 0);
    EXPECT_EQ(env.fx.msg.count(), 0);
}

TEST(MemoFiles, AnEmptyMemoWritesAnEmptyTextAndFortyThreeZeros)
{
    MemoEnv env;
    // Both files start with old content, so a save that skipped an empty text or an empty set of
    // marks would leave something behind and be noticed.
    env.write("MemoData.dat", "old text");
    env.write("Memo2Data.dat", "111");
    frmMemo& m = env.open();
    m.Command2->click();       // clear the text
    // The buttons toggle. The three ones of the short file have marked numbers 1 to 3 at the
    // opening, so one click on each takes the mark off again.
    for (int n : {1, 2, 3})
        m.cmdD[n - 1]->click(); // unmark what the file marked
    m.Command1->click();
    EXPECT_EQ(env.bytes("MemoData.dat"), QByteArray());
    EXPECT_EQ(env.bytes("Memo2Data.dat"), QByteArray(43, '0'));
}

TEST(MemoFiles, TextAndMarksComeBackUnchangedAcrossOpenings)
{
    MemoEnv env;
    // Files of an earlier run, opened and closed with nothing edited: both are
    // written back as they were and their marks come back.
    env.write("MemoData.dat", "old");
    env.write("Memo2Data.dat", marksOf({3, 40}).toLatin1());
    // The second round reads what the first one wrote back, so a change that crept in at a save
    // would show in the window as well as in the file.
    for (int round = 0; round < 2; ++round) {
        frmMemo& kept = env.open();
        EXPECT_EQ(kept.Check1->value(), 1);
        EXPECT_EQ(kept.Text1->text(), QStringLiteral("old"));
        EXPECT_EQ(kept.marksText(), marksOf({3, 40}));
        kept.Command1->click();
        EXPECT_EQ(env.bytes("MemoData.dat"), QByteArray("old"));
        EXPECT_EQ(env.bytes("Memo2Data.dat"), marksOf({3, 40}).toLatin1());
    }

    // The blank line, the half-width kana and the line end at the very end are the places where
    // splitting into lines or converting the code page could lose or add something.
    const QString text = QStringLiteral("一行目\r\n\r\n三行目 ｶﾅ\r\n");
    frmMemo& m = env.open();
    m.Text1->setText(QString());
    // Numbers 3 and 40 are still marked from the file. They are clicked off here so that the
    // string saved below holds numbers 7 and 42 alone.
    for (int n : {3, 40})
        m.cmdD[n - 1]->click();
    m.Text1->setText(text);
    m.cmdD[6]->click();
    m.cmdD[41]->click();
    m.Command1->click();
    // Kept after the one save that followed an edit. The two unedited openings below must leave
    // exactly these bytes, which they could not do if a save appended anything.
    const QByteArray first = env.bytes("MemoData.dat");

    for (int round = 0; round < 2; ++round) {
        frmMemo& again = env.open();
        EXPECT_EQ(again.Text1->text(), text);
        EXPECT_EQ(again.marksText(), marksOf({7, 42}));
        again.Command1->click();
    }
    // No line end is added at each save.
    EXPECT_EQ(env.bytes("MemoData.dat"), first);
}

TEST(MemoFiles, MarksFileIsReadCharacterByCharacter)
{
    struct Case {
        const char* name;
        QByteArray content;
        QString marks;
    };
    // Position decides the number, and '1' is the one character that marks. In "2a1 1" the ones
    // stand at indexes 2 and 4, which gives numbers 3 and 5, and the space still takes up a place.
    // The 46-character file has its three ones at indexes 43 to 45, beyond the last number, so it
    // marks nothing.
    const Case cases[] = {
        {"shorter file marks only what it covers", "0101", marksOf({2, 4})},
        {"characters other than 1 mark nothing", "2a1 1", marksOf({3, 5})},
        {"past the 43rd character is ignored", QByteArray(43, '0') + "111", marksOf({})},
        {"the last number", QByteArray(42, '0') + "1", marksOf({43})},
        {"an empty file is nothing to read", "", marksOf({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoEnv env;
        env.write("Memo2Data.dat", c.content);
        frmMemo& m = env.open();
        EXPECT_EQ(m.marksText(), c.marks);
        EXPECT_EQ(env.fx.msg.count(), 0);
    }
}

TEST(MemoFiles, WithTheSaveOptionOffNothingIsReadOrWritten)
{
    MemoEnv env;
    // Set before the opening, because the opening takes the tick box from this option and decides
    // by it whether the files are read.
    env.app.st.bytMemoSave = 0;
    env.write("MemoData.dat", "keep");
    env.write("Memo2Data.dat", "1");
    frmMemo& m = env.open();
    EXPECT_EQ(m.Check1->value(), 0);
    EXPECT_EQ(m.Text1->text(), QString());
    EXPECT_EQ(m.marksText(), marksOf({}));
    // Both parts are edited, so the unchanged files below show the effect of the option and not
    // just of a memo that had nothing new to save.
    m.Text1->setText(QStringLiteral("new"));
    m.cmdD[9]->click();
    m.Command1->click();
    EXPECT_EQ(env.bytes("MemoData.dat"), QByteArray("keep"));
    EXPECT_EQ(env.bytes("Memo2Data.dat"), QByteArray("1"));

    // Ticking the option during a session saves at that session's close.
    frmMemo& m2 = env.open();
    // Ticking the box writes the option at once but does not read the files in afterwards. The "1"
    // still on disk therefore plays no part, and the close replaces it with number 10 alone.
    // Number 10 was also marked in the session before, so this click ends with it marked only
    // because the opening started from no marks.
    m2.Check1->setValue(1);
    EXPECT_EQ(env.app.st.bytMemoSave, 1);
    m2.cmdD[9]->click();
    m2.Command1->click();
    EXPECT_EQ(env.bytes("Memo2Data.dat"), marksOf({10}).toLatin1());
}

// ---- a file that exists but cannot be read ---------------------------------------------

TEST(MemoFiles, AFileThatCouldNotBeReadIsNotReplacedUnlessItsPartChanged)
{
    // One case is one blocked file, either with the memo left alone or with it edited. openError
    // is the box expected at the opening and question the one expected at the close, the latter
    // only when changeIt is set.
    struct Case {
        const char* name;
        const char* file;
        QString openError;
        QString question;
        bool changeIt;
    };
    const Case cases[] = {
        {"text kept", "MemoData.dat", QStringLiteral("「メモ」テキストデータファイルオープンエラー"), kTextQuestion, false},
        {"text changed", "MemoData.dat", QStringLiteral("「メモ」テキストデータファイルオープンエラー"), kTextQuestion, true},
        {"marks kept", "Memo2Data.dat", QStringLiteral("「メモ」数値データファイルオープンエラー"), kMarksQuestion, false},
        {"marks changed", "Memo2Data.dat", QStringLiteral("「メモ」数値データファイルオープンエラー"), kMarksQuestion, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoEnv env;
        // The blocked path is a directory, as the last check of the loop confirms, so opening it
        // as a file fails for reading and for writing alike. The memo still loads after telling of
        // it.
        env.block(c.file);
        frmMemo& m = env.open();
        ASSERT_TRUE(m.isLoaded());
        ASSERT_EQ(env.fx.msg.texts(), QStringList{c.openError});
        EXPECT_EQ(env.fx.msg.last().icon, MsgIcon::Exclamation);
        env.fx.msg.clear();
        // Text and marks are both changed although one file is blocked. The other part saves
        // normally, so exactly one question must come.
        if (c.changeIt) {
            m.Text1->setText(QStringLiteral("typed"));
            m.cmdD[0]->click();
        }
        // Queued in the unchanged cases too, where no box should use it. If a question did come
        // there, Yes would let the close go through and the comparison of the texts would still
        // catch it.
        env.fx.msg.pushAnswer(MsgAnswer::Yes);
        m.Command1->click();
        EXPECT_FALSE(m.isLoaded());
        // Only a changed part is written; this one cannot be, so the user is asked.
        EXPECT_EQ(env.fx.msg.texts(), c.changeIt ? QStringList{c.question} : QStringList{});
        EXPECT_TRUE(QFileInfo(env.path(c.file)).isDir());
    }
}

// ---- files the window could not take in exactly -----------------------------------------

TEST(MemoFiles, AFileNotInTheProgramsCodePageIsLeftAsItWasWhenNothingChanged)
{
    // A null shown means that the displayed text is not compared. toldReadInPart says whether the
    // opening must show a box that names the file.
    struct Case {
        const char* name;
        QByteArray content;
        QString shown;      // what the memo shows, when it can be known
        bool toldReadInPart;
    };
    // The first two contents are メモ in UTF-8, the last is the same word in CP932. In the damaged
    // one the literal is split before "cd" because c and d are hex digits and would otherwise be
    // taken into the \x80 escape.
    const Case cases[] = {
        {"UTF-8 with LF line ends", QByteArray("\xE3\x83\xA1\xE3\x83\xA2\nabc\n"), QStringLiteral("メモ\nabc\n"), false},
        {"UTF-8 with a byte-order mark", QByteArray("\xEF\xBB\xBF\xE3\x83\xA1\xE3\x83\xA2"), QStringLiteral("メモ"), false},
        {"bytes neither code page can read", QByteArray("ab\xFF\xFD\x80" "cd"), QString(), true},
        {"CP932 with LF line ends", QByteArray("\x83\x81\x83\x82\nabc"), QStringLiteral("メモ\nabc"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoEnv env;
        env.write("MemoData.dat", c.content);
        frmMemo& m = env.open();
        ASSERT_TRUE(m.isLoaded());
        if (!c.shown.isNull()) {
            // CR LF is folded to LF on the memo's side, so the comparison is about the characters
            // and the number of lines, whichever line end the text box holds.
            EXPECT_EQ(m.Text1->text().replace(QLatin1String("\r\n"), QLatin1String("\n")), c.shown);
        }
        if (c.toldReadInPart) {
            ASSERT_EQ(env.fx.msg.count(), 1);
            EXPECT_TRUE(env.fx.msg.last().text.contains(QLatin1String("MemoData.dat")));
            EXPECT_EQ(env.fx.msg.last().icon, MsgIcon::Exclamation);
        } else {
            EXPECT_EQ(env.fx.msg.count(), 0);
        }
        // Drops the opening's box, so that the count after the close covers the close alone.
        env.fx.msg.clear();

        clickOn(m.Command1);

        EXPECT_FALSE(m.isLoaded());
        EXPECT_EQ(env.bytes("MemoData.dat"), c.content);
        EXPECT_EQ(env.fx.msg.count(), 0);

        // Once the user writes over it, the memo saves what it shows, in its own code page.
        frmMemo& again = env.open();
        env.fx.msg.clear();
        clickOn(again.Text1);
        // Ctrl+End puts the caret behind the last character, so the X is appended and the text
        // that was read stays whole.
        keyClick(&again, Qt::Key_End, Qt::ControlModifier);
        keyClicks(&again, QStringLiteral("X"));
        // Taken before the close and used to work out the expected bytes. This also serves the
        // damaged file, whose displayed text is not stated in the table. A UTF-8 file changes code
        // page here: メ came in as E3 83 A1 and goes out as 83 81.
        const QString edited = again.Text1->text();
        clickOn(again.Command1);
        EXPECT_FALSE(again.isLoaded());
        EXPECT_EQ(env.bytes("MemoData.dat"), toCp932(edited));
    }
}

// The program's end unloads every window from inside whatever box is open: one
// that comes while the opening tells of a file it could not read (or open) must
// leave both files as they were, whatever an earlier opening left in the window.
TEST(MemoFiles, AnEndWhileTheOpeningsBoxIsOpenLeavesBothFilesAsTheyWere)
{
    // The readable start "10100" would mark numbers 1 and 3 if the marks file were taken as far as
    // it can be read. With 61 repeats of three bytes the content is 188 bytes long, well past the
    // 43 places for marks.
    const QByteArray damaged = QByteArray("10100") + QByteArray("\xFF\xFD\x80", 3).repeated(61);
    const QByteArray text = QByteArray("\x83\x81\x83\x82\r\nabc");
    const struct {
        const char* name;
        const char* damagedFile; // null: the text file cannot be opened at all
        QString box;
    } cases[] = {
        {"marks file read in part", "Memo2Data.dat", QStringLiteral("Memo2Data.dat")},
        {"text file read in part", "MemoData.dat", QStringLiteral("MemoData.dat")},
        {"text file that cannot be opened", nullptr, QStringLiteral("「メモ」テキストデータファイルオープンエラー")},
    };
    for (const auto& c : cases) {
        // The second pass first opens and closes the memo on other files, with the text "earlier"
        // and all 43 numbers marked. If the interrupted opening saved such leftovers, the files
        // would differ from what was written for the case.
        for (const bool openedBefore : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (openedBefore ? ", after an earlier opening" : ", first opening"));
            MemoEnv env;
            if (openedBefore) {
                // An earlier opening of this run saw other files and closed unchanged.
                env.write("MemoData.dat", "earlier");
                env.write("Memo2Data.dat", QByteArray(43, '1'));
                frmMemo& m = env.open();
                ASSERT_TRUE(m.isLoaded());
                clickOn(m.Command1);
                ASSERT_FALSE(m.isLoaded());
            }
            env.write("MemoData.dat", text);
            env.write("Memo2Data.dat", marksOf({2, 7}).toLatin1());
            if (c.damagedFile)
                env.write(c.damagedFile, damaged);
            else
                env.block("MemoData.dat");
            // Read after the damage or the block is in place, so the later comparison is with what
            // the opening really found.
            const QByteArray textBefore = env.bytes("MemoData.dat");
            const QByteArray marksBefore = env.bytes("Memo2Data.dat");

            int ends = 0;
            env.fx.msg.onShow = [&](const MsgRecord& r) {
                // The counter goes up only for boxes that match, and only the first match ends the
                // program. A second matching box would make the count 2 and fail the check below.
                if (!r.text.contains(c.box) || ends++ > 0)
                    return;
                // What the main window's closing does to a loaded memo.
                env.app.st.bytEnd = 1;
                if (frmMemo* m = env.memo())
                    m->unload(UnloadMode::Code);
            };
            // The unload runs inside this call, from within the box. By the time it returns the
            // memo has already been closed.
            bringUpMemo(env.app);
            env.fx.msg.onShow = nullptr;

            EXPECT_EQ(ends, 1) << "the box was shown";
            EXPECT_FALSE(env.memo()->isLoaded());
            EXPECT_EQ(env.bytes("MemoData.dat"), textBefore);
            EXPECT_EQ(env.bytes("Memo2Data.dat"), marksBefore);
            if (!c.damagedFile)
                env.unblock("MemoData.dat");
        }
    }
}

TEST(MemoFiles, AMarksFileWithAByteOrderMarkShowsItsOwnMarks)
{
    MemoEnv env;
    // The three mark bytes make the file 46 bytes long. If they counted as characters, each digit
    // would move three places on and numbers 41 to 43 would fall off the end, which is why those
    // are among the marks.
    const QByteArray content = QByteArray("\xEF\xBB\xBF") + marksOf({1, 3, 10, 41, 42, 43}).toLatin1();
    env.write("Memo2Data.dat", content);
    frmMemo& m = env.open();
    EXPECT_EQ(m.marksText(), marksOf({1, 3, 10, 41, 42, 43}));
    EXPECT_EQ(env.fx.msg.count(), 0);
    clickOn(m.Command1);
    EXPECT_EQ(env.bytes("Memo2Data.dat"), content);

    // An unchanged close keeps the byte-order mark. Once a number is clicked the file is written
    // anew as the plain 43 digits without it.
    frmMemo& again = env.open();
    clickOn(again.cmdD[1]);
    clickOn(again.Command1);
    EXPECT_EQ(env.bytes("Memo2Data.dat"), marksOf({1, 2, 3, 10, 41, 42, 43}).toLatin1());
}

TEST(MemoFiles, CharactersTheFileCannotHoldAreNamedBeforeTheSave)
{
    const QString question = QStringLiteral("「メモ」のテキストに保存出来ない文字があります");
    MemoEnv env;
    env.write("MemoData.dat", "old");
    frmMemo& m = env.open();
    clickOn(m.Text1);
    keyClick(&m, Qt::Key_End, Qt::ControlModifier);
    // Neither character exists in CP932. One is typed twice to show how the question lists
    // repeats.
    keyClicks(&m, QStringLiteral("é한é"));

    // No: back to the memo, which stays open with the text, and the file as it was.
    env.fx.msg.pushAnswer(MsgAnswer::No);
    clickOn(m.Command1);
    EXPECT_TRUE(m.isLoaded());
    ASSERT_EQ(env.fx.msg.count(), 1);
    EXPECT_TRUE(env.fx.msg.last().text.startsWith(question));
    // The question lists a character once however often it occurs: the typed é한é appears as é한.
    EXPECT_TRUE(env.fx.msg.last().text.contains(QStringLiteral("é한")));
    EXPECT_FALSE(env.fx.msg.last().text.contains(QStringLiteral("é한é")));
    EXPECT_EQ(env.bytes("MemoData.dat"), QByteArray("old"));
    EXPECT_EQ(m.Text1->text(), QStringLiteral("oldé한é"));
    EXPECT_EQ(env.app.st.bytBusy, 0);

    // The user takes them out: saved without a question.
    env.fx.msg.clear();
    clickOn(m.Text1);
    keyClick(&m, Qt::Key_End, Qt::ControlModifier);
    // Three presses remove the three typed characters and bring the text back to "old" before a
    // character that CP932 can hold is added.
    for (int i = 0; i < 3; ++i)
        keyClick(&m, Qt::Key_Backspace);
    keyClicks(&m, QStringLiteral("ア"));
    clickOn(m.Command1);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_EQ(env.fx.msg.count(), 0);
    EXPECT_EQ(env.bytes("MemoData.dat"), QByteArray("old\x83\x41"));

    // Yes: saved with "?" in their place.
    frmMemo& again = env.open();
    clickOn(again.Text1);
    keyClick(&again, Qt::Key_End, Qt::ControlModifier);
    keyClicks(&again, QStringLiteral("한"));
    env.fx.msg.pushAnswer(MsgAnswer::Yes);
    clickOn(again.Command1);
    EXPECT_FALSE(again.isLoaded());
    EXPECT_EQ(env.bytes("MemoData.dat"), QByteArray("old\x83\x41?"));
}

// ---- closing --------------------------------------------------------------------------

TEST(MemoClosing, DecisionsAfterAFailedSave)
{
    using A = MsgAnswer;
    // The answers are used in order, one for each expected question. A No to the text question
    // does not skip the marks question, and the memo closes only when no question was answered
    // with No or Cancel. While the program is ending nothing is asked and the memo closes even
    // though both saves failed.
    struct Case {
        const char* name;
        bool textFails, marksFails;
        QList<A> answers;
        bool ending;
        bool closes;
        QStringList questions;
    };
    const Case cases[] = {
        {"saved", false, false, {}, false, true, {}},
        {"text fails, yes", true, false, {A::Yes}, false, true, {kTextQuestion}},
        {"text fails, no", true, false, {A::No}, false, false, {kTextQuestion}},
        {"text fails, cancel keeps it open", true, false, {A::Cancel}, false, false, {kTextQuestion}},
        {"marks fail, yes", false, true, {A::Yes}, false, true, {kMarksQuestion}},
        {"marks fail, no", false, true, {A::No}, false, false, {kMarksQuestion}},
        {"marks fail, cancel keeps it open", false, true, {A::Cancel}, false, false, {kMarksQuestion}},
        {"both fail, yes twice", true, true, {A::Yes, A::Yes}, false, true, {kTextQuestion, kMarksQuestion}},
        {"both fail, no then yes", true, true, {A::No, A::Yes}, false, false, {kTextQuestion, kMarksQuestion}},
        {"both fail, yes then cancel", true, true, {A::Yes, A::Cancel}, false, false, {kTextQuestion, kMarksQuestion}},
        {"both fail while ending", true, true, {}, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoEnv env;
        frmMemo& m = env.open();
        m.Text1->setText(QStringLiteral("本文"));
        clickOn(m.cmdD[2]);
        if (c.textFails)
            env.block("MemoData.dat");
        if (c.marksFails)
            env.block("Memo2Data.dat");
        for (A a : c.answers)
            env.fx.msg.pushAnswer(a);
        // Set after the opening and the edits, so that the close is the only step that runs under
        // it.
        env.app.st.bytEnd = c.ending ? 1 : 0;

        const bool closed = m.userClose();

        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(m.isLoaded(), !c.closes);
        EXPECT_EQ(env.fx.msg.texts(), c.questions);
        for (const MsgRecord& r : env.fx.msg.boxes()) {
            EXPECT_EQ(r.icon, MsgIcon::Question);
            EXPECT_EQ(r.buttons, MsgButtons::YesNoCancel);
        }
        EXPECT_EQ(env.app.st.bytMemoNoClose, 0);
        if (c.closes)
            continue;
        // What could not be saved is still there, and the next close saves it.
        EXPECT_EQ(m.Text1->text(), QStringLiteral("本文"));
        EXPECT_TRUE(m.memoMarked(3));
        // Both paths are freed whichever was blocked. The next close must then write what is still
        // missing, and both files must hold the edits, including a part that was already saved at
        // the first attempt.
        env.unblock("MemoData.dat");
        env.unblock("Memo2Data.dat");
        env.fx.msg.clear();
        EXPECT_TRUE(m.userClose());
        EXPECT_EQ(env.fx.msg.count(), 0);
        EXPECT_EQ(env.bytes("MemoData.dat"), QByteArray("\x96\x7b\x95\xb6"));
        EXPECT_EQ(env.bytes("Memo2Data.dat"), marksOf({3}).toLatin1());
    }
}

TEST(MemoClosing, AFailedSaveAtTheEndIsNamedAndKeepsTheMemoWhileTheEndMayBeCalledOff)
{
    // mayStay stands for an end that the user can still call off. named lists the files expected
    // to be reported, the text file before the marks file.
    struct Case {
        const char* name;
        bool textFails, marksFails;
        bool mayStay;
        QStringList named;
    };
    const Case cases[] = {
        {"text fails, the user may stay", true, false, true, {QStringLiteral("MemoData.dat")}},
        {"marks fail, the user may stay", false, true, true, {QStringLiteral("Memo2Data.dat")}},
        {"both fail, the user may stay", true, true, true,
         {QStringLiteral("MemoData.dat"), QStringLiteral("Memo2Data.dat")}},
        {"both fail, an end from outside", true, true, false,
         {QStringLiteral("MemoData.dat"), QStringLiteral("Memo2Data.dat")}},
        {"saved", false, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoEnv env;
        frmMemo& m = env.open();
        m.Text1->setText(QStringLiteral("本文"));
        clickOn(m.cmdD[2]);
        if (c.textFails)
            env.block("MemoData.dat");
        if (c.marksFails)
            env.block("Memo2Data.dat");
        env.app.st.bytEnd = 1;
        env.app.endMayStay = c.mayStay;

        const bool closed = m.unload(UnloadMode::Code);

        // The failures are collected by file name for whoever runs the end, instead of being asked
        // about one by one here.
        EXPECT_EQ(env.app.unsavedAtEnd, c.named);
        EXPECT_EQ(env.fx.msg.count(), 0) << "the end names the files, once";
        EXPECT_EQ(env.app.st.bytMemoNoClose, 0);
        // Staying takes both a failed save and an end that may be called off. With both files
        // failing and mayStay false, both names are still reported but the memo closes.
        const bool stays = c.mayStay && !c.named.isEmpty();
        EXPECT_EQ(closed, !stays);
        EXPECT_EQ(m.isLoaded(), stays);
        if (stays) {
            EXPECT_EQ(m.Text1->text(), QStringLiteral("本文"));
            EXPECT_TRUE(m.memoMarked(3));
        }
        // If this stayed set while the program is ending, a memo that is still loaded with a
        // blocked file would refuse its next unload as well.
        env.app.endMayStay = false;
    }
}

TEST(MemoClosing, LeavesTheGuardOfAnotherWindowsCommandAlone)
{
    MemoEnv env;
    frmMemo& m = env.open();
    // Another window's command is running and pumping messages.
    env.app.st.bytBusy = 1;
    m.Command1->click();
    EXPECT_TRUE(m.isLoaded()) << "the close command is guarded";
    // The busy flag stops the close button but not a close of the window itself. That close must
    // leave the flag at 1, because it belongs to the command still running elsewhere. A close
    // during the memo's own reset behaves differently and has to wait.
    EXPECT_TRUE(m.userClose());
    EXPECT_EQ(env.app.st.bytBusy, 1);

    env.app.st.bytBusy = 0;
    frmMemo& again = env.open();
    again.Command1->click();
    EXPECT_FALSE(again.isLoaded());
    EXPECT_EQ(env.app.st.bytBusy, 0);
}

TEST(MemoClosing, AUserCloseDuringTheResetWaitsForIt)
{
    MemoEnv env;
    env.app.st.bytMemoSave = 1;
    frmMemo& m = env.open();
    clickOn(m.cmdD[2]);
    clickOn(m.cmdD[39]);
    ASSERT_EQ(m.marksText(), marksOf({3, 40}));
    // The user closes the memo while the reset, answered Yes, is still at work.
    bool closed = false;
    // The pump also runs outside the reset, so the busy flag picks the moment when the reset is at
    // work. closed is set before the call to close(), so a pump from inside that call could not
    // start a second one.
    env.fx.pump.onPump = [&] {
        if (!closed && env.app.st.bytBusy == 1) {
            closed = true;
            m.close();
            EXPECT_TRUE(m.isLoaded()) << "the close waits for the reset";
        }
    };
    env.fx.msg.pushAnswer(MsgAnswer::Yes);
    clickOn(m.Command3);
    env.fx.pump.onPump = nullptr;
    EXPECT_TRUE(closed);
    EXPECT_FALSE(m.isLoaded()) << "the close comes once the reset has ended";
    // All zeros prove that the save came after the reset had finished. A save in the middle could
    // have caught marks not yet cleared.
    EXPECT_EQ(env.bytes("Memo2Data.dat"), marksOf({}).toLatin1()) << "the file holds what the reset left";
    EXPECT_EQ(env.app.st.bytBusy, 0);
}

TEST(MemoClosing, PutsTheMainWindowOnTopOnlyWhenBothOptionsAreOn)
{
    struct Case {
        int memoTemae, mainVisible, temae;
        bool onTop;
    };
    // The first case has all three values on. Each of the others turns off exactly one, so each
    // value is shown to be needed.
    const Case cases[] = {
        {1, 1, 1, true}, {0, 1, 1, false}, {1, 0, 1, false}, {1, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.memoTemae << c.mainVisible << c.temae);
        MemoEnv env;
        // Declared after env and therefore destroyed before it, while the App it was given still
        // exists.
        frmMain main(env.app);
        if (c.mainVisible)
            main.QWidget::show();
        env.app.st.bytTemae = uint8_t(c.temae);
        env.app.st.bytMemoTemae = uint8_t(c.memoTemae);
        frmMemo& m = env.open();
        // Starts from the opposite of the expected state, so closing has to act in every case: it
        // puts the main window on top in the first and takes it off in the others.
        env.fx.desktop.setAlwaysOnTop(&main, !c.onTop);
        m.Command1->click();
        EXPECT_EQ(env.fx.desktop.isAlwaysOnTop(&main), c.onTop);
        main.QWidget::hide();
    }
}

// ---- marks and commands ------------------------------------------------------------------

TEST(MemoMarks, NumberButtonsToggleAndColourTheResetButton)
{
    MemoEnv env;
    frmMemo& m = env.open();
    EXPECT_EQ(m.Command3->backColor(), kWhite);
    m.cmdD[4]->click();
    EXPECT_EQ(m.cmdD[4]->backColor(), kMemoMarked);
    // The reset button's colour follows the number clicks: tinted while a number is marked, white
    // again once the last mark is gone.
    EXPECT_EQ(m.Command3->backColor(), Color(0xC0C0FF));
    m.cmdD[4]->click();
    EXPECT_EQ(m.cmdD[4]->backColor(), kWhite);
    EXPECT_EQ(m.Command3->backColor(), kWhite);
    // Any colour but white turns white.
    m.cmdD[7]->setBackColor(0x123456);
    m.cmdD[7]->click();
    EXPECT_EQ(m.cmdD[7]->backColor(), kWhite);
    // A running command elsewhere keeps the buttons still.
    env.app.st.bytBusy = 1;
    m.cmdD[0]->click();
    EXPECT_FALSE(m.memoMarked(1));
}

TEST(MemoMarks, ResetAsksAndClearsOnlyOnYes)
{
    MemoEnv env;
    frmMemo& m = env.open();
    m.cmdD[0]->click();
    m.cmdD[10]->click();
    // Cancel must count as No. Both leave numbers 1 and 11 as they were.
    for (MsgAnswer a : {MsgAnswer::No, MsgAnswer::Cancel}) {
        env.fx.msg.pushAnswer(a);
        m.Command3->click();
        EXPECT_EQ(m.marksText(), marksOf({1, 11}));
    }
    env.fx.msg.pushAnswer(MsgAnswer::Yes);
    m.Command3->click();
    EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("数値の色選択を解除しますか？"));
    EXPECT_EQ(m.marksText(), marksOf({}));
    EXPECT_EQ(m.Command3->backColor(), kWhite);
    EXPECT_EQ(env.app.st.bytBusy, 0);

    // Marks another screen set while the reset button is white stay until a number
    // button is clicked.
    env.fx.msg.clear();
    // Index 20 is number 21. Setting marks this way does not recolour the reset button, and a
    // click on the white button returns without asking or clearing, whatever the marks are.
    writeMemoMarks(env.app, [] { MemoMarkSet s{}; s[20] = true; return s; }());
    m.Command3->click();
    EXPECT_EQ(env.fx.msg.count(), 0);
    EXPECT_TRUE(m.memoMarked(21));
}

TEST(MemoMarks, OtherScreensReadAndSetTheLoadedMemosMarks)
{
    MemoEnv env;
    // Before the memo is loaded there is nothing to read or write: the lookup gives null, the
    // query says no, and the write reports false instead of keeping the marks for later.
    EXPECT_EQ(memoMarks(env.app), nullptr);
    EXPECT_FALSE(anyMemoMark(env.app));
    MemoMarkSet some{};
    some[2] = some[6] = true;
    EXPECT_FALSE(writeMemoMarks(env.app, some));

    env.write("Memo2Data.dat", "00001");
    ASSERT_TRUE(bringUpMemo(env.app));
    ASSERT_NE(memoMarks(env.app), nullptr);
    EXPECT_TRUE(anyMemoMark(env.app));
    EXPECT_TRUE(readMemoMarks(env.app)[4]);

    // A write replaces the whole set and does not add to it. Number 5, which came from the file,
    // is gone afterwards and only 3 and 7 remain.
    ASSERT_TRUE(writeMemoMarks(env.app, some));
    EXPECT_EQ(readMemoMarks(env.app), some);
    EXPECT_EQ(env.memo()->marksText(), marksOf({3, 7}));
    // Numbers outside 1 to 43 read as unmarked, so a caller gets false rather than an access
    // beyond the set.
    EXPECT_FALSE(memoMarks(env.app)->memoMarked(0));
    EXPECT_FALSE(memoMarks(env.app)->memoMarked(44));

    // A minimised memo comes back; it is not loaded again.
    env.memo()->cmdD[0]->click();
    env.memo()->setFormWindowState(FormWindowState::Minimized);
    ASSERT_TRUE(bringUpMemo(env.app));
    EXPECT_EQ(env.memo()->formWindowState(), FormWindowState::Normal);
    EXPECT_TRUE(env.memo()->memoMarked(1));

    env.memo()->unload();
    // This App gets services but no windows, so there is no memo to bring up and the call reports
    // false.
    App bare;
    bare.svc = env.fx.services();
    EXPECT_FALSE(bringUpMemo(bare));
}

TEST(MemoCommands, CalculatorFolderHelpAndAlwaysOnTop)
{
    MemoEnv env;
    env.app.st.bytMemoTemae = 1;
    frmMemo& m = env.open();
    EXPECT_TRUE(env.fx.desktop.isAlwaysOnTop(&m));
    EXPECT_EQ(m.Check2->value(), 1);
    // Changing the tick box acts at once, on the window and on the stored option, without waiting
    // for the close.
    m.Check2->setValue(0);
    EXPECT_FALSE(env.fx.desktop.isAlwaysOnTop(&m));
    EXPECT_EQ(env.app.st.bytMemoTemae, 0);

    m.Command6->click();
    EXPECT_EQ(env.fx.desktop.calculatorStarts(), 1);
    EXPECT_EQ(env.fx.msg.count(), 0);
    env.fx.desktop.calculatorResult = false;
    m.Command6->click();
    EXPECT_EQ(env.fx.msg.texts(), QStringList{QStringLiteral("電卓を起動中にエラーしました。")});
    EXPECT_EQ(env.fx.msg.last().icon, MsgIcon::Exclamation);

    m.Command7->click();
    ASSERT_EQ(env.fx.desktop.openedFolders().size(), 1);
    EXPECT_TRUE(env.fx.desktop.openedFolders().first().endsWith(QStringLiteral("DataFolder")));

    EXPECT_EQ(m.Command5->toolTipText(), QStringLiteral("ヘルプＨＰのＵＲＬをクリップボードにコピーします"));
    m.Command5->click();
    EXPECT_TRUE(env.fx.desktop.clipboardText().endsWith(QStringLiteral("shiyouhou.html")));
    EXPECT_EQ(env.app.st.bytBusy, 0);
}

TEST(MemoLayout, ControlsStandWhereTheWindowPutsThem)
{
    MemoEnv env;
    frmMemo& m = env.open();
    EXPECT_EQ(m.caption(), QStringLiteral("Hoshikazu  メモ"));
    EXPECT_EQ(m.scaleWidth(), 10845);
    EXPECT_EQ(m.scaleHeight(), 4530);
    // The numbers run five to a row. Number 6 opens the second row at left 120 and top 495 + 360 =
    // 855. Number 43 has 42 % 5 = 2 and 42 / 5 = 8, so it stands at left 1080 and top 3375.
    for (int k : {1, 5, 6, 43}) {
        CommandButton* b = m.cmdD[k - 1];
        EXPECT_EQ(b->caption(), QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(b->left(), 120 + 480 * ((k - 1) % 5));
        EXPECT_EQ(b->top(), 495 + 360 * ((k - 1) / 5));
        EXPECT_EQ(b->backColor(), kWhite);
    }
    // 1560 is 120 + 480 * 3 and 3375 is the top of the last row, so the reset button takes the
    // place right after number 43.
    EXPECT_EQ(m.Command3->left(), 1560);
    EXPECT_EQ(m.Command3->top(), 3375);
    EXPECT_EQ(m.Text1->width(), 8055);
    // Tab order: the access-key stop leads to the numbers, the numbers to the reset.
    EXPECT_EQ(m.Command4->nextInFocusChain(), m.cmdD[0]);
    EXPECT_EQ(m.cmdD[42]->nextInFocusChain(), m.Command3);
}

#pragma once
// Stand-ins for the sum screen (frmSosu) and the count screen (frmKosu) as the
// stream screen sees them: windows of those names holding controls of the names
// the stream screen reaches, with the few handlers of those screens that the
// hand-over relies on. Their past-draw lists come from the real history.

#include "core/app.h"
#include "core/appstate.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "support/fakes.h"
#include "tools/stream/frmstream.h"

#include <QFile>
#include <QStringList>

#include <array>
#include <memory>

namespace hk::test {

// Rows of the real history, newest first: "07,13,14,33,39,43".
inline QStringList realDrawRows()
{
    QFile f(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"));
    QStringList rows;
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QString l = QString::fromLatin1(line).trimmed();
        if (l.size() >= 18)
            rows << l.mid(1, 17);
    }
    return rows;
}

inline QString splitOf(const QString& row)
{
    int odd = 0;
    for (int k = 0; k < 6; ++k)
        odd += row.mid(3 * k, 2).toInt() % 2;
    return QStringLiteral("奇数%1偶数%2").arg(odd).arg(6 - odd);
}

// The sum screen: draw numbers List7, numbers List6, odd/even List4; the mode,
// parity and probability controls the closing writes.
class StandInSosu : public Form {
public:
    explicit StandInSosu(AppState& st) : Form(QStringLiteral("frmSosu")), st_(st)
    {
        List7 = newControl<ListBox>(this, "List7");
        List6 = newControl<ListBox>(this, "List6");
        List4 = newControl<ListBox>(this, "List4");
        modes = newControl<PictureBox>(this, "Frame1");
        for (int i = 0; i < 9; ++i) {
            auto* o = newControl<OptionButton>(modes, "Option1");
            Option1.add(i, o);
            o->Click = [this, i] { st_.bytSosuMode = uint8_t(i); };
        }
        Picture1 = newControl<PictureBox>(this, "Picture1");
        Picture2 = newControl<PictureBox>(this, "Picture2");
        Picture3 = newControl<PictureBox>(this, "Picture3");
        for (int i = 0; i < 2; ++i) {
            Option2.add(i, newControl<OptionButton>(Picture2, "Option2"));
            Option3.add(i, newControl<OptionButton>(Picture1, "Option3"));
        }
        for (const char* n : {"Command8", "Command9", "cmdAdd", "cmdReset", "cmdLineDelete"})
            newControl<CommandButton>(this, n);
        newControl<TextBox>(this, "Text1");
        newControl<ListBox>(this, "lstSosu");
        newControl<Label>(this, "lblCount");
        newControl<Label>(this, "Label8");
        lbl1Sosu = newControl<Label>(this, "lbl1Sosu");
        UpDown16 = newControl<UpDown>(this, "UpDown16");
        Check1 = newControl<CheckBox>(this, "Check1");
        Check3 = newControl<CheckBox>(this, "Check3");
        chkSosuKakuritu = newControl<CheckBox>(this, "chkSosuKakuritu");
        // "総数に拘らない", as the sum screen's handler keeps the state.
        Check1->Click = [this] {
            if (Check1->value() == 1) {
                st_.bytNoSosu = 1;
                chkSosuKakuritu->setValue(0);
                st_.bytSosuKakuritu = 0;
                st_.bytStreamSosuOn = 1;
            } else {
                st_.bytNoSosu = 0;
                st_.bytStreamSosuOn = 0;
            }
        };
        chkSosuKakuritu->Click = [this] {
            if (chkSosuKakuritu->value() == 1) {
                Check1->setValue(0);
                st_.bytSosuKakuritu = 1;
            } else {
                st_.bytSosuKakuritu = 0;
            }
        };
    }

    void setRows(const QStringList& rows, int firstDrawNo = 2037)
    {
        List7->clear();
        List6->clear();
        List4->clear();
        for (int i = 0; i < rows.size(); ++i) {
            List7->addItem(QString::number(firstDrawNo - i));
            List6->addItem(rows[i]);
            List4->addItem(splitOf(rows[i]));
        }
    }

protected:
    void designControls() override
    {
        UpDown16->setRange(1, 100);
        UpDown16->setValue(50);
        lbl1Sosu->setCaption(QStringLiteral("50"));
    }

public:
    ListBox* List7;
    ListBox* List6;
    ListBox* List4;
    PictureBox* modes;
    ControlArray<OptionButton> Option1, Option2, Option3;
    PictureBox *Picture1, *Picture2, *Picture3;
    Label* lbl1Sosu;
    UpDown* UpDown16;
    CheckBox *Check1, *Check3, *chkSosuKakuritu;

private:
    AppState& st_;
};

// The count screen: draw numbers List4, numbers List1, odd/even List2; the
// interval-sum options and percent, the sum label.
class StandInKosu : public Form {
public:
    explicit StandInKosu(AppState& st) : Form(QStringLiteral("frmKosu")), st_(st)
    {
        List4 = newControl<ListBox>(this, "List4");
        List1 = newControl<ListBox>(this, "List1");
        List2 = newControl<ListBox>(this, "List2");
        Label16 = newControl<Label>(this, "Label16");
        for (int i = 0; i < 10; ++i) {
            auto* o = newControl<OptionButton>(this, "Option4");
            Option4.add(i, o);
            o->Click = [this, i] { st_.bytKnkkGkMode = uint8_t(i); };
        }
        UpDown7 = newControl<UpDown>(this, "UpDown7");
        lblKnkkG = newControl<Label>(this, "lblKnkkG");
    }

    void setRows(const QStringList& rows, int firstDrawNo = 2037)
    {
        List4->clear();
        List1->clear();
        List2->clear();
        for (int i = 0; i < rows.size(); ++i) {
            List4->addItem(QString::number(firstDrawNo - i));
            List1->addItem(rows[i]);
            List2->addItem(splitOf(rows[i]));
        }
    }

protected:
    void designControls() override
    {
        UpDown7->setRange(1, 100);
        UpDown7->setValue(50);
        Label16->setVisible(false);
    }

public:
    ListBox *List4, *List1, *List2;
    Label* Label16;
    ControlArray<OptionButton> Option4;
    UpDown* UpDown7;
    Label* lblKnkkG;

private:
    AppState& st_;
};

// An App with the service doubles, the stream window wired by name and both
// stand-ins registered under their names.
struct StreamEnv {
    FakeServices fakes;
    App app;
    std::unique_ptr<StandInSosu> sosu;
    std::unique_ptr<StandInKosu> kosu;

    StreamEnv()
    {
        app.svc = fakes.services();
        prcAppDataDefault(app.st);
        app.st.bytSound = 1;
        sosu = std::make_unique<StandInSosu>(app.st);
        kosu = std::make_unique<StandInKosu>(app.st);
        app.windows.addExisting(QStringLiteral("frmSosu"), sosu.get());
        app.windows.addExisting(QStringLiteral("frmKosu"), kosu.get());
        wireStream(app);
    }
    ~StreamEnv()
    {
        if (auto* w = stream(); w && w->isLoaded()) {
            app.st.bytEnd = 1;
            w->unload();
        }
        sosu->unload();
        kosu->unload();
        app.windows.remove(QStringLiteral("frmStream"));
        app.windows.remove(QStringLiteral("frmSosu"));
        app.windows.remove(QStringLiteral("frmKosu"));
    }

    frmStream* stream() { return findWindowAs<frmStream>(app, QStringLiteral("frmStream")); }

    // Opens the sum screen with `rows` draws and the stream window over it, as the
    // sum screen's stream button does.
    frmStream* openFromSum(int rows = 60)
    {
        static const QStringList all = realDrawRows();
        sosu->showForm();
        sosu->setRows(all.mid(0, rows));
        app.st.bytSosuGamen = 1;
        sosu->setEnabled(false);
        showWindow(app, QStringLiteral("frmStream"));
        return stream();
    }

    frmStream* openFromCount(int rows = 60)
    {
        static const QStringList all = realDrawRows();
        kosu->showForm();
        kosu->setRows(all.mid(0, rows));
        app.st.bytSosuGamen = 0;
        app.st.bytStreamStop = 0;
        showWindow(app, QStringLiteral("frmStream"));
        return stream();
    }
};

} // namespace hk::test

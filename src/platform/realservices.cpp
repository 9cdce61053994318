#include "platform/realservices.h"

#include "platform/form.h"
#include "platform/form_focus.h"
#include "platform/japantime.h"
#include "platform/nativewindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace hk {

// ---- owner of boxes and dialogs ---------------------------------------------

bool keepsAWindowOnTop(const QWidget* except)
{
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (const QWidget* w : tops) {
        if (w == except || !w->isVisible() || w->isMinimized())
            continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip)
            continue;
        if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    }
    return false;
}

void ownDialog(QWidget& dialog)
{
    // A window the program keeps on top (the memo, the main window, the wait
    // dialog) stands above every window that is not, its own boxes included: the
    // box would open under it, with the keyboard, and the user would see nothing
    // happen. A box joins those windows only while one is shown, so it covers
    // other programs no more than the program already does.
    if (keepsAWindowOnTop(&dialog))
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Owned through the native window rather than as a child widget: a child would
    // be greyed with a window that disables itself, and its palette would follow.
    QWidget* owner = FormRegistry::dialogOwner();
    dialog.winId();
    if (QWindow* w = dialog.windowHandle()) {
        QWindow* parent = nullptr;
        if (owner) {
            owner->winId();
            parent = owner->windowHandle();
        }
        w->setTransientParent(parent);
    }
}

namespace {

// As a box or dialog goes, the keyboard goes back to the window it belonged to
// (ownDialog), as it does when a window goes (platform/form_focus.h): the window
// manager gives it to a window of its own choice, under icewm the one that had it
// before the box (a memo beside, clicked while the box was up).
void keyboardBackFrom(QWidget& dialog)
{
    const QWindow* owner = dialog.windowHandle() ? dialog.windowHandle()->transientParent() : nullptr;
    if (!owner)
        return;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == owner) {
            giveKeyboardBackAfter(w, nullptr); // the dialog's native window goes with it
            return;
        }
}

} // namespace

// ---- message box ----------------------------------------------------------

MsgAnswer QtMessageBox::show(const QString& text, MsgIcon icon, MsgButtons buttons,
                             const QString& title)
{
    return showBox(text, icon, buttons, title, false);
}

MsgAnswer QtMessageBox::showAboveEveryWindow(const QString& text, MsgIcon icon, MsgButtons buttons,
                                             const QString& title)
{
    return showBox(text, icon, buttons, title, true);
}

MsgAnswer QtMessageBox::showBox(const QString& text, MsgIcon icon, MsgButtons buttons,
                                const QString& title, bool aboveEveryWindow)
{
    QMessageBox box;
    // A box is answered or closed, nothing else: no minimise or maximise box, nor
    // those entries in the window manager's menu where it honours the request.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (aboveEveryWindow)
        flags |= Qt::WindowStaysOnTopHint;
    box.setWindowFlags(flags);
    ownDialog(box);
    box.setWindowTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
    box.setText(text);
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    }

    QHash<QAbstractButton*, MsgAnswer> answers;
    auto add = [&](const QString& caption, QMessageBox::ButtonRole role, MsgAnswer a) {
        QPushButton* b = box.addButton(caption, role);
        answers.insert(b, a);
        return b;
    };
    MsgAnswer onClose = MsgAnswer::Cancel;
    switch (buttons) {
    case MsgButtons::Ok:
        box.setDefaultButton(add(QStringLiteral("OK"), QMessageBox::AcceptRole, MsgAnswer::Ok));
        onClose = MsgAnswer::Ok;
        break;
    case MsgButtons::OkCancel:
        box.setDefaultButton(add(QStringLiteral("OK"), QMessageBox::AcceptRole, MsgAnswer::Ok));
        box.setEscapeButton(add(QStringLiteral("キャンセル"), QMessageBox::RejectRole, MsgAnswer::Cancel));
        break;
    case MsgButtons::YesNo:
        box.setDefaultButton(add(QStringLiteral("はい(&Y)"), QMessageBox::YesRole, MsgAnswer::Yes));
        box.setEscapeButton(add(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole, MsgAnswer::No));
        onClose = MsgAnswer::No;
        break;
    case MsgButtons::YesNoDefaultNo: {
        add(QStringLiteral("はい(&Y)"), QMessageBox::YesRole, MsgAnswer::Yes);
        QPushButton* no = add(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole, MsgAnswer::No);
        box.setDefaultButton(no);
        box.setEscapeButton(no);
        onClose = MsgAnswer::No;
        break;
    }
    case MsgButtons::YesNoCancel:
        box.setDefaultButton(add(QStringLiteral("はい(&Y)"), QMessageBox::YesRole, MsgAnswer::Yes));
        add(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole, MsgAnswer::No);
        box.setEscapeButton(add(QStringLiteral("キャンセル"), QMessageBox::RejectRole, MsgAnswer::Cancel));
        break;
    }
    box.exec();
    keyboardBackFrom(box);
    return answers.value(box.clickedButton(), onClose);
}

// ---- dialogs ----------------------------------------------------------------

QString qtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts.at(i).trimmed();
        const QString patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts).join(u' ').trimmed();
        if (patterns.isEmpty())
            continue;
        const QString shown = u'(' + patterns + u')';
        out.append(desc.endsWith(shown) ? desc : (desc.isEmpty() ? shown : desc + u' ' + shown));
    }
    if (out.isEmpty() && parts.size() == 1 && !filter.trimmed().isEmpty())
        out.append(filter.trimmed());
    return out.join(QStringLiteral(";;"));
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog dlg;
    dlg.setWindowTitle(title);
    dlg.setLabelText(prompt);
    dlg.setTextEchoMode(QLineEdit::Normal);
    dlg.setTextValue(defaultText);
    ownDialog(dlg);
    const bool accepted = dlg.exec() == QDialog::Accepted;
    keyboardBackFrom(dlg);
    return accepted ? dlg.textValue() : QString();
}

namespace {

QString chooseFile(const QString& title, const QString& dir, const QString& filter, bool save)
{
    QFileDialog dlg(nullptr, title, dir, qtFileFilter(filter));
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    ownDialog(dlg);
    const bool accepted = dlg.exec() == QDialog::Accepted;
    keyboardBackFrom(dlg);
    if (!accepted)
        return QString();
    return dlg.selectedFiles().value(0);
}

} // namespace

QString QtDialogs::openFileName(const QString& title, const QString& dir, const QString& filter)
{
    return chooseFile(title, dir, filter, false);
}

QString QtDialogs::saveFileName(const QString& title, const QString& dir, const QString& filter)
{
    return chooseFile(title, dir, filter, true);
}

// ---- time, sleep, random, pump ---------------------------------------------

QDateTime SystemClock::now() const
{
    return utcNow_ ? inJapan(utcNow_()) : japanNow();
}

void ThreadSleeper::sleepMs(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

StdRandom::StdRandom()
{
    randomize();
}

double StdRandom::rnd()
{
    // 53 random bits: every value is a multiple of 2^-53 below 1.
    return static_cast<double>(gen_() >> 11) * 0x1.0p-53;
}

void StdRandom::randomize()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32),
                      static_cast<uint32_t>(wall), static_cast<uint32_t>(wall >> 32)};
    gen_.seed(seq);
}

void StdRandom::randomize(double seed)
{
    uint64_t bits = 0;
    static_assert(sizeof(bits) == sizeof(seed));
    memcpy(&bits, &seed, sizeof bits);
    std::seed_seq seq{static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32)};
    gen_.seed(seq);
}

void QtPump::doEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// ---- desktop -----------------------------------------------------------------

QtDesktop::QtDesktop()
    : calculators_{QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                   QStringLiteral("galculator"), QStringLiteral("mate-calc"),
                   QStringLiteral("xcalc")}
{
}

void QtDesktop::setClipboardText(const QString& text)
{
    if (QClipboard* cb = QGuiApplication::clipboard())
        cb->setText(text);
}

QString QtDesktop::clipboardText()
{
    QClipboard* cb = QGuiApplication::clipboard();
    return cb ? cb->text() : QString();
}

bool QtDesktop::openFolder(const QString& path)
{
    if (!QFileInfo(path).isDir())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool QtDesktop::openUrl(const QString& url)
{
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.scheme().isEmpty())
        return false;
    return QDesktopServices::openUrl(u);
}

QString QtDesktop::findCalculator() const
{
    for (const QString& name : calculators_) {
        const QString exe = QStandardPaths::findExecutable(name);
        if (!exe.isEmpty())
            return exe;
    }
    return QString();
}

bool QtDesktop::startCalculator()
{
    const QString exe = findCalculator();
    if (exe.isEmpty())
        return false;
    return QProcess::startDetached(exe, {});
}

void QtDesktop::setAlwaysOnTop(QWidget* window, bool onTop)
{
    if (!window)
        return;
    QWidget* w = window->window();
    if (isAlwaysOnTop(w) == onTop)
        return;
    // On the window as it is: made anew, it would be hidden and shown again, lose
    // its place and its stacking, and leave the windows it owns naming one gone.
    Qt::WindowFlags flags = w->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    changeWindowFlags(w, flags);
}

bool QtDesktop::isAlwaysOnTop(QWidget* window)
{
    return window && window->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// ---- single instance ---------------------------------------------------------

namespace {

QString runtimeFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!dir.isEmpty() && QFileInfo(dir).isDir())
        return dir;
    // The temporary folder is shared by every user: keep the users apart.
    return QDir(QDir::tempPath()).filePath(QStringLiteral("hoshikazu-%1").arg(getuid()));
}

enum class Take { Taken, Held, Failed };

// Opens (making it if need be) and locks the file. Only a lock another holder has
// counts as Held; anything else that goes wrong is Failed.
Take takeLock(const QString& path, int* fd)
{
    const QByteArray name = QFile::encodeName(path);
    // Close-on-exec: a program started from this one (the calculator, the browser)
    // must not hold the folder after this one ended.
    int f = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Another user's lock file in a shared folder can still be locked read-only.
    if (f < 0 && (errno == EACCES || errno == EROFS))
        f = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (f < 0)
        return Take::Failed;
    int rc;
    do
        rc = ::flock(f, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        *fd = f;
        return Take::Taken;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(f);
    return held ? Take::Held : Take::Failed;
}

} // namespace

LockFileInstance::LockFileInstance(const QString& fallbackFolder)
    : fallbackFolder_(fallbackFolder.isEmpty() ? runtimeFolder() : fallbackFolder)
{
}

LockFileInstance::~LockFileInstance()
{
    release();
}

void LockFileInstance::release()
{
    // The file stays: removing it could let a start that opened it a moment ago
    // lock a file no longer in the folder while a third start makes a new one.
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    path_.clear();
    folder_.clear();
}

QString LockFileInstance::fallbackPathFor(const QString& appFolder) const
{
    const QFileInfo fi(appFolder);
    QString key = fi.canonicalFilePath();
    if (key.isEmpty())
        key = QDir::cleanPath(fi.absoluteFilePath());
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    return QDir(fallbackFolder_).filePath(QStringLiteral("hoshikazu-%1.lock").arg(hash));
}

bool LockFileInstance::anotherInstanceRuns(const QString& appFolder)
{
    if (fd_ >= 0 && folder_ == appFolder)
        return false;
    release();
    const QString inFolder = QDir(appFolder).filePath(QLatin1String(kFileName));
    QString path = inFolder;
    Take t = takeLock(path, &fd_);
    if (t == Take::Failed) {
        // The folder cannot hold the lock: it is read-only (or another's) and has no
        // lock file yet, or its file system refuses flock. The lock goes to the
        // fallback folder, named after the folder's canonical path, where every name
        // of the folder meets it; only copies that share the fallback folder (the
        // same user and runtime folder) see each other there.
        path = fallbackPathFor(appFolder);
        QDir().mkpath(QFileInfo(path).absolutePath());
        t = takeLock(path, &fd_);
    }
    if (t == Take::Taken) {
        folder_ = appFolder;
        path_ = path;
    }
    // A lock that cannot be had anywhere must not keep the program from starting.
    return t == Take::Held;
}

// ---- the whole set -------------------------------------------------------------

RealServices::RealServices() = default;

Services RealServices::services()
{
    Services s;
    s.msg = &msg;
    s.dialogs = &dialogs;
    s.clock = &clock;
    s.sleeper = &sleeper;
    s.random = &random;
    s.pump = &pump;
    s.desktop = &desktop;
    s.instance = &instance;
    s.sound = &sound;
    s.http = &http;
    return s;
}

} // namespace hk

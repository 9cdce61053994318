#include "platform/desktop.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace hk {

bool loadQtJapanese(QApplication& app)
{
    static QTranslator* installed = nullptr;
    if (installed)
        return true;
    auto* t = new QTranslator(&app);
    // Japanese whatever the machine's locale: the program's own texts are.
    if (!t->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    installed = t;
    return true;
}

void setUpDesktop(QApplication& app)
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSizeF(9);
    QApplication::setFont(font);
    // The main window ends the run through its own unload, not when the last
    // window happens to be hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    loadQtJapanese(app);
}

} // namespace hk

/*
 * Looks the face up among the installed families, tries the two known font files in turn only if
 * it is missing, then sets the default font; the font database needs the application object to
 * exist first.
 */
#include "platform/font.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace hk {

QString programFontFamily()
{
    return QStringLiteral("IPAPGothic");
}

namespace {

bool familyKnown(const QString& family)
{
    for (const QString& f : QFontDatabase::families())
        if (f.compare(family, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

bool useProgramFont()
{
    const QString family = programFontFamily();
    if (!familyKnown(family)) {
        // Debian's fonts-ipafont-gothic puts the proportional face here.
        for (const char* path : {"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
                                 "/usr/share/fonts/truetype/ipafont-gothic/ipagp.ttf"})
            if (QFontDatabase::addApplicationFont(QString::fromLatin1(path)) >= 0)
                break;
    }
    // Set even when no file loaded: Qt then substitutes another face.
    QFont font(family);
    font.setPointSizeF(kProgramFontPoints);
    QApplication::setFont(font);
    // QFontInfo names the face really matched, where QFont would only repeat the family asked for,
    // so a substitute gives false.
    return QFontInfo(font).family().compare(family, Qt::CaseInsensitive) == 0;
}

} // namespace hk

#pragma once
// Lets GoogleTest show Qt texts and moments in its failure messages.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QDateTime& t, std::ostream* os)
{
    *os << t.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss ddd")).toStdString();
}
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(QStringLiteral(" | ")).toStdString(); }

#pragma once
// Text files in the Japanese Windows code page (CP932), read and written whole.
//
// Decoding rule: a byte sequence that is not valid CP932 never stops the read;
// each undecodable byte becomes U+FFFD and decoding goes on with the next byte.
// Readers that validate a format then reject the line that holds it.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace hk {

QByteArray toCp932(const QString& text);     // characters CP932 lacks become '?'
QString fromCp932(const QByteArray& bytes);  // see the decoding rule above

// Reads a whole file. False when it is missing, is not a regular file or cannot be read.
bool readTextFile(const QString& path, QString* text);
// Reads the file's lines (split on CRLF, CR or LF; a final line end adds no empty line).
bool readTextLines(const QString& path, QStringList* lines);
// The lines of a text, split as readTextLines splits a file's content.
QStringList splitTextLines(const QString& text);
// Writes exactly the text given (the caller builds its CRLFs) through a temporary
// file renamed into place, so a failed write leaves the old file as it was.
bool writeTextFile(const QString& path, const QString& text);

} // namespace hk

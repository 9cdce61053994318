#pragma once
// Text files in the Japanese Windows code page (CP932), read and written whole.
//
// Decoding rule: a byte sequence that is not valid CP932 never stops the read;
// each undecodable byte becomes U+FFFD and decoding goes on with the next byte.
// Readers that validate a format then reject the line that holds it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace hk {

QByteArray toCp932(const QString& text);     // characters CP932 lacks become '?'
QString fromCp932(const QByteArray& bytes);  // see the decoding rule above

// The characters of `text` that CP932 cannot hold (each once, in order of first
// appearance; a surrogate pair counts as one character). Empty when the text
// saves as it is.
QString cp932Unwritable(const QString& text);

// The text of a file's bytes, and how faithfully it was taken from them.
struct DecodedText {
    QString text;
    // Some bytes could not be decoded and stand as U+FFFD in the text.
    bool lost = false;
    // Writing the text back (writeTextFile) gives exactly these bytes. False as
    // well for a file that was decoded right but not from CP932: a UTF-8 byte-order
    // mark (never part of the text), or UTF-8 content.
    bool exact = true;
    // Taken as UTF-8 (after a byte-order mark, or by its content), else as CP932.
    bool utf8 = false;
};
// A file starting with a UTF-8 byte-order mark is UTF-8 after the mark; a file that
// is valid UTF-8 and holds a multi-byte sequence is taken as UTF-8 (CP932 Japanese
// text is practically never valid UTF-8); anything else is CP932.
DecodedText decodeText(const QByteArray& bytes);

// Reads a whole file's bytes. False when it is missing, is not a regular file or
// cannot be read.
bool readFileBytes(const QString& path, QByteArray* bytes);
// Reads a whole file (decoded as decodeText does). False when it is missing, is not
// a regular file or cannot be read.
bool readTextFile(const QString& path, QString* text);
bool readTextFile(const QString& path, DecodedText* decoded);
// Reads the file's lines (split on CRLF, CR or LF; a final line end adds no empty line).
bool readTextLines(const QString& path, QStringList* lines);
// The lines of a text, split as readTextLines splits a file's content.
QStringList splitTextLines(const QString& text);
// Writes exactly the text given (the caller builds its CRLFs) through a temporary
// file renamed into place, so a failed write leaves the old file as it was.
bool writeTextFile(const QString& path, const QString& text);
// The same for bytes the caller encoded.
bool writeFileBytes(const QString& path, const QByteArray& bytes);

// Removes what a safe save that was cut off (the program killed mid-write) left
// beside its target: files named target + "." + six random letters, the name the
// temporary file of writeTextFile takes where the file system cannot make unnamed
// ones. Six letters of one case, or one capital and five small ones, read as a
// word and are kept. `matches` picks the targets by name; only regular files in
// `folder` itself are looked at. Returns how many went.
int removeStaleSaveTemps(const QString& folder, const std::function<bool(const QString& target)>& matches);

} // namespace hk

#pragma once
// The two ways the search compares texts. The 含む and 一致 conditions compare
// loosely (letter case, full-/half-width and hiragana/katakana make no difference);
// the range conditions order texts strictly by character code, so that 9 sorts
// after 10 and U3D3 before u3d3.

#include <QString>
#include <QStringView>

namespace hk {

// The form the loose comparison compares: fold a term once and every cell once,
// then compare folded texts exactly. Same result as vbTextFold, faster on the
// plain ASCII texts most cells are.
QString searchFold(QStringView text);

// The text without trailing blanks (half-width, full-width, tabs): a cell written
// with a blank after its value is still found by it.
QStringView rightTrimmed(const QString& text);

// Orders two texts by Unicode code point, character by character; a text that is
// the beginning of the other is the smaller. <0, 0 or >0.
int compareByCode(QStringView a, QStringView b);

} // namespace hk

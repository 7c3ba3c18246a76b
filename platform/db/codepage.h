#pragma once
// The system's ANSI code page, GBK (code page 936), in which the printed
// slips measure their texts.
#include <QStringView>

namespace db::codepage {

// The print columns of the text, blanks included: 2 for each character that
// GBK stores in two bytes (Chinese characters, full-width forms), 1 for every
// other character, also one that GBK cannot hold.
int displayColumns(QStringView text);

} // namespace db::codepage

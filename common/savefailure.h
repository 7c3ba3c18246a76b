#pragma once
// The box text for a save, change or delete that the database refused and
// rolled back: the one way every window words it.
#include "platform/db/error.h"

#include <QString>

namespace savefailure {

// Added when another workstation held the data file past the busy wait: the
// write was refused only for that, so the same save a moment later may work.
inline constexpr const char* kBusyText =
    "另一台电脑正在使用数据文件，这次没有改变任何数据，输入的内容仍然保留，请再试一次";

// The same for a delete, which keeps no input.
inline constexpr const char* kBusyDeleteText = "另一台电脑正在使用数据文件，这次没有改变任何数据，请再试一次";

// The window's own words that nothing changed, then always why: the busy
// sentence when another workstation held the file, else the database's reason
// in the operator's words (a full disk, a read-only folder, an I/O error).
// Words that end open ("客户资料未能保存：") or end their sentence ("……列队！")
// take it straight after them; other words after "：" (the busy sentence
// after "。").
QString text(const QString& nothingChanged, const db::Error& error);
// The same for a refused delete.
QString deleteText(const QString& nothingChanged, const db::Error& error);

} // namespace savefailure

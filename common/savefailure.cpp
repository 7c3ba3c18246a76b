/*
 * Builds the text for a refused write from the window's own words and the database error. Both
 * public functions share one helper and differ only in the busy sentence they pass.
 */
#include "common/savefailure.h"

namespace savefailure {

namespace {

QString worded(const QString& nothingChanged, const db::Error& error, const char* busyText)
{
    const bool busy = error.kind() == db::Error::Kind::Busy;
    const QString why = busy ? QString::fromUtf8(busyText) : error.message();
    static const QString kEndsOpenOrSentence = QStringLiteral("：。！");
    // With "客户资料未能保存：" the reason follows directly; words ending in another character take "："
    // before a reason, or "。" before the busy sentence.
    if (!nothingChanged.isEmpty() && kEndsOpenOrSentence.contains(nothingChanged.back())) return nothingChanged + why;
    return nothingChanged + (busy ? QStringLiteral("。") : QStringLiteral("：")) + why;
}

} // namespace

QString text(const QString& nothingChanged, const db::Error& error)
{
    return worded(nothingChanged, error, kBusyText);
}

QString deleteText(const QString& nothingChanged, const db::Error& error)
{
    return worded(nothingChanged, error, kBusyDeleteText);
}

} // namespace savefailure

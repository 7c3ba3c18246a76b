/*
 * Turns a call-log row's stored name into a path in WavFile, and deletes it only when it is not a
 * directory. remove() asks present() and then removable() before deleting.
 */
#include "common/recordingfile.h"

#include "platform/ui/desktop.h"

#include <QFile>
#include <QFileInfo>

namespace recordingfile {

QString pathOf(const QString& storedName)
{
    const QString trimmed = storedName.trimmed();
    // Slashes are tested on the untrimmed name, while the dot names are tested trimmed, so " .. "
    // is refused too.
    if (trimmed.isEmpty() || storedName.contains(QLatin1Char('/')) || storedName.contains(QLatin1Char('\\'))
        || trimmed == QLatin1String(".") || trimmed == QLatin1String(".."))
        return QString();
    return ui::programPath(QStringLiteral("WavFile/") + storedName);
}

bool present(const QString& path)
{
    const QFileInfo file(path);
    return !path.isEmpty() && (file.exists() || file.isSymLink());
}

Removal remove(const QString& path)
{
    if (!present(path)) return Removal::Missing;
    if (!removable(path)) return Removal::Refused;
    return QFile::remove(path) ? Removal::Removed : Removal::Refused;
}

bool removable(const QString& path)
{
    const QFileInfo file(path);
    return !file.isDir() || file.isSymLink();
}

} // namespace recordingfile

/*
 * Sets up and tears down mounts that make a folder refuse writes. mountOn makes each mount call
 * and turns a failure into an exception that carries the system's error text. A RefusingFolder
 * mounts when it is built, switches the refusal on with refuse() and off with allowWrites(), and
 * detaches its mount when destroyed. mountSkipReason tries the same construction on a scratch
 * folder to learn whether this machine lets the tests mount.
 */
#include "tests/support/mounts.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>
#include <sys/mount.h>

// Mounts a tmpfs on `folder`, or with MS_BIND the folder on itself; throws why it could not.
static void mountOn(const QString& folder, unsigned long flags, const char* options = nullptr)
{
    const QByteArray path = QFile::encodeName(QDir(folder).absolutePath());
    const char* type = flags & MS_BIND ? nullptr : "tmpfs";
    // For tmpfs the source string is the type name; for a bind mount the folder is its own source.
    if (::mount(type ? type : path.constData(), path.constData(), type, flags, options) != 0)
        throw std::runtime_error("mount on " + path.toStdString() + ": " + qt_error_string().toStdString());
}

QString mountSkipReason()
{
    QTemporaryDir probe;
    // The probe's RefusingFolder unmounts again as its scope ends, so only an exception's text
    // matters; the empty result below means the mount succeeded.
    try { RefusingFolder mounted(probe.path(), Refusal::FullDisk); } catch (const std::runtime_error& e) { return QString::fromStdString(e.what()); }
    return {};
}

const char* nameOf(Refusal refusal) { return refusal == Refusal::FullDisk ? "full disk" : "read-only folder"; }

RefusingFolder::RefusingFolder(const QString& folder, Refusal refusal, qint64 bytes) : folder_(folder), refusal_(refusal)
{
    // mount needs an existing target, so the folder is made first; mkpath leaves an existing
    // folder as it is.
    QDir().mkpath(folder);
    // A bind mount ignores the size.
    mountOn(folder, refusal == Refusal::FullDisk ? 0 : MS_BIND, QStringLiteral("size=%1").arg(bytes).toLatin1().constData());
}

RefusingFolder::~RefusingFolder() { ::umount2(QFile::encodeName(QDir(folder_).absolutePath()).constData(), MNT_DETACH); }

void RefusingFolder::refuse()
{
    // Changing a bind mount's flags needs MS_BIND together with MS_REMOUNT.
    if (refusal_ == Refusal::ReadOnly) return mountOn(folder_, MS_REMOUNT | MS_BIND | MS_RDONLY);
    // Appends 4096-byte blocks of 'x' to one filler file until a write stores nothing, so the
    // tmpfs of `bytes` ends up full.
    if (QFile filler(folder_ + QStringLiteral("/filler")); filler.open(QIODevice::Append | QIODevice::Unbuffered))
        while (filler.write(QByteArray(4096, 'x')) > 0) {}   // unbuffered: each write says whether it still fit
}

void RefusingFolder::allowWrites()
{
    // Reverses refuse(): the bind is remounted without MS_RDONLY, or the filler is deleted so the
    // tmpfs gets its space back.
    refusal_ == Refusal::ReadOnly ? mountOn(folder_, MS_REMOUNT | MS_BIND) : void(QFile::remove(folder_ + QStringLiteral("/filler")));
}

QString RefusingFolder::databaseReason() const
{
    return refusal_ == Refusal::FullDisk ? QStringLiteral("磁盘已满，数据没有写入：请腾出磁盘空间后再试")
                                         : QStringLiteral("数据文件只能读不能写：请让数据文件夹和数据文件可以写入（检查权限或共享设置）");
}

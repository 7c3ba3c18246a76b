#include "tests/support/mounts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/mount.h>

namespace {

QByteArray native(const QString& folder)
{
    return QFile::encodeName(QDir(folder).absolutePath());
}

void mountOrThrow(const QString& what, const char* source, const QString& folder, const char* type,
                  unsigned long flags, const char* options)
{
    if (::mount(source, native(folder).constData(), type, flags, options) != 0)
        throw std::runtime_error((what + QStringLiteral(" on ") + folder + QStringLiteral(": ")).toStdString()
                                 + std::strerror(errno));
}

void remount(const QString& folder, bool readOnly)
{
    mountOrThrow(readOnly ? QStringLiteral("read-only remount") : QStringLiteral("writable remount"), nullptr,
                 folder, nullptr, MS_REMOUNT | MS_BIND | (readOnly ? MS_RDONLY : 0), nullptr);
}

} // namespace

QString mountSkipReason()
{
    static const QString reason = [] {
        QTemporaryDir probe;
        if (::mount("tmpfs", native(probe.path()).constData(), "tmpfs", 0, "size=64k") != 0)
            return QStringLiteral("this machine allows the tests no mount: ") + QString::fromLocal8Bit(std::strerror(errno));
        ::umount2(native(probe.path()).constData(), MNT_DETACH);
        return QString();
    }();
    return reason;
}

SmallDisk::SmallDisk(const QString& folder, qint64 bytes) : folder_(folder)
{
    QDir().mkpath(folder);
    mountOrThrow(QStringLiteral("tmpfs"), "tmpfs", folder, "tmpfs", 0,
                 QStringLiteral("size=%1").arg(bytes).toLatin1().constData());
}

SmallDisk::~SmallDisk()
{
    ::umount2(native(folder_).constData(), MNT_DETACH);
}

void SmallDisk::fill()
{
    QFile filler(folder_ + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::Append)) throw std::runtime_error("cannot open the filler");
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {}
    // What a whole block no longer fits, single bytes still may.
    while (filler.write("x", 1) == 1 && filler.flush()) {}
}

void SmallDisk::makeRoom()
{
    QFile::remove(folder_ + QStringLiteral("/filler"));
}

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : folder_(folder)
{
    QDir().mkpath(folder);
    mountOrThrow(QStringLiteral("bind"), native(folder).constData(), folder, nullptr, MS_BIND, nullptr);
    makeReadOnly();
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    ::umount2(native(folder_).constData(), MNT_DETACH);
}

void ReadOnlyFolder::makeWritable()
{
    remount(folder_, false);
}

void ReadOnlyFolder::makeReadOnly()
{
    remount(folder_, true);
}

const char* nameOf(Refusal refusal)
{
    return refusal == Refusal::FullDisk ? "full disk" : "read-only folder";
}

RefusingFolder::RefusingFolder(const QString& folder, Refusal refusal) : folder_(folder), refusal_(refusal)
{
    if (refusal == Refusal::FullDisk) disk_.emplace(folder, 4 << 20);
    else QDir().mkpath(folder);
}

void RefusingFolder::refuse()
{
    if (disk_) disk_->fill();
    else readOnly_.emplace(folder_);
}

QString RefusingFolder::databaseReason() const
{
    return refusal_ == Refusal::FullDisk
               ? QStringLiteral("磁盘已满，数据没有写入：请腾出磁盘空间后再试")
               : QStringLiteral("数据文件只能读不能写：请让数据文件夹和数据文件可以写入（检查权限或共享设置）");
}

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

void mountOrThrow(const char* source, const QString& folder, const char* type, unsigned long flags,
                  const QByteArray& options = {})
{
    if (::mount(source, native(folder).constData(), type, flags, options.isEmpty() ? nullptr : options.constData()) != 0)
        throw std::runtime_error("mount on " + folder.toStdString() + ": " + std::strerror(errno));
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

const char* nameOf(Refusal refusal)
{
    return refusal == Refusal::FullDisk ? "full disk" : "read-only folder";
}

RefusingFolder::RefusingFolder(const QString& folder, Refusal refusal) : folder_(folder), refusal_(refusal)
{
    QDir().mkpath(folder);
    if (refusal == Refusal::FullDisk) mountOrThrow("tmpfs", folder, "tmpfs", 0, "size=4194304");
    else mountOrThrow(native(folder).constData(), folder, nullptr, MS_BIND);
}

RefusingFolder::~RefusingFolder()
{
    ::umount2(native(folder_).constData(), MNT_DETACH);
}

void RefusingFolder::refuse()
{
    if (refusal_ == Refusal::ReadOnly) return mountOrThrow(nullptr, folder_, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY);
    QFile filler(folder_ + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::Append)) throw std::runtime_error("cannot open the filler");
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {}
    // What a whole block no longer fits, single bytes still may.
    while (filler.write("x", 1) == 1 && filler.flush()) {}
}

void RefusingFolder::allowWrites()
{
    if (refusal_ == Refusal::ReadOnly) mountOrThrow(nullptr, folder_, nullptr, MS_REMOUNT | MS_BIND);
    else QFile::remove(folder_ + QStringLiteral("/filler"));
}

QString RefusingFolder::databaseReason() const
{
    return refusal_ == Refusal::FullDisk
               ? QStringLiteral("磁盘已满，数据没有写入：请腾出磁盘空间后再试")
               : QStringLiteral("数据文件只能读不能写：请让数据文件夹和数据文件可以写入（检查权限或共享设置）");
}

#include "tests/support/mounts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/mount.h>

namespace {

// Mounts on `folder`; the reason it could not, or empty.
QString mountOn(const QString& folder, const char* type, unsigned long flags, const char* options = nullptr)
{
    const QByteArray path = QFile::encodeName(QDir(folder).absolutePath());
    const char* source = flags & MS_BIND && !(flags & MS_REMOUNT) ? path.constData() : type;
    if (::mount(source, path.constData(), type, flags, options) == 0) return {};
    return QStringLiteral("mount on %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
}

void mountOrThrow(const QString& folder, const char* type, unsigned long flags, const char* options = nullptr)
{
    if (const QString failure = mountOn(folder, type, flags, options); !failure.isEmpty())
        throw std::runtime_error(failure.toStdString());
}

} // namespace

QString mountSkipReason()
{
    static const QString reason = [] {
        QTemporaryDir probe;
        const QString failure = mountOn(probe.path(), "tmpfs", 0, "size=64k");
        ::umount2(QFile::encodeName(probe.path()).constData(), MNT_DETACH);
        return failure;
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
    if (refusal == Refusal::FullDisk) mountOrThrow(folder, "tmpfs", 0, "size=4194304");
    else mountOrThrow(folder, nullptr, MS_BIND);
}

RefusingFolder::~RefusingFolder()
{
    ::umount2(QFile::encodeName(QDir(folder_).absolutePath()).constData(), MNT_DETACH);
}

void RefusingFolder::refuse()
{
    if (refusal_ == Refusal::ReadOnly) return mountOrThrow(folder_, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY);
    QFile filler(folder_ + QStringLiteral("/filler"));
    filler.open(QIODevice::Append);
    // Whole blocks, then the single bytes that still fit.
    for (const QByteArray block : {QByteArray(4096, 'x'), QByteArray("x")})
        while (filler.write(block) == block.size() && filler.flush()) {}
}

void RefusingFolder::allowWrites()
{
    if (refusal_ == Refusal::ReadOnly) mountOrThrow(folder_, nullptr, MS_REMOUNT | MS_BIND);
    else QFile::remove(folder_ + QStringLiteral("/filler"));
}

QString RefusingFolder::databaseReason() const
{
    return refusal_ == Refusal::FullDisk
               ? QStringLiteral("磁盘已满，数据没有写入：请腾出磁盘空间后再试")
               : QStringLiteral("数据文件只能读不能写：请让数据文件夹和数据文件可以写入（检查权限或共享设置）");
}

#include "platform/db/enginefailure.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <cerrno>
#include <sqlite3.h>
#include <unistd.h>

namespace db::detail {

namespace {

Q_LOGGING_CATEGORY(developerLog, "halvex.db")

// Whether the data file is there but it or its folder cannot be written now
// (a share remounted read-only, a permission taken away since it was opened).
bool refusesWrites(const QString& file)
{
    if (file.isEmpty()) return false;
    const QByteArray path = QFile::encodeName(file);
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    return ::access(path.constData(), F_OK) == 0
        && (::access(path.constData(), W_OK) != 0 || ::access(folder.constData(), W_OK) != 0);
}

// The operator's words for each failure the engine reports: what went wrong
// and, where the operator can act, what to do. A file the engine could not
// make or write (its journal in a folder that became read-only, a disk that
// filled) is said by what the system refused, or by what the data file and
// its folder allow at that moment: the engine's system error tells only its
// last try, which for a journal it could not make is the same journal opened
// read-only, "no such file".
const char* wordsFor(int code, int systemError, const QString& engineText, const QString& file)
{
    if (code == SQLITE_CANTOPEN || code == SQLITE_IOERR) {
        if (systemError == ENOSPC) code = SQLITE_FULL;
        else if (systemError == EROFS || systemError == EACCES || systemError == EPERM || refusesWrites(file))
            code = SQLITE_READONLY;
    }
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "数据库正忙，另一个程序正在使用它";
    case SQLITE_FULL: return "磁盘已满，数据没有写入：请腾出磁盘空间后再试";
    case SQLITE_CANTOPEN: return "无法打开数据文件：请检查数据文件夹是否存在、能否访问";
    case SQLITE_READONLY:
    case SQLITE_PERM: return "数据文件只能读不能写：请让数据文件夹和数据文件可以写入（检查权限或共享设置）";
    case SQLITE_NOTADB: return "这个文件不是本系统的数据文件，或已损坏：请换回备份的数据文件";
    case SQLITE_CORRUPT: return "数据文件已损坏：请换回备份的数据文件";
    case SQLITE_IOERR: return "读写数据文件时出错：请检查磁盘或网络连接后再试";
    case SQLITE_NOMEM: return "内存不足：请关闭其他程序后再试";
    case SQLITE_TOOBIG: return "数据太大，数据库无法存放";
    case SQLITE_CONSTRAINT: return "数据库拒绝了这项更改：它不符合数据表的规则";
    case SQLITE_ERROR:
        if (engineText.startsWith(QLatin1String("no such table")))
            return "数据文件中缺少数据表：这个数据文件不完整或不是本系统的，请换回备份的数据文件";
        if (engineText.startsWith(QLatin1String("no such column")))
            return "数据文件中没有查询所用的字段：查询的字段不对，或这个数据文件不完整";
        return "数据库无法执行这项操作：查询的写法不对";
    default: return "数据库无法完成这项操作";
    }
}

// What kind of failure the engine's primary result code is: the file held
// elsewhere, the disk or the share refusing it now, or anything else (among
// them a damaged file and a statement the engine refuses).
Error::Kind kindOf(int code)
{
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Error::Kind::Busy;
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM: return Error::Kind::Refused;
    default: return Error::Kind::Other;
    }
}

// The statement with every quoted text replaced by '?': the log shows what
// was run, never a value typed into it (a password, a customer's number).
QString withoutTexts(const QString& statement)
{
    static const QRegularExpression quoted(QStringLiteral("'(?:[^']|'')*'"));
    return QString(statement).replace(quoted, QStringLiteral("'?'"));
}

} // namespace

Error failure(const QString& words, const QString& detail, Error::Kind kind)
{
    qCWarning(developerLog).noquote() << words << "|" << detail;
    return Error(words, kind);
}

Error engineFailure(int code, int systemError, const QString& engineText, const QString& statement, const QString& file)
{
    const Error::Kind kind = kindOf(code);
    QString detail = engineText;
    if (!statement.isEmpty()) detail += QStringLiteral(" (") + withoutTexts(statement) + QLatin1Char(')');
    return failure(QString::fromUtf8(wordsFor(code, systemError, engineText, file)), detail, kind);
}

} // namespace db::detail

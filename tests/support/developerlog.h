#pragma once
// What the database layer writes to the developer log (category "halvex.db")
// while the object lives: the engine's text and the failed statement.
#include <QString>
#include <QStringList>
#include <QtGlobal>

class DeveloperLog {
public:
    DeveloperLog() : previous_(qInstallMessageHandler(keep)) { lines().clear(); }
    ~DeveloperLog() { qInstallMessageHandler(previous_); }
    DeveloperLog(const DeveloperLog&) = delete;
    DeveloperLog& operator=(const DeveloperLog&) = delete;

    QString text() const { return lines().join(QLatin1Char('\n')); }
    void clear() { lines().clear(); }

private:
    static QStringList& lines()
    {
        static QStringList kept;
        return kept;
    }
    static void keep(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        if (context.category && QLatin1String(context.category) == QLatin1String("halvex.db")) lines() << text;
    }
    QtMessageHandler previous_;
};

#pragma once
// Another workstation in the middle of a write: while it lives, a second
// connection holds the main database (or the SMS database beside it) and
// every other connection waits only briefly before it fails as busy. A write
// lock (Hold::Write, a colleague's save under way) still lets others read;
// Hold::Exclusive (a save committing, or BEGIN EXCLUSIVE) stops reads too.
// ColleagueCommitting is a colleague's process saving back to back.
#include "common/database.h"
#include "tests/support/patience.h"

#include <QProcess>

class OtherWorkstationWriting {
public:
    enum class Hold { Write, Exclusive };
    enum class File { Main, Sms };

    explicit OtherWorkstationWriting(Hold hold = Hold::Write, File file = File::Main)
        : connection_(file == File::Main ? database::openMain() : database::openSms())
    {
        // The hold is taken with a test's patience: a read of the program's
        // own threads (the call monitor's) may be under way, and take long
        // on a busy machine.
        db::setBusyWaitForTests(patience::kMs);
        if (hold == Hold::Exclusive)
            connection_->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        else
            connection_->beginTrans();
        connection_->execute(file == File::Main ? QStringLiteral("update JSQ set LSH = LSH")
                                                : QStringLiteral("update sms set RecState = RecState"));
        db::setBusyWaitForTests(50);
    }
    ~OtherWorkstationWriting()
    {
        connection_->rollbackTrans();
        db::setBusyWaitForTests(0);
    }
    OtherWorkstationWriting(const OtherWorkstationWriting&) = delete;
    OtherWorkstationWriting& operator=(const OtherWorkstationWriting&) = delete;

private:
    std::unique_ptr<db::Connection> connection_;
};

// A colleague's workstation committing small transactions back to back, as
// a process of its own (the stock sqlite3 shell, waiting for the file as a
// workstation of this program does), until it is ended. Each commit runs
// `update` (by default it counts up the order counter).
class ColleagueCommitting {
public:
    explicit ColleagueCommitting(const QString& file, const QByteArray& update = "UPDATE JSQ SET LSH=LSH+1")
    {
        QByteArray script = ".timeout 8000\n";
        for (int i = 0; i < kCommits; ++i) script += "BEGIN IMMEDIATE; " + update + "; COMMIT;\n";
        shell_.start(QStringLiteral("/usr/bin/sqlite3"), {file});
        shell_.waitForStarted();
        shell_.write(script);
        shell_.closeWriteChannel();
    }
    ~ColleagueCommitting()
    {
        shell_.kill();
        shell_.waitForFinished();
    }
    ColleagueCommitting(const ColleagueCommitting&) = delete;
    ColleagueCommitting& operator=(const ColleagueCommitting&) = delete;

    bool running() const { return shell_.state() == QProcess::Running; }

private:
    static constexpr int kCommits = 50000;
    QProcess shell_;
};

#pragma once
// A clerk's data folder the test makes refuse writes, and keys typed into the real boxes.
#include "tests/support/mounts.h"
#include "common/database.h"
#include "common/mymode.h"

#include <QFile>
#include <QTest>
#include <memory>

// Copies the main and SMS databases, files no connection has opened yet, into
// `folder` and points Mymode::ConnectString there as at a shared folder.
inline void useDataFolder(const QString& folder)
{
    for (const QString file : {QStringLiteral("/hvcrm.hvd"), QStringLiteral("/SMS.mdb")})
        QFile::copy(database::localDataFolder() + file, folder + file);
    Mymode::ConnectString = database::connectStringFor(folder);
}

// The data files put in `folder` by useDataFolder, the folder then refused.
inline std::unique_ptr<RefusingFolder> useRefusingDataFolder(const QString& folder, Refusal refusal)
{
    auto refusing = std::make_unique<RefusingFolder>(folder, refusal);
    useDataFolder(folder);
    refusing->refuse();
    return refusing;
}

// Types `text` key by key into the box, emptied first and given the focus.
inline void typeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    QMetaObject::invokeMethod(box, "clear");   // a slot of QLineEdit and QPlainTextEdit alike
    for (const QChar character : text) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(character), {});
}

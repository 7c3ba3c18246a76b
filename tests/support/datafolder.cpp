/*
 * Points the program at a test data folder by copying the main and SMS databases into it from the
 * local data folder and setting Mymode::ConnectString to it. useRefusingDataFolder copies the
 * files in before calling refuse(). typeInto empties a line or plain-text box, then sends each
 * character as its own key click.
 */
#include "tests/support/datafolder.h"

#include "common/database.h"
#include "common/mymode.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

void useDataFolder(const QString& folder)
{
    for (const QString file : {QStringLiteral("/hvcrm.hvd"), QStringLiteral("/SMS.mdb")})
        QFile::copy(database::localDataFolder() + file, folder + file);
    Mymode::ConnectString = database::connectStringFor(folder);
}

std::unique_ptr<RefusingFolder> useRefusingDataFolder(const QString& folder, Refusal refusal)
{
    auto refusing = std::make_unique<RefusingFolder>(folder, refusal);
    useDataFolder(folder);
    // Refused only after the copies are in place, so the files exist but cannot be written.
    refusing->refuse();
    return refusing;
}

void typeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->clear();
    if (auto* area = qobject_cast<QPlainTextEdit*>(box)) area->clear();
    for (const QChar character : text) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(character), {});
}

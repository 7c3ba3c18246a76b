#pragma once
// A data file made with the system's own schema, empty, in a folder of its
// own that goes with it. A benchmark fills it once and keeps it for the run.
#include "common/database.h"
#include "common/schema.h"
#include "platform/db/connection.h"

#include <QString>
#include <QTemporaryDir>

class FreshFile {
public:
    FreshFile()
    {
        db::createDatabase(database::mainFileIn(dir_.path()), schema::mainDatabase());
        connectString_ = database::connectStringFor(dir_.path());
    }
    const QString& connectString() const { return connectString_; }
    // The data file's path, for a plain handle.
    QString file() const { return db::dataSourceOf(connectString_); }
    // A file of that name beside the data file.
    QString beside(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString connectString_;
};

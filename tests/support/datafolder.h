#pragma once
// Working as a clerk does on a data folder the test makes refuse writes (a
// small disk, a read-only folder: tests/support/mounts.h): the data files
// copied there and the connect string pointed at them, keys typed into the
// real boxes.
#include "tests/support/mounts.h"

#include <QString>
#include <memory>

class QWidget;

// Copies the main and SMS databases of the program's data folder into
// `folder` and points Mymode::ConnectString there, as the work mode points it
// at a shared folder. The copies are files no connection has opened yet.
void useDataFolder(const QString& folder);

// The data files put in `folder` as useDataFolder puts them, the folder then
// refusing writes as `refusal` says.
std::unique_ptr<RefusingFolder> useRefusingDataFolder(const QString& folder, Refusal refusal);

// Types `text` key by key into the box, emptied first and given the focus.
void typeInto(QWidget* box, const QString& text);

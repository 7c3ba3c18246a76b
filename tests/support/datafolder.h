#pragma once
// Working as a clerk does on a data folder the test makes refuse writes (a
// small disk, a read-only folder: tests/support/mounts.h): the data files
// copied there and the connect string pointed at them, keys typed into the
// real boxes.
#include <QString>

class QWidget;

// Copies the main and SMS databases of the program's data folder into
// `folder` and points Mymode::ConnectString there, as the work mode points it
// at a shared folder. The copies are files no connection has opened yet.
void useDataFolder(const QString& folder);

// Types `text` key by key into the box, emptied first and given the focus.
void typeInto(QWidget* box, const QString& text);

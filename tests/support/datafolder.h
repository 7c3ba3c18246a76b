#pragma once
// A clerk's data folder the test makes refuse writes, and keys typed into the real boxes.
#include "tests/support/mounts.h"

#include <QString>
#include <memory>

class QWidget;

// Copies the main and SMS databases into `folder`, files no connection has
// opened yet, and points Mymode::ConnectString there as at a shared folder.
void useDataFolder(const QString& folder);

// The data files put in `folder` by useDataFolder, the folder then refused.
std::unique_ptr<RefusingFolder> useRefusingDataFolder(const QString& folder, Refusal refusal);

// Types `text` key by key into the box, emptied first and given the focus.
void typeInto(QWidget* box, const QString& text);

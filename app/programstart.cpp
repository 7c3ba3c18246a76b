/*
 * Runs the start steps in a fixed order: the data files are readied first, then the window kinds
 * are defined, and then the login window is opened by name.
 */
#include "app/programstart.h"

#include "app/programwindows.h"
#include "common/firststart.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/windows.h"

void startProgram()
{
    ui::showWaitsForTheDataFile();
    firststart::ensureDatabases();
    defineProgramWindows();
    ui::Windows::open(QStringLiteral("frmLogin"));
}

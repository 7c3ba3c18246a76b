// Test main: the QApplication exists before any widget, on the desktop the
// environment asks for (headless unless HALVEX_TEST_DESKTOP names one); the locale is
// Chinese, touch panning is off and waits for the data file show, as in the
// program; every window kind is defined once for the whole run. Each test
// program keeps the per-user settings in a folder of its own, so that test
// programs run side by side never read what another one wrote.
#include "app/programwindows.h"
#include "platform/ui/touchpanning.h"
#include "platform/ui/translations.h"
#include "platform/ui/waitcursor.h"
#include "tests/support/testdesktop.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const TestDesktop desktop;
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    QApplication app(argc, argv);
    ui::useChineseLocale();
    ui::turnOffTouchPanning();
    ui::showWaitsForTheDataFile();
    defineProgramWindows();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#pragma once
// An event filter that watches the whole application, installed once however
// often it is asked for: the window layer's watches of what the operator does.
#include <QCoreApplication>
#include <QPointer>

namespace ui {

template <class Filter>
void filterApplicationOnce()
{
    static QPointer<Filter> installed;
    QCoreApplication* application = QCoreApplication::instance();
    if (installed || !application) return;
    installed = new Filter;
    installed->setParent(application);
    application->installEventFilter(installed);
}

} // namespace ui

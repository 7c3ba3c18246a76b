#pragma once
// The clerk's keyboard and mouse on a real X display (see TestDesktop): each
// key and click goes into the X server's input queue, as the hardware's do,
// and the server gives it to whichever window its window manager (or the
// program, on a bare display) has given the keyboard or shows at that place.
#include <QChar>
#include <QPoint>
#include <QString>

class QWidget;

namespace desktopinput {

// The key `key` (a Qt::Key; 0 for `character`'s own) pressed and let go
// with the modifiers held; false, with `why` said, for a key this keyboard
// has none for (a character only an input method types).
bool key(int key, Qt::KeyboardModifiers modifiers, QChar character, QString& why);
// `count` clicks of the left button at `at` within `control`, where the
// control is in sight; false, with `why` said, when another window covers
// that place.
bool click(QWidget* control, QPoint at, int count, QString& why);

} // namespace desktopinput

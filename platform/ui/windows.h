#pragma once
// The window layer: one window of each kind, loaded once and brought to the
// front when opened again; "loaded unseen" when code touches a window that is
// not loaded; the loaded windows in loading order. Windows are defined by
// their kind name, so a window opens a window of another folder by name.
#include "platform/ui/form.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

class Windows {
public:
    using Factory = std::function<std::unique_ptr<Form>()>;

    // Makes a window kind known to the layer (each folder defines its own).
    static void define(const QString& kind, Factory factory);
    static bool isDefined(const QString& kind);
    // Every kind defined, in name order.
    static QStringList kinds();

    // Loads the window when it is not loaded, shows it modeless and brings it
    // to the front; while an Unasked lives, without the keyboard. The
    // opening is for no window (see askedBy).
    static Form* open(const QString& kind);
    // open, for `asker`: the window whose button opened it, which it then
    // serves; a picker hands its pick there and nowhere else.
    static Form* openFor(const QString& kind, Form* asker);
    // The window the last opening of `form` was for, while that window is
    // loaded and shown (a minimised one counts); nullptr when that opening was
    // for no window (the main menu, a list's command) or the window has been
    // closed or hidden since. Every opening replaces what the one before named,
    // so a window never serves one that asked at an earlier opening.
    static Form* askedBy(const Form* form);
    // The loaded window of that kind, loading it unseen when it is not loaded.
    static Form* get(const QString& kind);
    // The loaded window of that kind, or nullptr.
    static Form* loaded(const QString& kind);
    // A new window of that kind each time (the call monitor's pop-ups), loaded
    // and shown; `beforeLoad` is given the window before its load step runs
    // (to hand it what it is to show).
    static Form* openNew(const QString& kind, const std::function<void(Form&)>& beforeLoad = {});
    // Makes a window of that kind now, neither loaded nor shown, for the next
    // openNew of the kind: a pop-up that must show the moment it is asked for
    // (the caller's card) then costs its load alone. One waits per kind.
    static void prepareNew(const QString& kind);
    // Shows a window from inside its own load step and lets it paint, so that
    // it is on screen while the rest of the load waits (for the data file
    // another workstation holds); its open then only brings it to the front.
    static void showWhileLoading(Form* form);

    // Runs the window's unload handling and discards it.
    static void unload(Form* form);
    static void unload(const QString& kind);
    // Every loaded window, in loading order.
    static std::vector<Form*> all();
    // Of the windows in sight (shown, not minimised) that `which` accepts, the
    // one the operator used last: clicked or typed into, or brought to the
    // front by an opener; nullptr when none is in sight. A window the events
    // of an action under way brought to the front (a caller's card popped up
    // while the action waits) is in sight once the action has ended.
    static Form* lastUsed(const std::function<bool(const Form*)>& which);
    // Marks the window used now, for a use it tells itself (the choice of a
    // row in one of its controls), and returns the number of that use, to set
    // against useOf of other windows: the higher number is the later use.
    static quint64 markUsed(const Form* form);
    // The number of the window's last use, counted in uses of any window; 0
    // when it was never used or is not loaded.
    static quint64 useOf(const Form* form);
    // Unloads every window and discards those prepared (tests, program end).
    static void unloadAll();

    template <class T>
    static T* get(const QString& kind) { return dynamic_cast<T*>(get(kind)); }
    template <class T>
    static T* loaded(const QString& kind) { return dynamic_cast<T*>(loaded(kind)); }

    // While it lives the program brings windows up on its own, unasked by the
    // operator (a timer's tick, a call the call monitor took): a window opened
    // or brought to the front meanwhile shows and comes forward without taking
    // the keyboard from the window in use, so no key typed there lands in it
    // (a blank would press its button). A window the operator opens takes it.
    class Unasked {
    public:
        Unasked();
        ~Unasked();
        Unasked(const Unasked&) = delete;
        Unasked& operator=(const Unasked&) = delete;
    };
};

} // namespace ui

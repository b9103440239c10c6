/*
 * Each eAction keeps a hidden record of the map it was made with, which actionMap reads back. This
 * file also holds the one cursor set and the one shortcut set that widgets compare event actions
 * against.
 */
#include "standin/widgets/actions.h"

#include "host/eaction.h"
#include "standin/widgets/readback.h"

struct eAction::Impl {
  static const Impl& of(const eAction& action) { return *action.d; }
  eActionMap* map;
};

eAction::eAction(eActionMap& map) : d(new Impl{&map}) {}

eAction::~eAction() { delete d; }

const eActionMap* standin::actionMap(const eAction& action) { return eAction::Impl::of(action).map; }

// Widgets match events by address, as in `event.action == &i_cursorActions->ok`. That only works
// because each set exists once.
static cursorActions theCursorActions;
static shortcutActions theShortcutActions;
cursorActions* const i_cursorActions = &theCursorActions;
shortcutActions* const i_shortcutActions = &theShortcutActions;

/*
 * Delivers remote keys and typed characters to the innermost modal window. An action event goes
 * first to the focused widget, and then to the window only if the widget did not take it and the
 * window holds the key's action map. Typed characters go only to the focused widget, as key
 * events.
 */
#include "standin/keys/remote.h"

#include <algorithm>

#include "host/eaction.h"
#include "host/elistbox.h"
#include "host/etextinputfield.h"
#include "standin/widgets/actions.h"
#include "standin/widgets/readback.h"
#include "standin/widgets/windows.h"

namespace standin {

int deliver(eWidget& widget, const eWidgetEvent& event) {
  // eventFilter is asked first, and eventHandler runs only when the filter did not take the event.
  return widget.eventFilter(event) || widget.eventHandler(event);
}

const eAction* actionOf(Key key) {
  switch (key) {
    case Key::up:
      return &i_cursorActions->up;
    case Key::down:
      return &i_cursorActions->down;
    case Key::left:
      return &i_cursorActions->left;
    case Key::right:
      return &i_cursorActions->right;
    case Key::ok:
      return &i_cursorActions->ok;
    case Key::exit:
      return &i_cursorActions->cancel;
    case Key::red:
      return &i_shortcutActions->red;
    case Key::green:
      return &i_shortcutActions->green;
    case Key::yellow:
      return &i_shortcutActions->yellow;
    case Key::blue:
      return &i_shortcutActions->blue;
  }
  // Reached only for a value outside the listed keys.
  return nullptr;
}

namespace {
// Every window takes the cursor actions; other maps only once added.
bool windowTakes(eWidget* window, const eAction* action) {
  const auto& maps = standin::actionMaps(*window);
  return standin::actionMap(*action) == &i_cursorActions->map ||
         std::find(maps.begin(), maps.end(), standin::actionMap(*action)) != maps.end();
}
}  // namespace

void pressKey(Key key) {
  eWidget* window = innermostModal();
  if (!window) return;
  const eAction* action = actionOf(key);
  eWidgetEvent event(eWidgetEvent::evtAction, action);
  if (eWidget* focus = standin::focus(*window); focus && deliver(*focus, event)) return;
  if (windowTakes(window, action)) deliver(*window, event);
}

void typeChar(char c) {
  eWidget* window = innermostModal();
  if (!window || !standin::focus(*window)) return;
  // The cast keeps bytes above 0x7f from sign-extending into negative codes.
  deliver(*standin::focus(*window), eWidgetEvent(eWidgetEvent::evtKey, static_cast<unsigned char>(c)));
}

bool fieldEditing() {
  eWidget* window = innermostModal();
  auto* field = window ? dynamic_cast<eTextInputField*>(standin::focus(*window)) : nullptr;
  // True only while the focused widget is a text input field that is editing.
  return field && standin::isEditing(*field);
}

bool listFocused() {
  eWidget* window = innermostModal();
  return window && dynamic_cast<eListBoxBase*>(standin::focus(*window));
}

}  // namespace standin

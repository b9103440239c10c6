#pragma once

// Remote-control keys as the front ends and tests feed them.

class eAction;
class eWidget;
struct eWidgetEvent;

namespace standin {
enum class Key { up, down, left, right, ok, exit, red, green, yellow, blue };

// Delivers an event to one widget: first its filter, then its handler;
// non-zero when one of them took it.
int deliver(eWidget& widget, const eWidgetEvent& event);

// The action a key stands for.
const eAction* actionOf(Key key);

// Delivers a key to the innermost modal window: its focused widget first,
// then the window itself for the actions of the maps it takes.
void pressKey(Key key);
// Types one character into the focused widget of the innermost modal window.
void typeChar(char c);

// Whether the innermost window's focused widget is an input field that edits.
bool fieldEditing();
// Whether the innermost window's focused widget is a list box.
bool listFocused();

}  // namespace standin

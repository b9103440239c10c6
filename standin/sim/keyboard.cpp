/*
 * Maps PC keys and typed characters onto the remote's keys: arrows, Enter and Escape go straight
 * across, and F1 to F4 are the colour keys. Backspace and printable characters depend on
 * fieldEditing(): while a field edits they are text; otherwise Backspace is Exit and r, g, y and b
 * are the colour keys.
 */
#include "standin/sim/keyboard.h"

#include "standin/input.h"

void pressPcKey(PcKey key) {
  switch (key) {
    case PcKey::up:
      return pressKey(Key::up);
    case PcKey::down:
      return pressKey(Key::down);
    case PcKey::left:
      return pressKey(Key::left);
    case PcKey::right:
      return pressKey(Key::right);
    case PcKey::enter:
      return pressKey(Key::ok);
    case PcKey::escape:
      return pressKey(Key::exit);
    case PcKey::backspace:
      return fieldEditing() ? typeChar('\b') : pressKey(Key::exit);
    case PcKey::f1:
      return pressKey(Key::red);
    case PcKey::f2:
      return pressKey(Key::green);
    case PcKey::f3:
      return pressKey(Key::yellow);
    case PcKey::f4:
      return pressKey(Key::blue);
  }
}

void typePcChar(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte == 0x7f) return;  // control characters are keys, not text
  if (fieldEditing()) return typeChar(c);
  // Outside an edit, any other printable character does nothing.
  switch (c) {
    case 'r':
      return pressKey(Key::red);
    case 'g':
      return pressKey(Key::green);
    case 'y':
      return pressKey(Key::yellow);
    case 'b':
      return pressKey(Key::blue);
    default:
      return;
  }
}

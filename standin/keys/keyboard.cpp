#include "standin/keys/keyboard.h"

#include "standin/keys/remote.h"

void pressPcKey(PcKey key) {
  switch (key) {
    case PcKey::up:
      return standin::pressKey(standin::Key::up);
    case PcKey::down:
      return standin::pressKey(standin::Key::down);
    case PcKey::left:
      return standin::pressKey(standin::Key::left);
    case PcKey::right:
      return standin::pressKey(standin::Key::right);
    case PcKey::enter:
      return standin::pressKey(standin::Key::ok);
    case PcKey::escape:
      return standin::pressKey(standin::Key::exit);
    case PcKey::backspace:
      return standin::fieldEditing() ? standin::typeChar('\b') : standin::pressKey(standin::Key::exit);
    case PcKey::f1:
      return standin::pressKey(standin::Key::red);
    case PcKey::f2:
      return standin::pressKey(standin::Key::green);
    case PcKey::f3:
      return standin::pressKey(standin::Key::yellow);
    case PcKey::f4:
      return standin::pressKey(standin::Key::blue);
  }
}

void typePcChar(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte == 0x7f) return;  // control characters are keys, not text
  if (standin::fieldEditing()) return standin::typeChar(c);
  // Elsewhere a letter is a colour key only on the list: typed into a field
  // that does not edit yet, it must not delete or save anything.
  if (!standin::listFocused()) return;
  switch (c) {
    case 'r':
      return standin::pressKey(standin::Key::red);
    case 'g':
      return standin::pressKey(standin::Key::green);
    case 'y':
      return standin::pressKey(standin::Key::yellow);
    case 'b':
      return standin::pressKey(standin::Key::blue);
    default:
      return;
  }
}

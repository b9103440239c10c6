#pragma once

// The PC keyboard as the remote control, one map for the window and the
// terminal: arrows, Enter for OK, Escape (and Backspace while no input
// field edits) for Exit, F1 to F4, or r g y b while a list has the focus,
// for the colour keys; other characters go into the field that edits.
enum class PcKey { up, down, left, right, enter, escape, backspace, f1, f2, f3, f4 };

// A key that types no character.
void pressPcKey(PcKey key);
// A typed character, in ISO-8859-1 as the widgets take it.
void typePcChar(char c);

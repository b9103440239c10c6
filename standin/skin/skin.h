#pragma once

namespace standin {

// Sets one value of the active skin, as a skin file line would.
void setSkinValue(const char* name, int value);
// Forgets every value: each query gives its default again.
void clearSkinValues();

// Colours of the active skin, as 0xAARRGGBB; black for a name it does not define.
bool hasSkinColor(const char* name);
unsigned skinColor(const char* name);
// Whether the skin has a decoration of that name for widgets to load.
bool hasSkinDecoration(const char* name);

// Loads skin values ("name = integer" lines, '#' starts a comment) into the
// active skin; false when the file cannot be read or holds a bad line.
bool loadSkinFile(const char* path);

}  // namespace standin

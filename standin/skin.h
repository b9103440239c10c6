#pragma once

namespace standin {

// Sets one value of the active skin, as a skin file line would.
void setSkinValue(const char* name, int value);
// Forgets every value: each query gives its default again.
void clearSkinValues();

// Loads skin values ("name = integer" lines, '#' starts a comment) into the
// active skin; false when the file cannot be read or holds a bad line.
bool loadSkinFile(const char* path);

}  // namespace standin

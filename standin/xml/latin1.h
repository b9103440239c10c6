#pragma once

// UTF-8 text read as the ISO-8859-1 bytes that the host's texts are.

namespace standin {

// What nextLatin1 gives for a character that ISO-8859-1 has no byte for.
constexpr unsigned notLatin1 = 0x100;

// The character at `p` in NUL-terminated UTF-8, and `p` moved past it: its
// code where that is below 0x100, else notLatin1. A stray continuation byte
// counts as part of the character before it.
unsigned nextLatin1(const unsigned char*& p);

}  // namespace standin

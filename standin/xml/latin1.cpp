#include "standin/xml/latin1.h"

namespace standin {

unsigned nextLatin1(const unsigned char*& p) {
  unsigned lead = *p++;
  if (lead < 0x80) return lead;
  // U+0080 to U+00FF are the two-byte sequences that start with C2 or C3.
  unsigned code =
      (lead == 0xC2 || lead == 0xC3) && (*p & 0xC0) == 0x80 ? ((lead & 0x03) << 6) | (*p & 0x3F) : notLatin1;
  while ((*p & 0xC0) == 0x80) ++p;
  return code;
}

}  // namespace standin

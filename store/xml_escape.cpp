#include "store/xml_escape.h"

namespace {
// Per byte, the reference that it becomes, "" for one that is left out,
// null for one written unchanged: one look-up a byte.
struct References {
  constexpr References() : of() {
    for (int c = 0; c < 0x20; ++c) of[c] = "";
    of[int('\t')] = "&#9;";
    of[int('\n')] = "&#10;";
    of[int('\r')] = "&#13;";
    of[int('&')] = "&amp;";
    of[int('<')] = "&lt;";
    of[int('>')] = "&gt;";
    of[int('"')] = "&quot;";
  }
  const char* of[256];
};
constexpr References references;
}  // namespace

void appendXmlEscaped(eString& out, const eString& value) {
  // Runs of plain bytes go in whole: most values are nothing else.
  const char* plain = value.data();
  const char* end = plain + value.size();
  for (const char* p = plain; p != end; ++p) {
    const char* reference = references.of[static_cast<unsigned char>(*p)];
    if (!reference) continue;
    out.append(plain, size_t(p - plain));
    out += reference;
    plain = p + 1;
  }
  out.append(plain, size_t(end - plain));
}

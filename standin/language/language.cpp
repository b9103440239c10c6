#include "standin/language/language.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>

namespace standin {

namespace {
bool given(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}
}  // namespace

bool useTranslations(const char* catalogues) {
  // The messages' locale as any program takes it. The C library ignores
  // LANGUAGE in the plain locale, which is what a machine without a locale
  // setting, or with one that is not installed, has: there the plain
  // locale's UTF-8 twin lets LANGUAGE choose. A plain locale named on
  // purpose stays, and with it the texts as written.
  bool usable = true;
  const char* locale = std::setlocale(LC_MESSAGES, "");
  if (!locale || (!given("LC_ALL") && !given("LC_MESSAGES") && !given("LANG"))) {
    std::setlocale(LC_MESSAGES, "C");
    usable = std::setlocale(LC_MESSAGES, "C.UTF-8") || !given("LANGUAGE");
  }
  textdomain(DORVANE_TEXT_DOMAIN);
  bindtextdomain(DORVANE_TEXT_DOMAIN, catalogues);
  // The screen's texts are ISO-8859-1 bytes, whatever the terminal's locale,
  // and so are the catalogues'.
  bind_textdomain_codeset(DORVANE_TEXT_DOMAIN, "ISO-8859-1");
  return usable;
}

}  // namespace standin

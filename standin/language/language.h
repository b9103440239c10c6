#pragma once

// The host's translations, as the device's GUI application sets them up at
// start: its text domain, bound to a folder of message catalogues, in the
// language that the environment names (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
// The plug-in reaches them through the default domain.
namespace standin {

// Reads the environment again on each call. False where LANGUAGE is set but
// cannot take effect: the C library ignores it in the plain "C" locale, and
// "C.UTF-8", which stands in for that one, is not installed.
bool useTranslations(const char* catalogues);

}  // namespace standin

/*
 * Keeps the settings of one process-wide skin: named integers, which setSkinValue, clearSkinValues
 * and loadSkinFile change and queryValue reads with the caller's default, and a colour table fixed
 * at construction. The free functions reach the private maps through Impl::of on getActive(), and
 * decoration names come from a fixed set that skin files do not change.
 */
#include "standin/skin/skin.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "host/eskin.h"

struct eSkin::Impl {
  static Impl& of(eSkin& skin) { return *skin.d; }
  std::map<eString, int> values;  // without a value, a query gives its default
  std::map<eString, unsigned> colors;
};

void standin::setSkinValue(const char* name, int value) {
  eSkin::Impl::of(*eSkin::getActive()).values[name] = value;
}

// Only the integers go; the colour table stays as the constructor set it.
void standin::clearSkinValues() { eSkin::Impl::of(*eSkin::getActive()).values.clear(); }

namespace {
const std::set<eString>& decorations() {
  static const std::set<eString> names = {"eLabel", "eNumber", "eCheckBox", "eListBox", "eStatusBar"};
  return names;
}
}  // namespace

eSkin::eSkin()
    : d(new Impl{{},
                 {{"std_dred", 0xff8b0000},
                  {"std_dgreen", 0xff006400},
                  {"std_dyellow", 0xffb8a000},
                  {"std_dblue", 0xff00008b},
                  {"std_background", 0xff1c2848},
                  {"std_foreground", 0xffffffff},
                  {"std_highlight", 0xff4060a0},
                  {"std_titlebar", 0xff0a1430},
                  {"std_input", 0xff2c3c68},
                  {"std_lowlight", 0xff34466e},
                  {"std_editing", 0xff5a4a20},
                  {"std_cursor", 0xffffd040},
                  {"std_frame", 0xff8898b8},
                  {"std_statusbar", 0xff101c38}}}) {}

eSkin::~eSkin() { delete d; }

// Built on the first call and shared by every function here.
eSkin* eSkin::getActive() {
  static eSkin active;
  return &active;
}

int eSkin::queryValue(const eString& name, int defaultValue) const {
  auto it = d->values.find(name);
  return it == d->values.end() ? defaultValue : it->second;
}

bool standin::hasSkinColor(const char* name) {
  return eSkin::Impl::of(*eSkin::getActive()).colors.count(name) != 0;
}

unsigned standin::skinColor(const char* name) {
  const auto& colors = eSkin::Impl::of(*eSkin::getActive()).colors;
  auto it = colors.find(name);
  return it == colors.end() ? 0xff000000 : it->second;
}

bool standin::hasSkinDecoration(const char* name) { return decorations().count(name) != 0; }

bool standin::loadSkinFile(const char* path) {
  std::ifstream file(path);
  if (!file) return false;
  std::string line;
  while (std::getline(file, line)) {
    // Everything from the first '#' on is dropped, and a line left with no word is skipped.
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::string name, equals;
    int value;
    if (!(fields >> name)) continue;
    // The '=' must stand apart from its neighbours: "step=5" reads as one name and fails here.
    // Values from lines before a bad one stay set, and any words after the integer are ignored.
    if (!(fields >> equals >> value) || equals != "=") return false;
    standin::setSkinValue(name.c_str(), value);
  }
  return true;
}

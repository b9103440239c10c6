#pragma once

#include <map>

#include "api.h"
#include "estring.h"

// Values of the active look.
class HOST_API eSkin {
 public:
  static eSkin* getActive();
  int queryValue(const eString& name, int defaultValue) const;

  // Where the values come from, and the look's colours, are the host's business.
  struct Access;

 private:
  friend struct Access;
  eSkin();
  std::map<eString, int> values;  // without a value, a query gives its default
  std::map<eString, unsigned> colors;
};

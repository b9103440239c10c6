#pragma once

#include "api.h"
#include "estring.h"

// Values of the active look.
class HOST_API eSkin {
 public:
  static eSkin* getActive();
  int queryValue(const eString& name, int defaultValue) const;

  eSkin(const eSkin&) = delete;
  eSkin& operator=(const eSkin&) = delete;

  // Where the values come from, and the look's colours, are the host's business.
  struct Impl;

 private:
  eSkin();
  ~eSkin();
  Impl* d;
};

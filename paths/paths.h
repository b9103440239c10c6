#pragma once

#include "host/estring.h"

namespace paths {

// The device's paths, as messages name them.
constexpr const char listFile[] = "/var/tuxbox/config/dorvane.xml";
constexpr const char captureFile[] = "/tmp/.dorvane";

// The folder under which this build's fixed paths lie: empty on the
// device, a folder of its own for each desktop build of the plug-in. Each
// build defines it in a translation unit of its own.
extern const char root[];

// Where a fixed path lies on this build.
inline eString onDisk(const char* path) { return eString(root) + path; }

}  // namespace paths

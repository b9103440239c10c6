#pragma once

// What the plug-in says and where, as several tests expect it.
#include <cstddef>
#include <string>

namespace messages {
const std::string configFolder = "/var/tuxbox/config";
const std::string unableToOpen = "unable to open\n/var/tuxbox/config/dorvane.xml";
const std::string tooLarge = "list file too large\n/var/tuxbox/config/dorvane.xml";
const std::string notSaved = "list file not completely loaded,\nnot saved";
const std::string couldNotCreate = "sorry, couldn't create\n/var/tuxbox/config/dorvane.xml";
const std::string couldNotWrite = "sorry, couldn't write\n/var/tuxbox/config/dorvane.xml";
}  // namespace messages

constexpr std::size_t MiB = 1 << 20;

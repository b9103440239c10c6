#pragma once

// A case of a table: its name names the test and shows in failures and in
// the test's listing.
#include <ostream>
#include <string>
#include <utility>

struct NamedCase {
  const char* name;
  friend std::ostream& operator<<(std::ostream& out, const NamedCase& c) { return out << c.name; }
};

// Names each test of INSTANTIATE_TEST_SUITE_P(..., caseName) after its case.
inline constexpr auto caseName = [](const auto& info) { return std::string(info.param.name); };

// A case of a wide table, filled field by field by name: `Case` derives
// from NamedRow<Case> and gives each field a setter that returns set(...);
// Case::named("Name") starts a row with every field at its default.
template <class Case>
struct NamedRow : NamedCase {
  static Case named(const char* name) {
    Case c{};
    c.name = name;
    return c;
  }

 protected:
  template <class T, class V>
  Case& set(T& field, V&& value) {
    field = std::forward<V>(value);
    return static_cast<Case&>(*this);
  }
};

#pragma once

// The plug-in's session for GoogleTest: what goes wrong on the driver's
// side, and steps or windows left at the end, fail the test.
#include <gtest/gtest.h>

#include <ostream>

#include "standin/view/dump.h"
#include "testkit/named_case.h"
#include "testkit/session.h"

// Failures show byte strings as quoted text.
inline void PrintTo(const eString& bytes, std::ostream* out) { *out << standin::quoted(bytes); }

class Session : public PluginSession {
 public:
  explicit Session(Root root = Root::emptied)
      : PluginSession([](const std::string& problem) { ADD_FAILURE() << problem; }, root) {}
};

// A table of cases, each run in a session of its own; the cases derive
// from NamedCase. INSTANTIATE_TEST_SUITE_P(..., Fixture::caseName) names
// each test after its case.
template <class Case>
class SessionCase : public ::testing::TestWithParam<Case> {
 public:
  static std::string caseName(const ::testing::TestParamInfo<Case>& info) { return ::caseName(info); }

 protected:
  Session session;
};

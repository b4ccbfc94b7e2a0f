// A window size as a failing test and `--gtest_list_tests` print it ("812x568"), rather than
// a dump of its bytes. In the toolkit's namespace (the global one), where the test framework
// looks for it.
#pragma once

#include <QSize>
#include <ostream>

inline void PrintTo(const QSize& size, std::ostream* out) {
  *out << size.width() << "x" << size.height();
}

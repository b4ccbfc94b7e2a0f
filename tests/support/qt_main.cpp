#include <gtest/gtest.h>

#include <QApplication>

// Fontconfig keeps its configuration and font cache, made when Qt first lays out text, until the
// process ends; the leak check of a Qt test program knows it without being told.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

// The Qt tests of a program share one application object, on the offscreen platform unless told
// otherwise. Listing the cases makes none, so the build can list them anywhere.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}

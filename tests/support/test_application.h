// The one QApplication of a window test program, made on first use and ended before the program
// exits. Left to exit(), the toolkit goes down in the order of the static destructors: Qt 6.8
// then delivers the deletions still posted (a destroyed window's widgets) into the platform
// plugin it has already unloaded, and the program crashes or hangs after its tests passed.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>

namespace test_support {

// Delivers the deletions still posted, then deletes the application.
inline void EndTestApplication() {
  if (!QCoreApplication::instance()) return;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete QCoreApplication::instance();
}

// Made on first use, ended when GoogleTest tears down after the last test (an environment added
// during the run is torn down like one added before it).
inline QApplication& TestApplication(const char* name) {
  struct Ending : testing::Environment {
    void TearDown() override { EndTestApplication(); }
  };
  static int argc = 1;
  static char* argv[] = {const_cast<char*>(name), nullptr};
  static QApplication* app = [] {
    testing::AddGlobalTestEnvironment(new Ending);
    return new QApplication(argc, argv);
  }();
  return *app;
}

}  // namespace test_support

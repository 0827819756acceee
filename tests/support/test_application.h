// The one QApplication of a window test program, made on first use and ended before the program
// exits. Left to exit(), the toolkit goes down in the order of the static destructors: Qt 6.8
// then delivers the deletions still posted (a destroyed window's widgets) into the platform
// plugin it has already unloaded, and the program crashes or hangs after its tests passed.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace test_support {

// Deletes the windows the tests left open (with the application gone they would be leaks), delivers
// the deletions still posted, then deletes the application.
inline void EndTestApplication() {
  if (!QCoreApplication::instance()) return;
  // A window deleted with its owner is gone before its turn comes.
  const QWidgetList open = QApplication::topLevelWidgets();
  const QList<QPointer<QWidget>> windows(open.begin(), open.end());
  for (const QPointer<QWidget>& window : windows)
    delete window.data();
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

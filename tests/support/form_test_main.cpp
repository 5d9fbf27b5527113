// Main of the form test programs: one QApplication for all tests, offscreen unless
// the caller chose a platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/qt/form_design.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_window_fit.h"

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // As the program does: an exception out of a window's handler ends at the
  // application object, one font in every window, and every window fitted to its
  // texts and placed as it opens.
  marquill::platform::qt::QtApplication app(argc, argv);
  marquill::platform::qt::InstallDesignFont();
  marquill::platform::qt::InstallWindowFitting();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include <gtest/gtest.h>

#include <QApplication>

#include "ui/kit/qt_translations.h"

namespace {

// A test that switched language leaves Qt's own texts in it; the next one starts in English.
class QtTextsInEnglish : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& /*test*/) override { rolk::use_qt_translations("eng"); }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new QtTextsInEnglish);
  return RUN_ALL_TESTS();
}

#pragma once
// The language file of the list editor and page tests, installed and loaded for each test.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <string>

#include "ui/kit/int_spinbox.h"
#include "ui_test_support.h"

namespace rolk::test {

class ListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install.install("eng", fixture("ui_lists_config.toml"));
    install.start("eng");
  }
  TempInstall install;
};

// Types `text` into a spin box as the user would (replacing what it holds) and leaves it with
// Return, which ends the editing like moving the focus away.
inline void type_into(IntSpinBox* spin, const QString& text) {
  auto* edit = spin->findChild<QLineEdit*>();
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(spin, Qt::Key_Return);
}

}  // namespace rolk::test

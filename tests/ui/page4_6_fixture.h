#pragma once
// What the tests of the skills, mecha and summary pages share: the language file with shown
// names of their own, and small lookups of widgets by object name.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPalette>
#include <QWidget>

#include "fake_dialogs.h"
#include "ui_test_support.h"

namespace rolk::test {

class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install.install("pag", fixture("ui_pages_config.toml"));
    install.start("pag");
  }
  TempInstall install;
  ScopedFakeDialogs fake;
};

template <typename W = QWidget>
W* child(const QWidget* root, const QString& name) {
  W* w = root->findChild<W*>(name);
  EXPECT_NE(w, nullptr) << "no widget named " << name.toStdString();
  return w;
}

inline QString text_of(const QWidget* root, const QString& name) {
  const QLabel* l = child<QLabel>(root, name);
  return l != nullptr ? l->text() : QString();
}

// The text colour a label was given, as "#rrggbb".
inline QString colour_of(const QWidget* w) {
  return w != nullptr ? w->palette().color(QPalette::WindowText).name() : QString();
}

}  // namespace rolk::test

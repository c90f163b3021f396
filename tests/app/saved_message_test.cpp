// Saving straight back to the character's file is confirmed in the status bar, where the file's
// name is readable whole at any window width; choosing the file gives the "Saved" box instead.
#include <QStatusBar>

#include "app_test_support.h"

namespace rolk {
namespace {

using SavedMessageTest = test::AppTest;

TEST_F(SavedMessageTest, QuickSaveNamesTheWholeFileAtEveryWidth) {
  ROLKApp app;
  activate(&app);
  const auto folder = install.path() / std::string(120, 'd');
  std::filesystem::create_directories(folder);
  const std::string name = "Captain Aurelia of the Northern Reach.json";
  const QString path = QString::fromStdString((folder / name).string());
  fake->file_answers = {path};
  app.active_tab()->document().save_as();
  EXPECT_EQ(fake->last().title, "Saved");
  EXPECT_EQ(fake->last().text, "Character saved:\n" + path);

  for (const QSize size : {QSize(1260, 760), app.minimumSize()}) {
    SCOPED_TRACE(size.width());
    app.resize(size);
    QApplication::processEvents();
    app.statusBar()->clearMessage();
    const std::size_t asked = fake->asked.size();
    app.active_tab()->state->body->set(std::to_string(size.width()));
    app.active_tab()->document().save();
    EXPECT_EQ(fake->asked.size(), asked);
    const QString message = app.statusBar()->currentMessage();
    EXPECT_TRUE(message.startsWith("Character saved: ")) << message.toStdString();
    EXPECT_TRUE(message.endsWith("/" + QString::fromStdString(name))) << message.toStdString();
    EXPECT_LE(app.statusBar()->fontMetrics().horizontalAdvance(message), app.statusBar()->width());
  }
}

}  // namespace
}  // namespace rolk

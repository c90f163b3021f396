// Qt's own texts (message-box buttons, file dialogs) follow the language switch, and so do the
// program's file filters.
#include <QDialogButtonBox>
#include <QPushButton>

#include "app_test_support.h"
#include "ui/character_tab.h"

namespace rolk {
namespace {

using QtTextsTest = test::AppTest;

QString cancel_text() {
  QDialogButtonBox box(QDialogButtonBox::Cancel);
  return box.button(QDialogButtonBox::Cancel)->text();
}

TEST_F(QtTextsTest, QtsOwnTextsAndTheFileFiltersFollowTheLanguage) {
  ROLKApp app;
  EXPECT_EQ(cancel_text(), "Cancel");
  app.switch_language("fra");
  EXPECT_EQ(cancel_text(), "Annuler");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), "&Nom de fichier :");

  app.active_tab()->document().save_as();
  ASSERT_FALSE(fake->asked.empty());
  EXPECT_EQ(fake->asked.back().title, "Enregistrer le personnage");
  EXPECT_EQ(fake->asked.back().request.filters,
            (QStringList{"Personnage ROLK (*.json)", "Tous les fichiers (*.*)"}));

  app.switch_language("eng");
  EXPECT_EQ(cancel_text(), "Cancel");
}

}  // namespace
}  // namespace rolk

#include <QApplication>
#include <QTimer>

#include "app/rolk_app.h"
#include "app/startup.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/theme.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  rolk::apply_theme(app);
  const rolk::StartupOutcome outcome = rolk::prepare_startup();
  if (outcome.exit_status) return *outcome.exit_status;

  rolk::ROLKApp window;
  window.show();
  if (outcome.warning) {
    const QString text = QString::fromStdString(*outcome.warning);
    QTimer::singleShot(200, &window, [&window, text] {
      rolk::dialogs().warning(&window, "Multiple default languages", text);
    });
  }
  return QApplication::exec();
}

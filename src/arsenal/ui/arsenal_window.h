#pragma once
// The weapon library window (placeholder until the library is built).
#include <QWidget>

namespace rolk {

class ArsenalHost;

class ArsenalWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ArsenalWindow(ArsenalHost* app);
  // Relabels the window after a language switch.
  void refresh_title();

 private:
  ArsenalHost* app_;
};

}  // namespace rolk

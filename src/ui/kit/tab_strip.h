#pragma once
// A horizontal strip of tab buttons that never squeezes them below a readable width: when they
// no longer fit, arrow buttons appear at its ends and the strip scrolls (arrows, mouse wheel),
// keeping the chosen tab in view. The caller adds its tabs to row() and ends it with a stretch.
#include <QPointer>
#include <QString>
#include <QWidget>

#include "ui/kit/theme.h"

class QAbstractButton;
class QHBoxLayout;
class QPushButton;
class QScrollArea;

namespace rolk {

class TabStrip : public QWidget {
  Q_OBJECT

 public:
  TabStrip(QWidget* parent, Colour background);

  // The widget the tabs are children of, and its layout.
  QWidget* content() const { return content_; }
  QHBoxLayout* row() const { return row_; }

  // Scrolls so that `tab` is wholly visible, now and whenever the strip's geometry changes, until
  // another tab is chosen.
  void keep_visible(QWidget* tab);
  // Moves the view by `pixels`, negative toward the first tab; stops at the ends.
  void scroll_by(int pixels);
  int scroll_pos() const;
  // True while the tabs do not fit and the arrows show.
  bool scrolls() const;
  // Names the arrows for screen readers in the language in force.
  void name_arrows();
  QPushButton* back_arrow() const { return back_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void update_arrows();
  void show_current();
  void scroll_for_wheel(QWheelEvent* event);

  QScrollArea* area_ = nullptr;
  QWidget* content_ = nullptr;
  QHBoxLayout* row_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* forward_ = nullptr;
  QPointer<QWidget> current_;
};

// Shows `text` on `button`, elided in the middle to at most `max_width` pixels; when the text
// ends with `kept_suffix` (an unsaved mark), the suffix always stays whole. The text without the
// suffix becomes the tooltip and, while elided, the accessible name.
void set_elided_text(QAbstractButton* button, const QString& text, int max_width,
                     const QString& kept_suffix = {});

}  // namespace rolk

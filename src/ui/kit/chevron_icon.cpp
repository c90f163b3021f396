#include "ui/kit/chevron_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <algorithm>

namespace rolk {
namespace {

class ChevronEngine : public QIconEngine {
 public:
  ChevronEngine(bool vertical, bool right_to_left) : vertical_(vertical), right_to_left_(right_to_left) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    const QPalette palette = QApplication::palette();
    const QColor colour =
        palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText);
    // Two arrowheads side by side with a gap between, in the middle of the square, drawn
    // pointing right and turned to the direction asked.
    const double side = std::min(rect.width(), rect.height());
    const double unit = side / 8.0;
    QPainterPath path;
    for (const double x : {-2.5, 0.5}) {
      path.moveTo(x * unit, -2 * unit);
      path.lineTo((x + 2) * unit, 0);
      path.lineTo(x * unit, 2 * unit);
    }
    painter->save();
    // Small sizes are drawn unsmoothed: a smoothed one-pixel line there is a grey smudge.
    painter->setRenderHint(QPainter::Antialiasing, side >= 12);
    painter->translate(QRectF(rect).center());
    painter->rotate(vertical_ ? 90 : (right_to_left_ ? 180 : 0));
    painter->setPen(QPen(colour, std::max(1.0, unit * 0.75), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
    painter->restore();
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
  }

  QIconEngine* clone() const override { return new ChevronEngine(vertical_, right_to_left_); }

 private:
  bool vertical_;
  bool right_to_left_;
};

}  // namespace

QIcon chevron_icon(bool vertical, bool right_to_left) {
  return QIcon(new ChevronEngine(vertical, right_to_left));
}

}  // namespace rolk

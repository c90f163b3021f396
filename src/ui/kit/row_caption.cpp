#include "ui/kit/row_caption.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>
#include <utility>

namespace rolk {
namespace {

// Drawn and measured as a label lays out one line of plain text.
constexpr Qt::Alignment ALIGNMENT = Qt::AlignLeft | Qt::AlignVCenter;

// What a label's interface says: static text named by what it shows.
class CaptionInterface : public QAccessibleWidget {
 public:
  explicit CaptionInterface(RowCaption* caption) : QAccessibleWidget(caption, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      return static_cast<const RowCaption*>(widget())->text();
    }
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* caption_interface(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(RowCaption::staticMetaObject.className())) return nullptr;
  auto* caption = qobject_cast<RowCaption*>(object);
  return caption == nullptr ? nullptr : new CaptionInterface(caption);
}

}  // namespace

RowCaption::RowCaption(QWidget* parent, QString text) : QWidget(parent), text_(std::move(text)) {
  static const bool installed = [] {
    QAccessible::installFactory(caption_interface);
    return true;
  }();
  (void)installed;
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize RowCaption::sizeHint() const {
  // Measured left-aligned only, as a label does: centring would round.
  return fontMetrics().boundingRect(0, 0, 2000, 2000, Qt::AlignLeft, text_).size();
}

QSize RowCaption::minimumSizeHint() const { return sizeHint(); }

void RowCaption::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(),
                        static_cast<int>(QStyle::visualAlignment(layoutDirection(), ALIGNMENT)), palette(),
                        isEnabled(), text_, foregroundRole());
}

}  // namespace rolk

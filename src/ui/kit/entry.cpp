#include "ui/kit/entry.h"

#include <QFocusEvent>
#include <algorithm>

namespace rolk {
namespace {

// QLineEdit sizes its text area for seventeen 'x'; the kit asks for a width in '0' digits.
constexpr int QT_DEFAULT_CHARS = 17;

bool breaks_line(QChar c) {
  switch (c.unicode()) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:  // next line
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
      return true;
    default:
      return false;
  }
}

}  // namespace

QString one_line(const QString& text, int* pos) {
  if (std::none_of(text.begin(), text.end(), breaks_line)) {
    return text;
  }
  QString out;
  out.reserve(text.size());
  int moved = pos != nullptr ? *pos : 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      if (pos != nullptr && i < *pos) --moved;  // the pair shrinks to one blank
      continue;                                 // the LF that follows becomes it
    }
    out += breaks_line(c) ? QChar(u' ') : c;
  }
  if (pos != nullptr) *pos = std::clamp(moved, 0, static_cast<int>(out.size()));
  return out;
}

QString bounded_line(const QString& text, qsizetype max_chars) {
  const qsizetype half = std::max<qsizetype>(max_chars / 2, 1);
  if (text.size() <= 2 * half) return one_line(text);
  qsizetype head = half;
  qsizetype tail = text.size() - half;
  // Never half of a surrogate pair.
  if (text[head - 1].isHighSurrogate()) --head;
  if (text[tail].isLowSurrogate()) ++tail;
  return one_line(text.left(head) + QStringLiteral("…") + text.mid(tail));
}

std::string bounded_text(const std::string& text, std::size_t max_bytes) {
  const std::size_t half = std::max<std::size_t>(max_bytes / 2, 1);
  if (text.size() <= 2 * half) return text;
  const auto continuation = [&text](std::size_t at) {
    return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
  };
  // Cut only between whole UTF-8 sequences.
  std::size_t head = half;
  while (head > 0 && continuation(head)) --head;
  std::size_t tail = text.size() - half;
  while (tail < text.size() && continuation(tail)) ++tail;
  return text.substr(0, head) + "…" + text.substr(tail);
}

QValidator::State OneLineValidator::validate(QString& input, int& pos) const {
  input = one_line(input, &pos);
  return Acceptable;
}

Entry::Entry(QWidget* parent, int width_chars) : QLineEdit(parent), width_chars_(std::max(width_chars, 1)) {
  // A field keeps its natural width unless the caller lets it stretch.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The validator keeps no state: one serves every entry (a list holds thousands of them).
  static auto* const shared = new OneLineValidator;  // lives for the process, like the application
  setValidator(shared);
}

QSize Entry::sizeHint() const {
  QSize hint = QLineEdit::sizeHint();
  const QFontMetrics fm(fontMetrics());
  hint.rwidth() += width_chars_ * fm.horizontalAdvance(QLatin1Char('0')) -
                   QT_DEFAULT_CHARS * fm.horizontalAdvance(QLatin1Char('x'));
  return hint;
}

void Entry::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (!shown_from_start_) return;
  shown_from_start_ = false;
  if (event->reason() != Qt::MouseFocusReason && !hasSelectedText()) end(false);
}

}  // namespace rolk

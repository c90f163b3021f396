#pragma once
// Conversions between the core's UTF-8 texts and Qt's strings.
#include <QString>
#include <string>

#include "config/config.h"
#include "config/placeholders.h"

namespace rolk {

inline QString qstr(const std::string& text) { return QString::fromStdString(text); }

// The UI text of `key` in the language in force, or its English fallback.
inline QString ui_text(const char* key, const char* fallback) { return qstr(t(key, fallback)); }

// The same with its {placeholders} filled in.
inline QString ui_filled(const char* key, const char* fallback, const Placeholders& values) {
  return qstr(fill_placeholders(t(key, fallback), values));
}

// A button shows '&' as a keyboard mnemonic; double it so "Attr & Weapons" reads as written.
inline QString button_label(const QString& text) {
  QString out = text;
  return out.replace('&', "&&");
}
inline QString button_label(const std::string& text) { return button_label(qstr(text)); }

}  // namespace rolk

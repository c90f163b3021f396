/*
 * Keeps at most one QTranslator installed, replaced when the language code changes.
 */
#include "ui/kit/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace rolk {

void use_qt_translations(const std::string& lang_code) {
  // The application owns the translator, so this pointer turns null if the application goes first.
  static QPointer<QTranslator> in_force;
  static std::string in_force_code;
  // After a failed load the pointer is null, so asking for the same code tries again; "eng" needs
  // no translator.
  if (lang_code == in_force_code && (in_force != nullptr || lang_code == "eng")) return;
  in_force_code = lang_code;
  if (in_force != nullptr) {
    QCoreApplication::removeTranslator(in_force);
    delete in_force;
  }
  // Language files are named by their three-letter code, Qt's translations by the two-letter one.
  const QLocale::Language language =
      QLocale::codeToLanguage(QString::fromStdString(lang_code), QLocale::AnyLanguageCode);
  // An unknown code also ends here, with the earlier translator already removed.
  if (language == QLocale::AnyLanguage || language == QLocale::English) return;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QLocale(language), "qt", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return;
  }
  QCoreApplication::installTranslator(translator);
  in_force = translator;
}

}  // namespace rolk

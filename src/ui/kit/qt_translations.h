#pragma once
// Qt's own texts (the buttons of message boxes and dialogs, the file dialogs) in the language in
// force, from the translations Qt installs (Debian's qt6-translations-l10n).
#include <string>

namespace rolk {

// Puts Qt's translations for the language of `lang_code` ("fra", "eng") in force in place of
// those of the language before. Qt's own English stays where no translation is installed.
void use_qt_translations(const std::string& lang_code);

}  // namespace rolk

#pragma once
// The files of one recovered window: its document "<name>.json", a normal character or arsenal
// document, and beside it "<name>.origin" with the file the window was last saved to.
#include <QStringList>
#include <filesystem>
#include <string>

#include "ui/kit/remembered_file.h"

class QWidget;

namespace rolk {

inline constexpr const char* RECOVERY_ARSENAL = "arsenal";

// The origin's text for `remembered`, empty when the window remembers no file.
std::string origin_text(const RememberedFile& remembered);
// Reads "<document without .json>.origin" beside `document` into `into`. An origin that is
// missing, unreadable, a link, or whose stamp does not match the file it names as that file is
// now, leaves it without a file.
void read_origin(const std::filesystem::path& document, RememberedFile& into);

// Tells the user that handled kept work could not be removed (`reasons`, one a line), so it
// will be offered again; nothing when there are none.
void report_not_removed(QWidget* parent, const QStringList& reasons);

}  // namespace rolk

#include "app/recovery_files.h"

#include "common/files.h"
#include "model/document.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/qt_text.h"

namespace rolk {

std::string origin_text(const RememberedFile& remembered) {
  if (!remembered.path()) return {};
  Json doc = {{"path", remembered.path()->string()}};
  if (const auto& stamp = remembered.stamp()) {
    doc["mtime_ns"] = stamp->mtime_ns;
    doc["size"] = stamp->size;
    doc["inode"] = stamp->inode;
    doc["device"] = stamp->device;
  }
  return document_text(doc);
}

void read_origin(const std::filesystem::path& document, RememberedFile& into) {
  std::filesystem::path origin = document;
  origin.replace_extension(".origin");
  try {
    std::error_code ec;
    if (std::filesystem::symlink_status(origin, ec).type() != std::filesystem::file_type::regular) return;
    const Json doc = parse_document(read_text_file(origin));
    const auto path = doc::text_member(doc, "path", "");
    const auto mtime = doc::whole_member(doc, "mtime_ns", "");
    const auto size = doc::whole_member(doc, "size", "");
    const auto inode = doc::whole_member(doc, "inode", "");
    const auto device = doc::whole_member(doc, "device", "");
    if (!path || !mtime || !size || !inode || !device || !std::filesystem::path(*path).is_absolute()) return;
    const FileStamp stamp{*mtime, static_cast<std::uintmax_t>(*size), static_cast<std::uintmax_t>(*inode),
                          static_cast<std::uintmax_t>(*device)};
    // Only the very file the window last saved to is written again without a question: an
    // origin naming any other (planted, or the file changed since) makes Save ask for a file.
    if (file_stamp(*path) != stamp) return;
    into.restore(*path, stamp);
  } catch (const std::exception&) {
    // Without its origin the work still comes back; saving it then asks for a file.
  }
}

void report_not_removed(QWidget* parent, const QStringList& reasons) {
  if (reasons.isEmpty()) return;
  dialogs().warning(
      parent, ui_text("recovery_title", "Recover unsaved work"),
      ui_text("recovery_not_removed_body",
              "This kept work could not be removed and will be offered again at the next start:") +
          "\n\n" + reasons.join("\n"));
}

}  // namespace rolk

#include "app/recovery_files.h"

#include "common/files.h"
#include "model/document.h"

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
    const Json doc = parse_document(read_text_file(origin));
    const auto path = doc::text_member(doc, "path", "");
    if (!path) return;
    std::optional<FileStamp> stamp;
    const auto mtime = doc::whole_member(doc, "mtime_ns", "");
    const auto size = doc::whole_member(doc, "size", "");
    const auto inode = doc::whole_member(doc, "inode", "");
    const auto device = doc::whole_member(doc, "device", "");
    if (mtime && size && inode && device) {
      stamp = FileStamp{*mtime, static_cast<std::uintmax_t>(*size), static_cast<std::uintmax_t>(*inode),
                        static_cast<std::uintmax_t>(*device)};
    }
    into.restore(*path, stamp);
  } catch (const std::exception&) {
    // Without its origin the work still comes back; saving it then asks for a file.
  }
}

}  // namespace rolk

/*
 * Remembers one path and its stamp, and asks before an overwrite only when a fresh stamp of that
 * path differs.
 */
#include "ui/kit/remembered_file.h"

#include "ui/kit/dialogs.h"
#include "ui/kit/qt_text.h"

namespace rolk {

void RememberedFile::remember(const std::filesystem::path& path) {
  path_ = path;
  stamp_ = file_stamp(path);
  read_here_ = true;
}

// With an empty `stamp` there is nothing to compare, so may_overwrite() lets the path through
// without a question.
void RememberedFile::restore(const std::filesystem::path& path, std::optional<FileStamp> stamp) {
  path_ = path;
  stamp_ = stamp;
  read_here_ = false;
}

bool RememberedFile::may_overwrite(QWidget* parent, const std::filesystem::path& path) const {
  // Saving under another path never asks here, even if a file exists there.
  if (!path_ || !stamp_ || path != *path_) return true;
  const std::optional<FileStamp> now = file_stamp(path);
  // A file that is gone holds nobody's work any more.
  if (!now || *now == *stamp_) return true;
  const QString text = ui_text("msg_file_changed_body",
                               "'{file}' was changed by another program since you opened it.\nOverwrite?");
  return dialogs().ask_yes_no_warning(parent, ui_text("msg_file_changed_title", "File changed"),
                                      QString(text).replace("{file}", qstr(path.string())));
}

}  // namespace rolk

#pragma once
// Commands on several characters of the party at once: their sheets printed or exported (one PDF,
// or one file each), their text summaries copied, one award given to each. A character open in a
// tab is used as it stands there; one only in its file is read for the command (costed under the
// folder's rules) and, for an award, written back to that file.
#include <QPointer>
#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

#include "config/config.h"

class QWidget;

namespace rolk {

class CharacterDocument;

struct PartyMember {
  QPointer<CharacterDocument> document;  // while it is open
  std::optional<std::filesystem::path> file;
  QString name;  // as the roster shows it
};

class PartyCommands {
 public:
  // `files_cfg` costs the characters read from their files; `folder` is where files are chosen
  // first. Boxes open over `parent`.
  PartyCommands(QWidget* parent, ConfigPtr files_cfg, std::filesystem::path folder);

  void print(const std::vector<PartyMember>& members) const;
  // Asks for one PDF or one file each (when more than one is chosen), then where.
  void export_pdf(const std::vector<PartyMember>& members) const;
  void copy_summaries(const std::vector<PartyMember>& members) const;
  // Asks for the award, then (when some are not open) whether their files may be written.
  void award(const std::vector<PartyMember>& members) const;

 private:
  QWidget* parent_;
  ConfigPtr files_cfg_;
  std::filesystem::path folder_;
};

}  // namespace rolk

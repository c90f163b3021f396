#include "app/open_files.h"

#include "app/rolk_app.h"
#include "model/campaign_bundle.h"
#include "ui/kit/qt_text.h"

namespace rolk {

void open_character_files(ROLKApp& window, const std::vector<std::filesystem::path>& files) {
  OpenCharacters& open = window.characters();
  // The blank tab a window starts with takes the first file that loads.
  bool blank_tab = open.size() == 1 && !open.tab(0)->state->unsaved();
  for (const auto& file : files) {
    // A campaign sent as one file (a double click in the file manager) opens as a campaign.
    if (file.string().ends_with(CAMPAIGN_BUNDLE_SUFFIX)) {
      window.open_campaign_at(file);
      continue;
    }
    if (!blank_tab) window.new_tab();
    const int idx = blank_tab ? 0 : open.size() - 1;
    const bool loaded = open.document(idx)->load_file(qstr(file.string()));
    if (!loaded && !blank_tab) window.close_tab(idx);
    if (loaded) blank_tab = false;
  }
}

}  // namespace rolk

#pragma once
// A campaign as one file to send to the players: its name, description and id, the text of each
// house-rule file and of each template. Opening one makes a campaign folder of it again, with the
// same id, so characters saved in either copy name the same campaign.
#include <filesystem>

#include "config/campaign.h"
#include "model/document.h"

namespace rolk {

// The suffix the file is written with and known by ("Brass Skies.rolk2nd-campaign").
inline constexpr const char* CAMPAIGN_BUNDLE_SUFFIX = ".rolk2nd-campaign";

// The campaign's bundle, read from its folder. Throws FileError when a file cannot be read.
Json campaign_bundle(const Campaign& campaign);
// Makes `folder` the campaign the bundle describes: its campaign.toml, house rules and templates.
// The bundle is checked whole first (DocumentError names what does not fit: a member, a file name
// that would lead out of the campaign's folders); CampaignError when `folder` is a campaign already.
Campaign unpack_campaign_bundle(const Json& bundle, const std::filesystem::path& folder);

}  // namespace rolk

#pragma once
// At start-up: offers the work a killed or crashed program left in the recovery folder.

namespace rolk {

class ROLKApp;

// Lists what abandoned sessions hold and asks whether to reopen it: each character in a tab of
// its own, the weapons in the arsenal, all marked unsaved and remembering the file they were
// last saved to. Answering no asks whether to discard it; no again keeps it for the next start.
// Files that cannot be read are reported and put aside.
void offer_recovery(ROLKApp& app);

}  // namespace rolk

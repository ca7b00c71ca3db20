// The scan plan a run takes from the settings when it starts.
#pragma once

#include "scan/scan_engine.h"
#include "settings/settings.h"

namespace gavrix {

// The favourites, the checked ranges in list order, the broadcast and its
// ports; broadcast and ranges go to the chosen scan port (kScanHltvPort: the
// HLTV port; anything else: the game port).
ScanPlan PlanFrom(const Settings& settings, int scanPortChoice);

}  // namespace gavrix

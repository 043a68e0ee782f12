#pragma once

#include "ui/dialogs/DialogPillButtonLookAndFeel.h"

// The pill buttons of the preset dialogs are the dialogs' one pill look; each dialog owns one and refreshes it
// from its own theme refresh.
using PresetDialogPillButtonLookAndFeel = DialogPillButtonLookAndFeel;

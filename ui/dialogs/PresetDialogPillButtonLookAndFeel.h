#pragma once

#include "ui/dialogs/DialogPillButtonLookAndFeel.h"

// The pill buttons of the preset dialogs; each dialog owns one and refreshes it from its own theme refresh.
class PresetDialogPillButtonLookAndFeel : public DialogPillButtonLookAndFeel
{
public:
    void refreshThemeColours();
};

#pragma once

#include <juce_core/juce_core.h>

namespace ThemeAutoSwitch
{
// The editor state property that holds the automatic theme mode.
inline const juce::Identifier kModeProperty { "theme_auto_mode" };
} // namespace ThemeAutoSwitch

#pragma once

#include <juce_core/juce_core.h>

// State-property names of the guided first steps.
namespace EssentialsJourneyFlags
{
inline const juce::Identifier kFirstOpenSeen { "first_open_tour_seen" };
inline const juce::Identifier kGraduationSeen { "graduation_nudge_seen" };
inline const juce::Identifier kAdvancedOpenSessions { "advanced_hearing_open_sessions" };
} // namespace EssentialsJourneyFlags

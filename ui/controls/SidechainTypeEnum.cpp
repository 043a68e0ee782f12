#include "ui/controls/SidechainTypeEnum.h"

juce::StringArray SidechainTypeEnum::getAllDisplayNames()
{
    return { "IXEN PASS1", "SIMPLE", "STANDARD", "ENHANCED" };
}

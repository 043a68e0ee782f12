#include "platform/ClipboardAccess.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class SystemClipboardAccess final : public ClipboardAccess
{
public:
    void copyText (const juce::String& text) override
    {
        if (hasDisplay())
            juce::SystemClipboard::copyTextToClipboard (text);
    }

    juce::String readText() override
    {
        return hasDisplay() ? juce::SystemClipboard::getTextFromClipboard() : juce::String();
    }

private:
    // The framework's clipboard talks to the display server without checking that one is connected.
    static bool hasDisplay()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }
};
} // namespace

std::unique_ptr<ClipboardAccess> makeSystemClipboardAccess()
{
    return std::make_unique<SystemClipboardAccess>();
}

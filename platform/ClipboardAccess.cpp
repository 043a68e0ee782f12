#include "platform/ClipboardAccess.h"

#include "platform/text/OutsideText.h"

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
        if (! hasDisplay())
            return {};

        // Another program's bytes: text that is not valid UTF-8 is no text of ours.
        const auto text = juce::SystemClipboard::getTextFromClipboard();
        return OutsideText::isValid (text) ? text : juce::String();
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

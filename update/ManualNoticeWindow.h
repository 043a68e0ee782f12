#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CustomNoticeDialog;

// The manual's short notices (the page could not be written, or no browser took it), in a small desktop
// window of their own: the product's notice card, placed like every other window of the product
// (WindowPlacement) over the active window, and at its fixed place when the desktop reports no display.
// OK closes it; open notices are owned here until then. Message thread.
class ManualNoticeWindow : public juce::Component
{
public:
    static constexpr int width = 450, height = 230;

    static ManualNoticeWindow& show (const juce::String& title, const juce::String& message);

    // The notices open now, oldest first.
    static juce::Array<ManualNoticeWindow*> openNotices();
    static void closeAll();

    explicit ManualNoticeWindow (const juce::String& title);
    ~ManualNoticeWindow() override;

    CustomNoticeDialog& getCard() const noexcept { return *card; }

    void resized() override;

private:
    std::unique_ptr<CustomNoticeDialog> card;

    JUCE_DECLARE_NON_COPYABLE (ManualNoticeWindow)
};

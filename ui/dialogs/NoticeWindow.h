#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CustomNoticeDialog;

// A short notice outside any panel (the manual could not be shown, a saved state could not be read), in a small
// desktop window of its own: the product's notice card, placed like every other window of the product
// (WindowPlacement) over the active window, and at its fixed place when the desktop reports no display.
// OK closes it; open notices are owned here until then, and those still open when the framework shuts down
// go with its clean-up. Message thread.
class NoticeWindow : public juce::Component
{
public:
    static constexpr int width = 450, height = 230;

    static NoticeWindow& show (const juce::String& title, const juce::String& message);

    // The notices open now, oldest first.
    static juce::Array<NoticeWindow*> openNotices();
    static void closeAll();

    explicit NoticeWindow (const juce::String& title);
    ~NoticeWindow() override;

    CustomNoticeDialog& getCard() const noexcept { return *card; }

    void resized() override;

private:
    std::unique_ptr<CustomNoticeDialog> card;

    JUCE_DECLARE_NON_COPYABLE (NoticeWindow)
};

#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

// The manual's web view. The framework's web view reads its page process's reports on a thread that
// waits for the message thread to take each one, and its destructor joins that thread: destroyed while a
// report is on its way, it waits forever. So a view being retired is sent to a blank page, and counts as
// quiet once that page has loaded and no report has come for a while; only then is it destroyed.
class ManualWebView : public juce::WebBrowserComponent
{
public:
    ManualWebView() = default;

    // Hides the view and sends it to the blank page. Error pages are no longer shown from then on.
    void beginRetiring();

    bool isRetiring() const noexcept { return retiring; }
    bool hasLoadedBlankPage() const noexcept { return blankPageLoaded; }
    // When the view's process last reported anything (milliseconds, juce::Time::getMillisecondCounter()).
    juce::uint32 getLastReportTime() const noexcept { return lastReport; }

    bool pageAboutToLoad (const juce::String& newURL) override;
    void pageFinishedLoading (const juce::String& url) override;
    bool pageLoadHadNetworkError (const juce::String& errorInfo) override;
    void newWindowAttemptingToLoad (const juce::String& newURL) override;

private:
    void noteReport() noexcept { lastReport = juce::Time::getMillisecondCounter(); }

    bool retiring = false;
    bool blankPageLoaded = false;
    juce::uint32 lastReport = juce::Time::getMillisecondCounter();

    JUCE_DECLARE_NON_COPYABLE (ManualWebView)
};

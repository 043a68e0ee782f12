#pragma once

#include "update/ManualWebView.h"

#include <memory>
#include <vector>

// Keeps web views that are no longer shown until their page process has gone quiet, then destroys them
// on the message thread (see ManualWebView). A view that does not go quiet within a time limit is
// destroyed anyway; views still here when the framework shuts down are destroyed then.
class RetiringWebViews : public juce::DeletedAtShutdown,
                         private juce::Timer
{
public:
    // Takes the view out of its parent, starts its retirement and keeps it until it can go.
    static void retire (std::unique_ptr<ManualWebView> view);

    // How many views are waiting to be destroyed.
    static int count();

    static constexpr juce::uint32 quietPeriodMs = 250;
    static constexpr juce::uint32 timeLimitMs = 10000;

    ~RetiringWebViews() override;

    JUCE_DECLARE_SINGLETON (RetiringWebViews, false)

private:
    RetiringWebViews() = default;

    void timerCallback() override;

    struct Retiring
    {
        std::unique_ptr<ManualWebView> view;
        juce::uint32 since = 0;
    };
    std::vector<Retiring> views;

    JUCE_DECLARE_NON_COPYABLE (RetiringWebViews)
};

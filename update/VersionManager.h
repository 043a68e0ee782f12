#pragma once

#include "update/NoUpdateDialog.h"
#include "update/VersionCheckService.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

// Runs the version check for the main editor: shortly after it opens, daily, and when the user asks.
// The request runs on the account task pool; the answer comes back on the message thread, where a newer
// version opens the update card over the owner and a requested check that finds none, or fails, shows a
// short notice.
class VersionManager : private juce::Timer
{
public:
    static constexpr int dailyPeriodMs = 86400000;

    VersionManager();
    ~VersionManager() override;

    std::function<void (const VersionCheckService::VersionInfo&)> onUpdateAvailable;
    std::function<void()> onNoUpdate;
    std::function<void (const juce::String&)> onError;
    std::function<juce::Rectangle<int>()> anchorBoundsProvider;
    // Told when a check the user asked for has its answer (whatever it is), on the message thread.
    std::function<void()> onRequestedCheckFinished;

    juce::Component::SafePointer<juce::Component> owner;
    bool manualCheck = false;

    // Queues one check. Message thread.
    void performVersionCheck();

    void startDailyChecks() { startTimer (dailyPeriodMs); }
    bool isDailyCheckRunning() const { return isTimerRunning(); }

    void showUpdateDialog (const VersionCheckService::VersionInfo& info, bool manual);
    void showNoUpdateDialog();
    void showCheckFailedNotice();

    // Whether `latest` is a newer version than `installed` (dotted numbers, missing parts count as 0).
    static bool isNewer (const juce::String& latest, const juce::String& installed);
    static juce::String installedVersion();

    juce::Component* getActiveDialog() const noexcept { return activeDialog.get(); }

    // What happens when an answer arrives; public for the tests, which feed answers without a server.
    void handleOutcome (bool success, const VersionCheckService::VersionInfo& info, const juce::String& error,
                        bool manual, juce::Component::SafePointer<juce::Component> capturedOwner);

private:
    void timerCallback() override;
    void deleteActiveDialog();
    void deleteOpenNotice();

    std::unique_ptr<juce::Component> activeDialog;

    // The up-to-date notice owns itself; the manager only removes one still open when it goes away, so no
    // notice outlives the editor it was shown over.
    juce::Component::SafePointer<NoUpdateDialog> openNotice;

    // Shared with the queued jobs and the posted answers: they read this flag, never the manager, to
    // learn whether the manager still exists. Cleared first thing in the destructor.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);

    JUCE_DECLARE_NON_COPYABLE (VersionManager)
};

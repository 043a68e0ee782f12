#pragma once

#include "platform/pacing/Tick.h"
#include "ui/locale/LocaleListener.h"
#include "ui/dialogs/DialogPillButtonLookAndFeel.h"
#include "ui/widgets/FrostedGlassCard.h"
#include "update/InstallerChoice.h"
#include "update/InstallerDownload.h"
#include "update/VersionCheckService.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

// The update card: the new version, its release notes behind an accordion, and Download / Dismiss. The
// download runs on a thread of its own and reaches the card only through posted calls that check a
// weak reference. The card never deletes itself: it detaches from its parent and posts the owner's
// callback, which deletes it.
class UpdateDialog : public juce::Component,
                     private juce::ChangeListener,
                     private LocaleListener
{
public:
    UpdateDialog (const VersionCheckService::VersionInfo& info, bool manualCheck);
    ~UpdateDialog() override;

    void positionInParent();
    void scheduleFrostedBackgroundCapture();
    void refreshAccordionToggleText();
    void applyThemeColours();
    void refreshThemeColours();

    void paint (juce::Graphics&) override;
    void resized() override;
    void moved() override;

    // The Download button's action: picks the installer for this machine and starts it; when the release
    // has none for this machine, opens the product's download page in the browser instead.
    void startDownload();
    void showDownloadPage();
    void downloadFileInBackground (const juce::String& address);
    void onDownloadComplete (bool success);

    static DialogPillButtonLookAndFeel& getDialogLookAndFeel();

    // The facts the installer choice reads; tests replace them.
    InstallerChoice::Machine machine = InstallerChoice::thisMachine();
    juce::File downloadFolder;  // empty: the user's Downloads folder

    bool hasAnchorBounds = false;
    juce::Rectangle<int> anchorBounds;
    std::function<juce::Rectangle<int>()> anchorBoundsProvider;
    std::function<void()> onDownloadFinished;
    std::function<void()> onDismiss;

    class AccordionToggle : public juce::Component
    {
    public:
        std::function<void()> onClick;
        bool expanded = false;
        juce::String text;

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
    };

    class VerticalOnlyViewport : public juce::Viewport, private juce::Timer
    {
    public:
        void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;

    private:
        void timerCallback() override;
        juce::Viewport* outerViewport() const;

        bool outerDragSuspended = false;
        bool adjusting = false;
    };

    // For tests and the owner.
    const VersionCheckService::VersionInfo& getInfo() const noexcept { return info; }
    bool isNotesExpanded() const noexcept { return notesExpanded; }
    bool isDownloading() const noexcept { return downloading.load(); }
    double getDownloadProgress() const noexcept { return downloadProgress; }
    juce::TextButton& getDownloadButton() noexcept { return *downloadButton; }
    juce::TextButton* getDismissButton() noexcept { return dismissButton.get(); }
    AccordionToggle* getAccordionToggle() noexcept { return accordionToggle.get(); }
    juce::Label& getStatusLabel() noexcept { return *statusLabel; }
    juce::Label& getTitleLabel() noexcept { return *titleLabel; }
    juce::Label& getVersionLabel() noexcept { return *versionLabel; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void localeChanged() override;
    void showDownloadProgress();
    void toggleNotes();
    void dismiss();
    void updateVersionLine();
    void finishDownload (const InstallerDownload::Result& result, const juce::String& address);
    void layoutCard();

    VersionCheckService::VersionInfo info;
    bool capturing = false, captureScheduled = false, notesExpanded = false;
    std::atomic<bool> downloading { false };
    double downloadProgress = 0.0;

    FrostedGlassCard frostedCard;
    std::unique_ptr<juce::Label> titleLabel, versionLabel;
    std::unique_ptr<juce::ProgressBar> progressBar;
    std::unique_ptr<juce::Label> statusLabel, notesLabel;
    std::unique_ptr<VerticalOnlyViewport> notesViewport;
    std::unique_ptr<AccordionToggle> accordionToggle;
    std::unique_ptr<juce::TextButton> downloadButton, dismissButton;
    Tick progressTick { *this, [this] { showDownloadProgress(); } };

    JUCE_DECLARE_NON_COPYABLE (UpdateDialog)
};

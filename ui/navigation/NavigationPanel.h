#pragma once

#include "platform/pacing/Tick.h"
#include "ui/locale/LocaleListener.h"
#include "ui/navigation/NavigationCardButton.h"
#include "ui/navigation/WorkAreaHost.h"
#include "ui/parameters/ParameterChangeRelay.h"
#include "ui/parameters/RelayedButtonAttachment.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/AppDesLookAndFeel.h"
#include "ui/widgets/RoundedPanelBase.h"
#include "ui/widgets/ToggleIconButtonComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

class IXENLimiterAudioProcessor;

// The upper part of the editor's navigation column: a stack of cards that open and close the work areas
// (adaptive drive, limiter, graphs) and, under a divider, a row of tiles (meters, help, split). Every card
// is bound to a navigation parameter, so the open areas travel with the project: a parameter change clicks
// its card, a click writes its parameter, and the host (the editor) opens and closes its work areas and sets
// the cards to what it shows. Three cards carry a power switch (adaptive leveling, limiter, hover help).
// While the leveling is on, a readout of its drive with a commit button sits under the adaptive-drive card.
class NavigationPanel : public RoundedPanelBase,
                        public juce::Button::Listener,
                        public Theme::ThemeRefreshable,
                        private LocaleListener
{
public:
    using Card = NavigationCard;
    static constexpr int numCards = 8;

    NavigationPanel (juce::AudioProcessorValueTreeState&, IXENLimiterAudioProcessor&, WorkAreaHost* workAreas);
    ~NavigationPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void refreshThemeColours() override;
    void localeChanged() override;

    NavigationCardButton* getCard (Card card) const noexcept { return cards[(size_t) card].get(); }
    // Mirrors an editor state on a card without clicking it: nothing is written, no rule runs.
    void setCardToggleSilently (Card card, bool on);

    // The identifier of the parameter a card is bound to.
    static const char* parameterIdFor (Card card) noexcept;

    //==============================================================================
    // Adaptive-drive readout and commit.
    void updateAdaptiveDriveReadout();
    void layoutAdaptiveDriveReadout (juce::Rectangle<int> area);
    void updateReadoutTick();
    void stepActivityPulse();
    void commitAdaptiveDrive();
    bool isLevelingBusy() const;
    int getReadoutRateHz() const noexcept { return readoutRateHz; }
    bool isPulseRunning() const noexcept { return pulseRunning; }
    float getPulsePhase() const noexcept { return pulsePhase; }

    // What a commit does with the applied adaptive drive, the current drive and the leveling switch.
    struct CommitPlan
    {
        float increment = 0.0f, target = 0.0f;
        bool writeDrive = false, recordHistory = false, switchLevelingOff = false;
    };
    static CommitPlan planCommit (float appliedDriveDb, float currentDriveDb, bool levelingOn);

    static juce::String formatDrive (float driveDb);

    const juce::Label& getReadoutCaption() const noexcept { return readoutCaption; }
    const juce::Label& getReadoutValue() const noexcept { return readoutValue; }
    const juce::Label& getCommitCaption() const noexcept { return commitCaption; }
    ToggleIconButtonComponent& getCommitButton() noexcept { return *commitButton; }

    //==============================================================================
    // Layout. How many workspace cards (counted from the bottom of the stack) lose their description to fit
    // the available height.
    static int chooseCollapsedCount (int availableHeight, int numWorkspaceCards, int adaptiveDriveIndex, bool levelingOn,
                                     bool hasContextStack, float dividerThickness);
    float getDividerY() const noexcept { return dividerY; }
    float getDividerWidth() const noexcept { return dividerWidth; }

    // The narrow rail: every card an icon tile; what does not fit goes into the More menu.
    void setRailMode (bool shouldBeRail);
    bool isRailMode() const noexcept { return railMode; }
    NavigationCardButton& getMoreButton() noexcept { return *moreButton; }
    const std::vector<NavigationCardButton*>& getRailOverflow() const noexcept { return railOverflow; }
    juce::PopupMenu buildRailOverflowMenu() const;
    void chooseRailOverflowItem (int itemId);

private:
    void applyLocale();
    void stepReadout();
    void buildReadout();
    void buildCards();
    void configureNavigationCard (NavigationCardButton& card, Card which, bool powerToggleVisible);
    void applyCardTexts();
    void applyRailStateLabels();
    void createAttachments();
    void wirePowerToggles();
    void layoutColumn (juce::Rectangle<int> content);
    void layoutRail (juce::Rectangle<int> content);
    void applyPowerState (const juce::String& parameterId, bool on);
    void writeParameter (const juce::String& id, float value);
    float parameterValue (const juce::String& id, float fallback) const;
    void showRailOverflowMenu();

    std::vector<NavigationCardButton*> workspaceStack() const;
    std::vector<NavigationCardButton*> contextStack() const;

    juce::Label readoutCaption, readoutValue, commitCaption;
    std::unique_ptr<ToggleIconButtonComponent> commitButton;
    std::array<std::unique_ptr<NavigationCardButton>, numCards> cards;
    std::unique_ptr<NavigationCardButton> moreButton;

    juce::AudioProcessorValueTreeState& state;
    IXENLimiterAudioProcessor& processor;
    WorkAreaHost* workAreas = nullptr;

    float dividerY = 0.0f, dividerWidth = 0.0f;
    const float dividerThickness = 2.0f;
    bool pulseRunning = false;
    float pulsePhase = 0.0f;
    int readoutRateHz = 0;
    bool railMode = false;
    float railGroupDividerY = 0.0f;
    std::vector<NavigationCardButton*> railOverflow;

    std::array<std::unique_ptr<RelayedButtonAttachment>, numCards> attachments;
    AppDesLookAndFeel lookAndFeel;
    std::unique_ptr<ParameterChangeRelay> parameterRelay;
    Tick readoutTick { *this, [this] { stepReadout(); } };

    JUCE_DECLARE_WEAK_REFERENCEABLE (NavigationPanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NavigationPanel)
};

/*
 * Builds the frame around the main editor and fits its size to the display, the saved size and the
 * workspace's minimum. Construction sets provisional limits, creates the main editor, then sets
 * limits and size again with the minimum that editor reports. A layout sync is posted as well and
 * asked for again from the move, visibility and hierarchy callbacks until it has succeeded once.
 * The account overlay shares the frame's bounds and reaches the main editor through callbacks,
 * which the destructor clears before it frees either of them.
 */
#include "ui/editor/MasterEditor.h"

#include "platform/ChildWindowHelper.h"
#include "platform/pacing/MessageThreadCall.h"
#include "presets/migration/MigrationRegistry.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/bars/BottomBarPanel.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/editor/EditorSizeRules.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/theme/ThemeManager.h"
#include "ui/visualisation/waveform/WaveformGraphBuilder.h"

namespace
{
juce::WeakReference<juce::Component> pluginEditorRef;

using SafeMaster = juce::Component::SafePointer<MasterEditor>;
} // namespace

juce::Component* MasterEditor::getMostRecentEditor()
{
    return pluginEditorRef.get();
}

MasterEditor::MasterEditor (IXENLimiterAudioProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse),
      processor (processorToUse),
      sizePersistence (*this, processorToUse.getParameterTree().state)
{
    processor.getDeferredWork().rideFramesOf (frames);
    relayPoll->getTick().rideFramesOf (frames);

    auto& parameters = processor.getParameterTree();

    pluginEditorRef = this;
    WaveformGraphBuilder::registerBuilder();
    Theme::ThemeManager::getInstance().prepareForNewEditor (parameters.state, *this);

    setResizable (true, true);
    applyResizeLimits();

    mainEditor = std::make_unique<IXENLimiterAudioProcessorEditorV2> (processor, parameters);
    mainEditor->setDetachedWindowFallback (&MasterEditor::getMostRecentEditor);
    addAndMakeVisible (*mainEditor);
    mainEditor->onMinimumWindowSizeChanged = [this]
    {
        // Reported from inside the editor's layout: limits that grow the window wait until it is done.
        MessageThreadCall::post (*this, [] (auto& master) { master.applyResizeLimits(); });
    };

    applyResizeLimits();
    applySizeRules();
    // applySizeRules sets no bounds when the size already fits, so resized may not have run since
    // the main editor was created; it is placed by hand here.
    mainEditor->setBounds (0, 0, getWidth(), getHeight());

    authOverlay = std::make_unique<AuthLandingOverlay> (parameters, false);
    authOverlay->onAuthenticated = [safeThis = SafeMaster (this)]
    {
        if (safeThis != nullptr && safeThis->authOverlay != nullptr)
            safeThis->authOverlay->setVisible (false);
        if (safeThis != nullptr && safeThis->mainEditor != nullptr)
            safeThis->mainEditor->showAccountPanelPopup();
    };
    // A language picked on the overlay reaches the bottom bar's menu and the locale of this instance.
    authOverlay->onLanguageChanged = [safeThis = SafeMaster (this)]
    {
        if (safeThis != nullptr && safeThis->mainEditor != nullptr && safeThis->mainEditor->getBottomBar() != nullptr)
            safeThis->mainEditor->getBottomBar()->syncLanguageSelectionFromState();
    };
    authOverlay->onDismissed = [safeThis = SafeMaster (this)]
    {
        if (safeThis == nullptr || safeThis->authOverlay == nullptr)
            return;
        safeThis->authOverlay->setVisible (false);
        if (safeThis->mainEditor != nullptr)
            safeThis->mainEditor->grabKeyboardFocus();
    };
    addChildComponent (*authOverlay);
    authOverlay->setBounds (getLocalBounds());

    // A preset-folder correction that needs a signed-in user asks for the sign-in here; the user asked
    // for it (its Sign In button), so the page can be closed again.
    processor.getMigrationRegistry().signInRequest = [safeThis = SafeMaster (this)]
    {
        if (safeThis != nullptr)
            safeThis->showAuthOverlay (AuthLandingOverlay::View::logIn, OverlayOpening::byUser);
    };

    scheduleInitialLayoutSync();
}

MasterEditor::~MasterEditor()
{
    Theme::ThemeManager::getInstance().unregisterEditorRoot (*this);

    ChildWindowHelper::detachChildWindowsForParent (this);

    // Only the newest editor clears the reference. With A built before B, closing A leaves B in
    // place, while closing B leaves null and does not bring A back.
    if (pluginEditorRef.get() == this)
        pluginEditorRef = nullptr;

    // The registry is reached through the processor, which outlives its editor, so the request
    // must not stay behind.
    processor.getMigrationRegistry().signInRequest = nullptr;

    if (authOverlay != nullptr)
    {
        authOverlay->onAuthenticated = nullptr;
        authOverlay->onLanguageChanged = nullptr;
        authOverlay->onDismissed = nullptr;
    }
    authOverlay.reset();
    mainEditor->onMinimumWindowSizeChanged = nullptr;
    mainEditor.reset();
}

void MasterEditor::setStandaloneHost (StandaloneHost* host)
{
    mainEditor->setStandaloneHost (host);
}

juce::Point<int> MasterEditor::minimumSize() const
{
    if (mainEditor == nullptr)
        return { EditorSizeRules::minimumWidth, EditorSizeRules::minimumHeight };

    return mainEditor->minimumWindowSize();
}

void MasterEditor::applyResizeLimits()
{
    const auto minimum = minimumSize();
    auto maxWidth = EditorSizeRules::maximumWidth;
    auto maxHeight = EditorSizeRules::maximumHeight;
    // The maximums go in as constants and may come back smaller, cut to the display. If they come
    // back as 800 x 700 for a minimum of 900 x 560, the limits set below are 800 to 800 wide and
    // 560 to 700 high, so a minimum does not exceed its maximum.
    EditorSizeRules::clampEditorSizeToDisplay (*this, maxWidth, maxHeight, minimum.x, minimum.y);

    // Setting the limits grows an editor that is now below the minimum. Under a host's scale the display
    // may hold less than the minimum: the editor then keeps within the display.
    setResizeLimits (std::min (minimum.x, maxWidth), std::min (minimum.y, maxHeight), maxWidth, maxHeight);

    if (onResizeLimitsChanged != nullptr)
        onResizeLimitsChanged();
}

void MasterEditor::setScaleFactor (float newScale)
{
    juce::AudioProcessorEditor::setScaleFactor (newScale);
    // The host's wrapper gives the editor its former size back once the scale is set.
    MessageThreadCall::post (*this, [] (auto& master) { master.applyResizeLimits(); });
}

void MasterEditor::applySizeRules()
{
    auto width = EditorSizeRules::defaultWidth;
    auto height = EditorSizeRules::defaultHeight;
    // Width and height hold the defaults here and keep them when no valid size is saved. The clamp
    // comes afterwards, so that a saved size is held to the present display too.
    getSavedSizeForView (ActiveView::workspace, width, height);
    const auto minimum = minimumSize();
    EditorSizeRules::clampEditorSizeToDisplay (*this, width, height, minimum.x, minimum.y);

    if (width != getWidth() || height != getHeight())
        setBounds (getX(), getY(), width, height);
}

void MasterEditor::getSavedSizeForView (ActiveView, int& width, int& height) const
{
    if (const auto saved = EditorSizeRules::readSavedSize (processor.getParameterTree().state))
    {
        width = saved->x;
        height = saved->y;
    }
}

void MasterEditor::paint (juce::Graphics& g)
{
    g.fillAll (TemplateConstantsV2::CorePalette::DARK_BG_RAISED);
}

void MasterEditor::showAuthOverlay (AuthLandingOverlay::View view, OverlayOpening opening)
{
    if (authOverlay == nullptr)
        return;
    // An overlay opened with byProduct is set as not dismissible by the user.
    authOverlay->setUserDismissible (opening == OverlayOpening::byUser);
    authOverlay->setBounds (getLocalBounds());
    authOverlay->setVisible (true);
    // Made visible first, because a hidden component cannot take the keyboard focus that toFront
    // asks for here.
    authOverlay->toFront (true);
    authOverlay->setView (view);
}

void MasterEditor::resized()
{
    // Setting limits or bounds in the constructor can lead here before the main editor or the
    // overlay exists, hence the null checks.
    if (mainEditor != nullptr && mainEditor->isVisible())
        mainEditor->setBounds (0, 0, getWidth(), getHeight());

    if (authOverlay != nullptr)
    {
        authOverlay->setBounds (getLocalBounds());
        if (authOverlay->isVisible())
            authOverlay->toFront (true);
    }

    sizePersistence.schedule();
}

void MasterEditor::moved()
{
    // A move can bring the editor to another display, which allows other limits.
    applyResizeLimits();

    if (! initialLayoutSynced)
        scheduleInitialLayoutSync();
}

void MasterEditor::visibilityChanged()
{
    if (isVisible())
        scheduleInitialLayoutSync();
}

void MasterEditor::parentHierarchyChanged()
{
    scheduleInitialLayoutSync();
}

void MasterEditor::scheduleInitialLayoutSync()
{
    // The first flag ends the sync for good; the second folds several requests into one posted
    // run, so a move and a visibility change close together cause a single sync.
    if (initialLayoutSynced || initialLayoutSyncScheduled)
        return;

    initialLayoutSyncScheduled = true;
    MessageThreadCall::post (*this, [] (auto& master) { master.runInitialLayoutSync(); });
}

void MasterEditor::runInitialLayoutSync()
{
    // Cleared before the checks, so that an attempt that gives up below can be scheduled again by
    // the next callback.
    initialLayoutSyncScheduled = false;

    if (initialLayoutSynced)
        return;

    // A peer or being on screen is enough, but both dimensions must be positive. Giving up here
    // leaves initialLayoutSynced false.
    if ((getPeer() == nullptr && ! isShowing()) || getWidth() <= 0 || getHeight() <= 0)
        return;

    applyResizeLimits();
    applySizeRules();
    // Called directly, since applySizeRules may leave the size unchanged and then causes no resize
    // callback.
    resized();
    initialLayoutSynced = true;
}

/*
 * Opens, closes and stacks the editor's sliding drawers, with the work-area model deciding which
 * one is open. Opening a drawer builds its host if needed, changes the model, then brings the
 * hosts into line with what the model holds; hiding only requests a model change. Panels are owned
 * by their hosts, while raw pointers to them are kept here for the getters and for the show and
 * hide hooks. Callbacks check that the editor is alive before they use this object, so the drawers
 * have to be held by that editor.
 */
#include "ui/editor/EditorDrawers.h"

#include "platform/pacing/MessageThreadCall.h"
#include "ui/colours/ColorPanel.h"
#include "ui/navigation/OptimizationDataPanel.h"
#include "ui/navigation/SettingsGeneralPanel.h"

using Kind = WorkAreaModel::Kind;

// Builds no host yet. The functions in calls are invoked without a check, so each of them must be
// set.
EditorDrawers::EditorDrawers (juce::Component& editorToUse, IXENLimiterAudioProcessor& processorToUse,
                              juce::AudioProcessorValueTreeState& stateToUse, Editor calls)
    : editor (editorToUse), processor (processorToUse), state (stateToUse), editorCalls (std::move (calls))
{
}

EditorDrawers::~EditorDrawers()
{
    // The callbacks capture this object but test only the editor, which can outlive it. They are
    // cleared while the hosts still own the panels, so that nothing calls back during the teardown
    // below.
    if (colour != nullptr)
        colour->onCloseRequested = nullptr;

    if (audioSettings != nullptr)
        audioSettings->onCloseRequested = nullptr;

    if (diagnostics != nullptr)
        diagnostics->onCloseRequested = nullptr;

    if (generalSettings != nullptr)
        generalSettings->onCloseRequested = nullptr;

    for (auto& host : hosts)
        if (host != nullptr)
            host->onShown = host->onHidden = nullptr;

    for (auto host = hosts.rbegin(); host != hosts.rend(); ++host)
        host->reset();
}

RightSlidePanelHost& EditorDrawers::open (Drawer drawer, const std::function<std::unique_ptr<juce::Component>()>& makePanel)
{
    JUCE_ASSERT_MESSAGE_THREAD

    editorCalls.opening();
    auto& host = hosts[(size_t) drawer];

    // Only the first opening uses makePanel; later ones keep the existing host and content and
    // ignore the argument.
    if (host == nullptr)
    {
        host = std::make_unique<RightSlidePanelHost>();
        host->topInset = 40;
        host->panelWidth = 420;

        // A drawer that slid out by itself is closed in the model too.
        host->onHidden = [safeEditor = juce::Component::SafePointer (&editor), this, drawer]
        {
            if (safeEditor == nullptr)
                return;

            closePanel (drawer);
            editorCalls.apply (Change::drawer (Kind::closeDrawer, drawer));
            editorCalls.restack();
        };
        host->onShown = [safeEditor = juce::Component::SafePointer (&editor), this]
        {
            if (safeEditor != nullptr)
                editorCalls.restack();
        };

        // An empty makePanel is allowed and leaves the host without content.
        if (makePanel)
            host->setContent (makePanel());

        // Added invisible; showHeldOpen() below places the host before showing it.
        editor.addChildComponent (*host);
    }

    // The model must change first, because showHeldOpen() reads the open drawer back from it and
    // would otherwise act on the previous one.
    editorCalls.apply (Change::drawer (Kind::openDrawer, drawer));
    showHeldOpen();
    return *host;
}

void EditorDrawers::hide (Drawer drawer)
{
    // No host is touched here, which is what lets the call come from another thread.
    editorCalls.request (Change::drawer (Kind::closeDrawer, drawer));
}

bool EditorDrawers::isShown (Drawer drawer) const
{
    auto* shownHost = host (drawer);
    return shownHost != nullptr && shownHost->isShown();
}

void EditorDrawers::showHeldOpen()
{
    // Read once, so the whole pass works from one answer. A value that matches no index makes
    // every shown host slide out.
    const auto open = editorCalls.heldOpen();

    for (int index = 0; index < WorkAreaModel::numDrawers; ++index)
    {
        auto& host = hosts[(size_t) index];

        // Drawers not opened yet have no host, and this pass does not build one.
        if (host == nullptr)
            continue;

        if ((int) open == index)
        {
            host->setBounds (host->placementIn (editor.getLocalBounds()));
            host->show();
        }
        else if (host->isShown())
        {
            // Runs before the slide starts, so the panel is prepared and the top bar's button
            // changes at once.
            closePanel ((Drawer) index);
            host->hide();
        }
    }

    editorCalls.restack();
}

// Hosts are raised in index order, so the visible one with the highest index ends on top. Passing
// false to toFront leaves the keyboard focus where it is.
void EditorDrawers::toFront (bool relayout)
{
    for (auto& host : hosts)
    {
        if (host == nullptr || ! host->isVisible())
            continue;

        if (relayout && host->getParentComponent() != nullptr)
            host->setBounds (host->placementIn (host->getParentComponent()->getLocalBounds()));

        host->toFront (false);
    }
}

void EditorDrawers::closePanel (Drawer drawer)
{
    // Only the audio settings drawer has work to do on closing; the others return here.
    if (drawer != Drawer::audioSettings)
        return;

    if (audioSettings != nullptr)
        audioSettings->prepareToHide();

    // The button shows the user's choice, not the slide, which takes another 300 ms.
    editorCalls.audioSettingsChosen (false);
}

//==============================================================================
EditorDrawers::PanelDrawer EditorDrawers::panelDrawer (Drawer drawer)
{
    // The panel a drawer builds, kept for its getter; it asks its drawer to close through its own close button.
    const auto kept = [this, drawer] (auto panel, auto*& pointer)
    {
        panel->onCloseRequested = [safeEditor = juce::Component::SafePointer (&editor), this, drawer]
        {
            if (safeEditor != nullptr)
                hide (drawer);
        };
        // The raw pointer is taken before the move, which empties the unique_ptr. It stays valid
        // as long as the host keeps the panel.
        pointer = panel.get();
        return std::unique_ptr<juce::Component> (std::move (panel));
    };

    switch (drawer)
    {
        case Drawer::audioSettings:
            // Without a standalone host present() stops here, so the next function can use the
            // pointer unchecked.
            return { [this] { return standaloneHost != nullptr; },
                     [this, kept] { return kept (standaloneHost->createAudioSettingsContent (state), audioSettings); },
                     [this]
                     {
                         // Runs after open(), so the pointer is already set even on the first
                         // opening.
                         if (audioSettings != nullptr)
                             audioSettings->prepareToShow();

                         editorCalls.audioSettingsChosen (true);
                     } };

        case Drawer::diagnostics:
            return { [] { return true; },
                     [this, kept] { return kept (std::make_unique<OptimizationDataPanel> (state, processor), diagnostics); },
                     [this]
                     {
                         if (diagnostics != nullptr)
                             diagnostics->prepareToShow();
                     } };

        case Drawer::generalSettings:
            return { [] { return true; },
                     [this, kept] { return kept (std::make_unique<SettingsGeneralPanel> (state), generalSettings); },
                     [] {} };

        case Drawer::colourPanel:
        {
            // Measured when the row is made, at each opening, and copied into both functions: a
            // height of 699 is compact, 700 is not.
            const auto compact = editor.getHeight() < 700;
            return { [this, compact]
                     {
                         // The layout form is chosen when the drawer shows, before it slides in.
                         if (colour != nullptr && colour->compactLayout != compact)
                         {
                             colour->compactLayout = compact;
                             colour->resized();
                             colour->repaint();
                         }
                         return true;
                     },
                     [this, kept, compact]
                     {
                         // On the first opening there was no panel for the step above to adjust,
                         // so the form is set here, before the host receives the panel.
                         auto panel = std::make_unique<ColorPanel> (state);
                         panel->showCards = true;
                         panel->compactLayout = compact;
                         return kept (std::move (panel), colour);
                     },
                     [] {} };
        }

        // These values have no panel row. The account drawer goes through open() with a panel from
        // its caller.
        case Drawer::account:
        case Drawer::none:
        case Drawer::endOfDrawers:
            break;
    }

    // The first function refuses, so present() never reaches the empty makePanel.
    return { [] { return false; }, {}, [] {} };
}

void EditorDrawers::present (Drawer drawer)
{
    // The order matters: the check may refuse or adjust an existing panel, open() builds and
    // shows, and only then does the shown step run on a panel that exists.
    auto row = panelDrawer (drawer);
    if (! row.prepare())
        return;

    open (drawer, row.makePanel);
    row.shown();
}

void EditorDrawers::openPanel (Drawer drawer)
{
    // The editor, alive, holds the drawers: the posted call reaches them through it.
    MessageThreadCall::run (editor, [this, drawer] (juce::Component&) { present (drawer); });
}

void EditorDrawers::togglePanel (Drawer drawer)
{
    // A drawer that was never opened has no host and counts as hidden, so the first toggle opens
    // it.
    if (isShown (drawer))
        hide (drawer);
    else
        openPanel (drawer);
}

/*
 * Moves every drawer through one path, with the work-area model deciding which drawer is in and
 * the hosts following it. An opening goes from the wrappers at the end through openPanelDrawer to
 * presentDrawer, which takes the drawer's row from panelDrawer and runs its prepare step,
 * openDrawer and its shown step in that order. A closing is sent to the model as a request. A host
 * that has finished sliding out reports back through onHidden, so the model also learns of
 * closings it did not start.
 */
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"

#include "platform/pacing/MessageThreadCall.h"
#include "ui/bars/TopBarPanel.h"
#include "ui/colours/ColorPanel.h"
#include "ui/navigation/LibraryPanel.h"
#include "ui/navigation/OptimizationDataPanel.h"
#include "ui/navigation/SettingsGeneralPanel.h"

// The editor's right-hand drawers: their hosts, and the four panel drawers as rows of one open, hide and toggle.

RightSlidePanelHost& IXENLimiterAudioProcessorEditorV2::openDrawer (Drawer drawer, const std::function<std::unique_ptr<juce::Component>()>& makePanel)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (libraryPanel != nullptr && libraryPanel->isShowing())
        libraryPanel->hide();

    auto& host = drawerHosts[(size_t) drawer];

    // Host and panel are built on the first opening and kept; later openings skip this block and
    // ignore makePanel. Whatever must be fresh each time belongs in the row's prepare or shown
    // step.
    if (host == nullptr)
    {
        host = std::make_unique<RightSlidePanelHost>();
        host->topInset = 40;
        host->panelWidth = 420;

        // A drawer that slid out by itself is closed in the model too.
        host->onHidden = [safeThis = SafeEditor (this), drawer]
        {
            if (safeThis == nullptr)
                return;

            safeThis->closeDrawerPanel (drawer);
            safeThis->applyChanges ({ Change::drawer (Kind::closeDrawer, drawer) });
            safeThis->enforceOverlayZOrder (false);
        };
        host->onShown = [safeThis = SafeEditor (this)]
        {
            if (safeThis != nullptr)
                safeThis->enforceOverlayZOrder (false);
        };

        if (makePanel)
            host->setContent (makePanel());

        addChildComponent (*host);
    }

    // The model must name the new drawer before showDrawers runs, because that method reads the
    // drawer to show from the model.
    applyChanges ({ Change::drawer (Kind::openDrawer, drawer) });
    showDrawers();
    return *host;
}

void IXENLimiterAudioProcessorEditorV2::hideDrawer (Drawer drawer)
{
    request (Change::drawer (Kind::closeDrawer, drawer));
}

void IXENLimiterAudioProcessorEditorV2::showDrawers()
{
    const auto open = workAreas.state().drawer;

    for (int index = 0; index < WorkAreaModel::numDrawers; ++index)
    {
        auto& host = drawerHosts[(size_t) index];

        if (host == nullptr)
            continue;

        // At most one index matches the model's drawer, so opening one drawer slides out another
        // that is still shown. Without a match the loop only hides.
        if ((int) open == index)
        {
            // The bounds follow the current slide progress: in an editor 1000 px wide, a 420 px
            // host stands at x 1000 at progress 0 and at x 790 when caught halfway out.
            host->setBounds (host->placementIn (getLocalBounds()));
            host->show();
        }
        else if (host->isShown())
        {
            // onHidden calls closeDrawerPanel again when the slide ends, so what that method does
            // must bear running twice for one closing.
            closeDrawerPanel ((Drawer) index);
            host->hide();
        }
    }

    // slideIn raises its host to the front, so the overlay order is applied again after the loop.
    enforceOverlayZOrder (false);
}

void IXENLimiterAudioProcessorEditorV2::closeDrawerPanel (Drawer drawer)
{
    if (drawer != Drawer::audioSettings)
        return;

    if (audioSettingsDrawerPanel != nullptr)
        audioSettingsDrawerPanel->prepareToHide();

    // The button shows the user's choice, not the slide, which takes another 300 ms.
    if (topBar != nullptr)
        topBar->setAudioSettingsButtonToggled (false);
}

//==============================================================================
IXENLimiterAudioProcessorEditorV2::PanelDrawer IXENLimiterAudioProcessorEditorV2::panelDrawer (Drawer drawer)
{
    // The panel a drawer builds, kept for the editor's getter; it asks its drawer to close through its own close
    // button.
    const auto kept = [this, drawer] (auto panel, auto*& pointer)
    {
        panel->onCloseRequested = [safeThis = SafeEditor (this), drawer]
        {
            if (safeThis != nullptr)
                safeThis->hideDrawer (drawer);
        };
        // The editor's pointer only observes the panel, which the host comes to own through
        // setContent. It is read before the move, which leaves panel null.
        pointer = panel.get();
        return std::unique_ptr<juce::Component> (std::move (panel));
    };

    switch (drawer)
    {
        // presentDrawer runs the check for standaloneHost before the factory can use the pointer.
        // The closures hold kept by copy, since they run after this method has returned.
        case Drawer::audioSettings:
            return { [this] { return standaloneHost != nullptr; },
                     [this, kept] { return kept (standaloneHost->createAudioSettingsContent (state), audioSettingsDrawerPanel); },
                     [this]
                     {
                         if (audioSettingsDrawerPanel != nullptr)
                             audioSettingsDrawerPanel->prepareToShow();

                         if (topBar != nullptr)
                             topBar->setAudioSettingsButtonToggled (true);
                     } };

        case Drawer::diagnostics:
            return { [] { return true; },
                     [this, kept] { return kept (std::make_unique<OptimizationDataPanel> (state, processor), optimizationDataPanel); },
                     [this]
                     {
                         if (optimizationDataPanel != nullptr)
                             optimizationDataPanel->prepareToShow();
                     } };

        case Drawer::generalSettings:
            return { [] { return true; },
                     [this, kept] { return kept (std::make_unique<SettingsGeneralPanel> (state), settingsGeneralPanel); },
                     [] {} };

        case Drawer::colourPanel:
        {
            // Read once as the row is built, so prepare and the factory agree: 699 px is compact,
            // 700 px is not. On the first opening prepare finds no panel to adjust, and the
            // factory sets the form.
            const auto compact = getHeight() < 700;
            return { [this, compact]
                     {
                         // The layout form is chosen when the drawer shows, before it slides in.
                         if (colorPanel != nullptr && colorPanel->compactLayout != compact)
                         {
                             colorPanel->compactLayout = compact;
                             colorPanel->resized();
                             colorPanel->repaint();
                         }
                         return true;
                     },
                     [this, kept, compact]
                     {
                         auto panel = std::make_unique<ColorPanel> (state);
                         panel->showCards = true;
                         panel->compactLayout = compact;
                         return kept (std::move (panel), colorPanel);
                     },
                     [] {} };
        }

        case Drawer::account:
        case Drawer::none:
        case Drawer::endOfDrawers:
            break;
    }

    // A drawer without a row is refused in prepare, so presentDrawer returns before it needs a
    // host or a factory.
    return { [] { return false; }, {}, [] {} };
}

void IXENLimiterAudioProcessorEditorV2::presentDrawer (Drawer drawer)
{
    auto row = panelDrawer (drawer);
    if (! row.prepare())
        return;

    openDrawer (drawer, row.makePanel);
    // Runs after openDrawer, so the panel pointers are set even on the first opening.
    row.shown();
}

void IXENLimiterAudioProcessorEditorV2::openPanelDrawer (Drawer drawer)
{
    MessageThreadCall::run (*this, [drawer] (auto& editor) { editor.presentDrawer (drawer); });
}

void IXENLimiterAudioProcessorEditorV2::togglePanelDrawer (Drawer drawer)
{
    // isShown turns false as a slide out starts, not as it ends, so a second toggle during the
    // slide brings the drawer back in. A host not built yet counts as closed.
    if (auto* host = getDrawerHost (drawer); host != nullptr && host->isShown())
        hideDrawer (drawer);
    else
        openPanelDrawer (drawer);
}

void IXENLimiterAudioProcessorEditorV2::openAudioSettingsDrawer() { openPanelDrawer (Drawer::audioSettings); }
void IXENLimiterAudioProcessorEditorV2::hideAudioSettingsDrawer() { hideDrawer (Drawer::audioSettings); }
void IXENLimiterAudioProcessorEditorV2::toggleAudioSettingsDrawer() { togglePanelDrawer (Drawer::audioSettings); }

void IXENLimiterAudioProcessorEditorV2::openOptimizationDataDrawer() { openPanelDrawer (Drawer::diagnostics); }
void IXENLimiterAudioProcessorEditorV2::hideOptimizationDataDrawer() { hideDrawer (Drawer::diagnostics); }
void IXENLimiterAudioProcessorEditorV2::toggleOptimizationDataDrawer() { togglePanelDrawer (Drawer::diagnostics); }

void IXENLimiterAudioProcessorEditorV2::openSettingsGeneralDrawer() { openPanelDrawer (Drawer::generalSettings); }
void IXENLimiterAudioProcessorEditorV2::hideSettingsGeneralDrawer() { hideDrawer (Drawer::generalSettings); }
void IXENLimiterAudioProcessorEditorV2::toggleSettingsGeneralDrawer() { togglePanelDrawer (Drawer::generalSettings); }

void IXENLimiterAudioProcessorEditorV2::showColorPanelPopup() { openPanelDrawer (Drawer::colourPanel); }
void IXENLimiterAudioProcessorEditorV2::hideColorPanelPopup() { hideDrawer (Drawer::colourPanel); }
void IXENLimiterAudioProcessorEditorV2::toggleColorPanelPopup() { togglePanelDrawer (Drawer::colourPanel); }

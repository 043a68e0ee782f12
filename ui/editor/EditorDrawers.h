#pragma once

#include "ui/editor/RightSlidePanelHost.h"
#include "ui/editor/StandaloneHost.h"
#include "ui/editor/WorkAreaModel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

class ColorPanel;
class IXENLimiterAudioProcessor;
class OptimizationDataPanel;
class SettingsGeneralPanel;

// The editor's right-hand drawers: a sliding host each, built on the drawer's first opening with its panel,
// both then living as long as the drawers. The work-area model holds which drawer is open; the drawers show
// that one and slide the others out. The four panel drawers (audio settings, diagnostics, general settings,
// colour) are rows of one open, hide and toggle; the account drawer opens through open() with its own panel.
class EditorDrawers
{
public:
    using Drawer = WorkAreaModel::Drawer;
    using Change = WorkAreaModel::Change;

    // What the drawers ask of the editor that holds them.
    struct Editor
    {
        std::function<Drawer()> heldOpen;                      // the drawer the model holds open
        std::function<void (Change)> apply;                    // makes a change of the model now; message thread
        std::function<void (Change)> request;                  // makes it on the message thread; any thread
        std::function<void()> restack;                         // lays the overlays in their order again
        std::function<void()> opening;                         // a drawer opens: the library drawer closes
        std::function<void (bool)> audioSettingsChosen;        // the top bar's button shows the user's choice
    };

    // editor: the parent of the hosts, at whose bounds they are placed.
    EditorDrawers (juce::Component& editor, IXENLimiterAudioProcessor&, juce::AudioProcessorValueTreeState&, Editor);
    // The panels' close requests and the hosts' calls are cleared, then the hosts go, the last of the stack first.
    ~EditorDrawers();

    // Message thread. The first opening builds the host and the panel makePanel makes.
    RightSlidePanelHost& open (Drawer, const std::function<std::unique_ptr<juce::Component>()>& makePanel);
    // Any thread.
    void hide (Drawer);
    // A panel drawer, opened on the message thread; a toggle hides it when it is shown. Any thread.
    void openPanel (Drawer);
    void togglePanel (Drawer);

    RightSlidePanelHost* host (Drawer drawer) const noexcept { return hosts[(size_t) drawer].get(); }
    bool isShown (Drawer) const;

    // Shows the drawer the model holds open and slides the others out. Message thread.
    void showHeldOpen();
    // Brings the visible hosts to the front in their stacking order, placed again when relayout.
    void toFront (bool relayout);

    // The desktop application's services; without them there is no audio settings drawer.
    void setStandaloneHost (StandaloneHost* host) noexcept { standaloneHost = host; }

    // The panels, once built; owned by their hosts.
    StandaloneHost::AudioSettingsContent* audioSettingsPanel() const noexcept { return audioSettings; }
    ColorPanel* colourPanel() const noexcept { return colour; }
    OptimizationDataPanel* diagnosticsPanel() const noexcept { return diagnostics; }
    SettingsGeneralPanel* generalSettingsPanel() const noexcept { return generalSettings; }

private:
    // A panel drawer's row: whether it can open now, the panel it builds on its first opening, and what it
    // does each time it shows.
    struct PanelDrawer
    {
        std::function<bool()> prepare;
        std::function<std::unique_ptr<juce::Component>()> makePanel;
        std::function<void()> shown;
    };
    PanelDrawer panelDrawer (Drawer);
    void present (Drawer);
    void closePanel (Drawer);

    juce::Component& editor;
    IXENLimiterAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& state;
    Editor editorCalls;

    std::array<std::unique_ptr<RightSlidePanelHost>, WorkAreaModel::numDrawers> hosts;
    StandaloneHost* standaloneHost = nullptr;
    StandaloneHost::AudioSettingsContent* audioSettings = nullptr;
    ColorPanel* colour = nullptr;
    OptimizationDataPanel* diagnostics = nullptr;
    SettingsGeneralPanel* generalSettings = nullptr;

    JUCE_DECLARE_NON_COPYABLE (EditorDrawers)
};

#pragma once

#include "presets/library/PresetInfo.h"
#include "presets/library/PresetLocations.h"
#include "presets/library/PresetResave.h"
#include "presets/library/PresetSaver.h"
#include "ui/dialogs/DialogOverlayLayer.h"
#include "ui/presets/CustomConfirmDialog.h"
#include "ui/presets/CustomPresetDeleteDialog.h"
#include "ui/presets/CustomPresetResaveDialog.h"
#include "ui/presets/CustomPresetSaveDialog.h"
#include "ui/presets/PresetTableBuilder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

class IXENLimiterAudioProcessor;

// What the preset browser's SAVE, RESAVE and DELETE buttons and its Reset row do: the card each one asks
// with, the write, and the notice that says how it went. The browser owns one and shows the cards in its
// dialog layer; the actions reach the browser only through the Owner.
class PresetActions
{
public:
    using TableRow = PresetTableBuilder::Row;

    class Owner
    {
    public:
        virtual ~Owner() = default;
        // Open and on a parent: a card may be shown and an answer acted on.
        virtual bool mayShowCards() const = 0;
        virtual void showNotice (const juce::String& title, const juce::String& message) = 0;
        // The library on disk changed; the selection is dropped when the selected preset is gone.
        virtual void libraryChanged (bool selectionGone) = 0;
        virtual void closeUnlessKeptOpen() = 0;
        virtual juce::String getDisplayNameForParameterGroup (const juce::String& groupId) const = 0;
        // The group id the browser shows now, for the save card's type (empty: none).
        virtual juce::String browsedGroupId() const = 0;
        // Runs the work after the current message, while the browser is still there.
        virtual void postWhileAlive (std::function<void()> work) = 0;
    };

    PresetActions (Owner& owner, DialogOverlayLayer& layer, juce::AudioProcessorValueTreeState& state,
                   IXENLimiterAudioProcessor& processor, const PresetLocations& locations);
    ~PresetActions();

    void showSavePresetDialog();
    void performSavePreset (const juce::String& name, const juce::String& typeId, const juce::String& description, bool isLimiter1);
    void requestResave (const TableRow& row);
    void performResave (const PresetInfo& info);
    void deletePreset (const TableRow& row);
    void showFactoryResetConfirmation();
    // Whether DELETE can act on the row at all: a user preset, not a factory one or the Reset row.
    static bool isDeletable (const TableRow& row);
    // Destroys every open card of the actions; their callbacks never run.
    void closeCards();

    CustomConfirmDialog* getConfirmDialog() const noexcept { return confirmDialog.get(); }
    CustomPresetSaveDialog* getSaveDialog() const noexcept { return saveDialog.get(); }
    CustomPresetResaveDialog* getResaveDialog() const noexcept { return resaveDialog.get(); }
    CustomPresetDeleteDialog* getDeleteDialog() const noexcept { return deleteDialog.get(); }

    static juce::String nameProblemMessage (PresetSaver::NameProblem problem, const juce::String& name);
    // The notice after a save that went through.
    static juce::String savedMessage (PresetSaver::Kind kind, const juce::String& name, int savedCount);
    static juce::String resavedMessage (PresetResave::Kind kind, const juce::String& name, int version);

private:
    void showSaveForm();
    void completeSave (const PresetSaver::Outcome& outcome, const juce::String& name);
    void deleteConfirmed (const PresetInfo& info, const juce::String& shownName);
    void performFactoryReset();

    Owner& owner;
    DialogOverlayLayer& dialogLayer;
    juce::AudioProcessorValueTreeState& state;
    IXENLimiterAudioProcessor& processor;
    const PresetLocations& locations;

    std::unique_ptr<CustomConfirmDialog> confirmDialog;
    std::unique_ptr<CustomPresetResaveDialog> resaveDialog;
    std::unique_ptr<CustomPresetDeleteDialog> deleteDialog;
    std::unique_ptr<CustomPresetSaveDialog> saveDialog;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetActions)
    JUCE_DECLARE_NON_COPYABLE (PresetActions)
};

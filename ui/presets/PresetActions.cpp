#include "ui/presets/PresetActions.h"

#include "presets/library/FactoryReset.h"
#include "presets/library/PresetDeletion.h"
#include "presets/library/PresetDescription.h"
#include "presets/library/PresetTracking.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/dialogs/CardDoor.h"
#include "ui/locale/LocaleCase.h"
#include "ui/locale/LocaleManager.h"
#include "ui/visualisation/graphs/GraphLayoutStore.h"

namespace
{
juce::String actionText (const char* key)
{
    return LocaleManager::getInstance().getString (key);
}

// The key's text with each {placeholder} replaced, so that a language puts the values where its word
// order wants them.
juce::String actionText (const char* key, std::initializer_list<std::pair<const char*, juce::String>> values)
{
    auto result = actionText (key);

    for (const auto& [name, value] : values)
        result = result.replace (juce::String ("{") + name + "}", value);

    return result;
}

// A failed write's notice: what failed, then the writer's words for why (the path and the system's reason).
juce::String withReason (const juce::String& what, const juce::String& reason)
{
    return reason.isEmpty() ? what : what + "\n\n" + reason;
}

bool isFactoryPath (const juce::String& path)
{
    return path.contains ("/FACTORY/") || path.contains ("\\FACTORY\\");
}
} // namespace

PresetActions::PresetActions (Owner& ownerToUse, DialogOverlayLayer& layer, juce::AudioProcessorValueTreeState& stateToUse,
                              IXENLimiterAudioProcessor& processorToUse, const PresetLocations& locationsToUse)
    : owner (ownerToUse), dialogLayer (layer), state (stateToUse), processor (processorToUse), locations (locationsToUse)
{
}

PresetActions::~PresetActions()
{
    closeCards();
}

void PresetActions::closeCards()
{
    saveDialog.reset();
    deleteDialog.reset();
    resaveDialog.reset();
    confirmDialog.reset();
}

//==============================================================================
void PresetActions::showSavePresetDialog()
{
    if (! owner.mayShowCards())
        return;

    saveDialog = std::make_unique<CustomPresetSaveDialog> (actionText ("presetdialog_save_title"));
    saveDialog->nameEditor.setText (actionText ("presetdialog_default_preset_name"), false);
    saveDialog->nameEditor.selectAll();
    saveDialog->setTypeNames ([this] (const juce::String& groupId) { return owner.getDisplayNameForParameterGroup (groupId); });
    saveDialog->preselectGroup (owner.browsedGroupId());
    showSaveForm();
}

void PresetActions::showSaveForm()
{
    // The form is kept while its save runs: a refused overwrite brings it back as the user left it.
    const juce::WeakReference<PresetActions> weak (this);
    saveDialog->onSaveCallback = [weak] (const juce::String& name, const juce::String& group, const juce::String& description, bool limiter1)
    {
        if (auto* actions = weak.get())
            actions->performSavePreset (name, group, description, limiter1);
    };
    saveDialog->onCancelCallback = [weak]
    {
        if (auto* actions = weak.get())
            actions->saveDialog.reset();
    };
    saveDialog->onNameRefused = [weak] (PresetSaver::NameProblem problem, const juce::String& typedName)
    {
        if (auto* actions = weak.get())
            actions->owner.showNotice (actionText ("presetpanel_save_error_title"), nameProblemMessage (problem, typedName));
    };

    CardDoor::show (dialogLayer, *saveDialog, 500, 400);
}

void PresetActions::performSavePreset (const juce::String& name, const juce::String& typeId, const juce::String& description, bool isLimiter1)
{
    PresetSaver::Request request { name, typeId, description, isLimiter1 };
    const juce::WeakReference<PresetActions> weak (this);

    auto ask = [weak] (const juce::String& presetName, PresetSaver::Kind kind, std::function<void (bool)> answer)
    {
        auto* actions = weak.get();

        if (actions == nullptr)
            return;

        const auto message = actionText (kind == PresetSaver::Kind::graphs ? "presetpanel_overwrite_graphs_named" : "presetpanel_overwrite_named",
                                   { { "name", presetName } });
        actions->confirmDialog = CustomConfirmDialog::show (
            &actions->dialogLayer, actionText ("presetpanel_overwrite_title"), message,
            [weak, answer = std::move (answer)] (bool overwrite)
            {
                if (auto* self = weak.get())
                {
                    self->confirmDialog.reset();
                    answer (overwrite);
                }
            },
            actionText ("presetpanel_overwrite_button"), actionText ("presetdialog_cancel_button"));
    };

    PresetSaver::save (request, state, locations, std::move (ask), [weak, name] (const PresetSaver::Outcome& outcome)
    {
        if (auto* actions = weak.get())
            actions->completeSave (outcome, name);
    });
}

void PresetActions::completeSave (const PresetSaver::Outcome& outcome, const juce::String& shownName)
{
    const auto errorTitle = actionText ("presetpanel_save_error_title");
    using Error = PresetService::SaveError;
    using Kind = PresetSaver::Kind;
    const auto open = owner.mayShowCards();

    if (outcome.cancelled && saveDialog != nullptr && open)
        return showSaveForm();

    // A save that failed keeps the form as the user left it, under the notice saying why.
    const auto failed = outcome.nameProblem == PresetSaver::NameProblem::none && ! outcome.cancelled && outcome.result.error != Error::none;

    if (failed && saveDialog != nullptr && open)
        showSaveForm();
    else
        saveDialog.reset();

    if (outcome.nameProblem != PresetSaver::NameProblem::none)
        return owner.showNotice (errorTitle, nameProblemMessage (outcome.nameProblem, shownName));

    if (outcome.cancelled)
        return;

    const auto& result = outcome.result;

    switch (result.error)
    {
        case Error::none:
            break;
        case Error::noParametersForGroup:
            return owner.showNotice (errorTitle, actionText ("presetpanel_no_parameters_for_group", { { "group", outcome.groupId } }));
        case Error::cannotCreateFolder:
            return owner.showNotice (errorTitle, outcome.kind == Kind::fullState ? actionText ("presetpanel_create_preset_dir_failed")
                                               : outcome.kind == Kind::graphs    ? actionText ("presetpanel_create_graphs_dir_failed")
                                                                                 : actionText ("presetpanel_create_preset_dir_for_failed", { { "group", outcome.groupId } }));
        case Error::noValidParameters:
            return owner.showNotice (errorTitle, actionText ("presetpanel_no_valid_parameters_for_group", { { "group", outcome.groupId } }));
        case Error::emptyPath:
            return owner.showNotice (errorTitle, actionText ("presetpanel_internal_empty_path") + "\n" + actionText ("presetpanel_save_dir_label") + ": "
                                                     + result.file.getParentDirectory().getFullPathName());
        case Error::writeFailed:
        {
            if (outcome.kind != Kind::graphs)
                return owner.showNotice (errorTitle, withReason (actionText ("presetpanel_resave_write_failed"), result.errorMessage));

            const auto folder = result.file.getParentDirectory();
            return owner.showNotice (errorTitle, actionText ("presetpanel_resave_graphs_write_failed") + "\n\n" + actionText ("presetpanel_file_label") + ": "
                                                     + result.file.getFullPathName() + "\n" + actionText ("presetpanel_dir_exists_label") + ": "
                                                     + actionText (folder.isDirectory() ? "presetpanel_yes" : "presetpanel_no") + "\n"
                                                     + actionText ("presetpanel_dir_writable_label") + ": "
                                                     + actionText (folder.hasWriteAccess() ? "presetpanel_yes" : "presetpanel_no"));
        }
    }

    // The settings now are the saved preset: the top bar names it, as after a load.
    if (outcome.kind == Kind::fullState || outcome.kind == Kind::parameterGroup)
        PresetTracking::markCurrent (state.state, shownName, outcome.groupId, result.file);

    owner.libraryChanged (false);
    owner.showNotice (actionText ("presetpanel_saved_title"), savedMessage (outcome.kind, shownName, result.savedCount));
}

juce::String PresetActions::savedMessage (PresetSaver::Kind kind, const juce::String& name, int savedCount)
{
    switch (kind)
    {
        case PresetSaver::Kind::fullState:
            return actionText ("presetpanel_saved_full_state", { { "name", name }, { "count", juce::String (savedCount) } });
        case PresetSaver::Kind::color:
            return actionText ("presetpanel_saved_preset", { { "name", name } });
        case PresetSaver::Kind::graphs:
            return actionText ("presetpanel_saved_graphs", { { "name", name } });
        case PresetSaver::Kind::parameterGroup:
            break;
    }

    return actionText ("presetpanel_saved_preset_count", { { "name", name }, { "count", juce::String (savedCount) } });
}

juce::String PresetActions::nameProblemMessage (PresetSaver::NameProblem problem, const juce::String& name)
{
    const auto spaced = [] (const juce::String& characters)
    {
        juce::StringArray each;
        for (auto p = characters.getCharPointer(); ! p.isEmpty(); ++p)
            each.add (juce::String::charToString (*p));
        return each.joinIntoString (" ");
    };

    switch (problem)
    {
        case PresetSaver::NameProblem::empty:       return actionText ("presetpanel_name_empty");
        case PresetSaver::NameProblem::onlySpaces:  return actionText ("presetpanel_name_only_spaces");
        case PresetSaver::NameProblem::invalidCharacters:
            return actionText ("presetpanel_name_invalid_chars", { { "chars", spaced (PresetSaver::forbiddenCharactersIn (name)) },
                                                             { "all", spaced (PresetSaver::forbiddenNameCharacters) } });
        case PresetSaver::NameProblem::none:        break;
    }

    return {};
}

//==============================================================================
void PresetActions::requestResave (const TableRow& row)
{
    if (row.kind != TableRow::Kind::Preset)
        return;

    const auto question = actionText ("presetpanel_resave_confirm", { { "category", row.info.category }, { "name", row.info.name } });

    owner.postWhileAlive ([this, info = row.info, question]
    {
        if (! owner.mayShowCards())
            return;

        resaveDialog = std::make_unique<CustomPresetResaveDialog> (question);
        const juce::WeakReference<PresetActions> weak (this);
        resaveDialog->onConfirmCallback = [weak, info]
        {
            if (auto* actions = weak.get())
            {
                if (actions->owner.mayShowCards())
                    actions->performResave (info);

                actions->resaveDialog.reset();
            }
        };
        resaveDialog->onCancelCallback = [weak]
        {
            if (auto* actions = weak.get())
                actions->resaveDialog.reset();
        };
        CardDoor::show (dialogLayer, *resaveDialog, 520, 240);
    });
}

void PresetActions::performResave (const PresetInfo& info)
{
    const auto notAllowed = [this] (const char* key) { owner.showNotice (actionText ("presetpanel_resave_not_allowed_title"), actionText (key)); };

    if (info.isFactory)
        return notAllowed ("presetpanel_resave_factory_disallowed");

    const auto outcome = PresetResave::resave (info, state, locations);
    const auto errorTitle = actionText ("presetpanel_resave_error_title");
    using Error = PresetResave::Error;

    switch (outcome.error)
    {
        case Error::none:
            break;
        case Error::factoryPreset:
        case Error::notUserPreset:
            return notAllowed ("presetpanel_resave_factory_disallowed");
        case Error::colourPreset:
            return notAllowed ("presetpanel_resave_colour_disallowed");
        case Error::noParametersForGroup:
            return owner.showNotice (errorTitle, actionText ("presetpanel_no_parameters_for_group", { { "group", outcome.lookupKey } }));
        case Error::xmlFailed:
            return owner.showNotice (errorTitle, actionText ("presetpanel_resave_xml_failed"));
        case Error::noValidParameters:
        case Error::writeFailed:
            return owner.showNotice (errorTitle, withReason (actionText ("presetpanel_resave_write_failed"), outcome.errorMessage));
    }

    owner.libraryChanged (false);

    if (outcome.kind == PresetResave::Kind::graphs)
        return owner.showNotice (actionText ("presetpanel_saved_title"), savedMessage (PresetSaver::Kind::graphs, info.name, 0));

    owner.showNotice (actionText ("presetpanel_resaved_title"), resavedMessage (outcome.kind, info.name, outcome.version));
}

juce::String PresetActions::resavedMessage (PresetResave::Kind kind, const juce::String& name, int version)
{
    if (kind == PresetResave::Kind::fullState)
        return actionText ("presetpanel_resaved_local_version", { { "name", name }, { "version", juce::String (version) } });

    return actionText ("presetpanel_resaved_local", { { "name", name } });
}

//==============================================================================
bool PresetActions::isDeletable (const TableRow& row)
{
    return row.kind == TableRow::Kind::Preset && ! row.info.isFactory && ! isFactoryPath (row.info.filePath);
}

void PresetActions::deletePreset (const TableRow& row)
{
    if (row.kind == TableRow::Kind::Header)
        return;

    const auto& info = row.info;
    // The Reset row carries no preset: it is named as the user sees it.
    const auto shownName = info.name.isNotEmpty()            ? info.name
                         : row.kind == TableRow::Kind::Reset ? row.label
                                                             : juce::File (info.filePath).getFileNameWithoutExtension();
    const auto refuse = [this, &shownName] (const char* titleKey, const char* messageKey)
    {
        owner.showNotice (actionText (titleKey), actionText (messageKey).replace ("{0}", shownName));
    };

    if (info.isFactory || isFactoryPath (info.filePath))
        return refuse ("presetdialog_error_factory_title", "presetdialog_error_factory_message");

    switch (PresetDeletion::check (info, locations))
    {
        case PresetDeletion::Refusal::none:
            break;
        case PresetDeletion::Refusal::factoryPreset:
            return refuse ("presetdialog_error_factory_title", "presetdialog_error_factory_message");
        case PresetDeletion::Refusal::moodPreset:
            return refuse ("presetdialog_error_mood_title", "presetdialog_error_mood_message");
        case PresetDeletion::Refusal::notUserPreset:
            return refuse ("presetdialog_error_user_only_title", "presetdialog_error_user_only_message");
        case PresetDeletion::Refusal::notFound:
            return refuse ("presetdialog_error_delete_title", "presetdialog_error_not_found_message");
    }

    const auto twin = PresetDeletion::findTwin (juce::File (info.filePath), locations);
    const auto twinText = twin.existsAsFile()
                            ? LocaleCase::toUpper (owner.getDisplayNameForParameterGroup (PresetDescription::parameterGroupFromPath (twin)))
                            : juce::String();

    deleteDialog = std::make_unique<CustomPresetDeleteDialog> (shownName, twinText);
    const juce::WeakReference<PresetActions> weak (this);

    deleteDialog->onConfirmCallback = [weak, info, shownName]
    {
        if (auto* actions = weak.get())
        {
            actions->deleteDialog.reset();
            actions->deleteConfirmed (info, shownName);
        }
    };
    deleteDialog->onCancelCallback = [weak]
    {
        if (auto* actions = weak.get())
            actions->deleteDialog.reset();
    };

    CardDoor::show (dialogLayer, *deleteDialog, 450, 250);
}

void PresetActions::deleteConfirmed (const PresetInfo& info, const juce::String& shownName)
{
    const auto outcome = PresetDeletion::deletePreset (info, locations);
    const auto errorTitle = actionText ("presetdialog_error_delete_title");

    if (outcome.refusal == PresetDeletion::Refusal::notFound)
        return owner.showNotice (errorTitle, actionText ("presetdialog_error_not_found_message").replace ("{0}", shownName));

    if (! outcome.succeeded())
        return owner.showNotice (errorTitle, actionText ("presetdialog_error_delete_failed_message").replace ("{0}", shownName));

    // The top bar must not go on naming a preset that is gone.
    PresetTracking::forgetIfCurrent (state.state, { outcome.deletedFile, outcome.twinFile });
    owner.libraryChanged (true);

    if (outcome.logError.isNotEmpty())
        owner.showNotice (actionText ("presetdialog_error_deletion_not_logged_title"),
                          actionText ("presetdialog_error_deletion_not_logged_message", { { "name", shownName }, { "reason", outcome.logError } }));
}

//==============================================================================
void PresetActions::showFactoryResetConfirmation()
{
    const juce::WeakReference<PresetActions> weak (this);
    confirmDialog = CustomConfirmDialog::show (
        &dialogLayer, actionText ("presetpanel_factory_reset_title"), actionText ("presetpanel_factory_reset_message"),
        [weak] (bool confirmed)
        {
            auto* actions = weak.get();

            if (actions == nullptr)
                return;

            actions->confirmDialog.reset();

            if (confirmed)
                actions->performFactoryReset();
        },
        actionText ("presetpanel_factory_reset_button"), actionText ("common_cancel"));
}

void PresetActions::performFactoryReset()
{
    auto& target = processor;
    FactoryReset::Hooks hooks;
    hooks.commitPendingHistoryRow = [&target] { target.commitPendingHistoryRow(); };
    hooks.beginBulkChange = [&target] { target.beginHistorySuppression(); };
    hooks.endBulkChange = [&target] { target.endHistorySuppression(); };
    hooks.updateParameter = [&target] (const juce::String& id, float plainValue) { target.getUpdateManager().updateParameter (id, plainValue); };
    hooks.graphLayoutsChanged = [&target] { target.getGraphDefaultsBroadcaster().sendChangeMessage(); };
    hooks.clearGraphLayoutDefault = [] (PresetLocations::GraphPanel graphPanel)
    {
        GraphLayout::Store::clearUserDefault (graphPanel == PresetLocations::GraphPanel::split ? GraphLayout::split : GraphLayout::full);
    };
    hooks.requestFullReset = [&target] { target.requestReset (resetFull, false); };
    hooks.commitHistoryRow = [&target] (const juce::String& label) { target.commitProductStateHistoryRow (label); };
    hooks.setEssentialsReceipt = [&target] (const juce::String& receipt) { target.setEssentialsReceipt (receipt); };
    FactoryReset::perform (state, hooks);

    owner.closeUnlessKeptOpen();
}

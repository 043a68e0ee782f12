// The processor's parameter-change side effects, state blob, state-property history and product state.

#include "processor/IXENLimiterAudioProcessor.h"

#include "processor/state/ProductStateClipboard.h"
#include "processor/state/ProductStateHistoryLabels.h"
#include "processor/state/ProductStatePreserved.h"
#include "processor/state/StateBlob.h"
#include "processor/state/StateRevisions.h"

namespace
{
// Restores and loads count up while they run, also when they leave by an exception.
struct ScopedRestore
{
    explicit ScopedRestore (std::atomic<int>& depthToRaise) : depth (depthToRaise) { ++depth; }
    ~ScopedRestore() { --depth; }

    std::atomic<int>& depth;
};

// Settings of the interface alone: the parameters the processor does not observe, and the drawers and
// help, tooltips, the background and the window's size. Changing them is no edit of the preset and records
// no history row.
juce::StringArray interfaceOnlyParameterIds (const juce::StringArray& unobserved)
{
    auto ids = unobserved;
    ids.addArray ({ "tooltip_enabled", "bgAnimationPaused", "backgroundStyle", "right_column_open", "accountButton",
                    "windowWidth", "windowHeight" });
    for (int n = 1; n <= 8; ++n)
        ids.add ("nav" + juce::String (n) + "_button");
    return ids;
}

constexpr const char* exactValueProperty = "normalised";

// Closer than this, two normalised values are the same to every host.
bool sameNormalisedValue (double a, double b) noexcept
{
    return std::abs (a - b) <= 1.0e-6;
}

// The entry's exact value, when it is one of the parameter's values that give the plain value.
std::optional<float> exactValueOf (const juce::ValueTree& entry, const juce::RangedAudioParameter& parameter, float plain)
{
    if (! entry.hasProperty (exactValueProperty))
        return std::nullopt;

    const auto exact = (double) entry[exactValueProperty];

    if (! std::isfinite (exact) || exact < 0.0 || exact > 1.0
        || parameter.convertFrom0to1 ((float) exact) != parameter.convertFrom0to1 (parameter.convertTo0to1 (plain)))
        return std::nullopt;

    return (float) exact;
}
} // namespace

//==============================================================================
void IXENLimiterAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    updateManager.updateParameter (parameterID, newValue);

    if (sideEffects.apply (parameterID, newValue, getSampleRate()) == ParameterSideEffects::FollowUp::returnForceResetToOff)
    {
        // On whichever thread (possibly the audio thread), and outside this parameter's own notification.
        forceResetReturnPending.store (true);
    }
}

void IXENLimiterAudioProcessor::parameterValueChanged (int, float) {}

void IXENLimiterAudioProcessor::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    if (gestureIsStarting || restoringDepth.load() > 0 || ! MessageThreadCheck::isMessageThread())
        return;

    static const auto interfaceOnly = interfaceOnlyParameterIds (getUnobservedParameterIds());
    juce::String label ("Parameter edit");

    if (auto* parameter = getParameters()[parameterIndex])
    {
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
            withId != nullptr && interfaceOnly.contains (withId->paramID))
            return;

        label = parameter->getName (64);
    }

    // The row is committed after this call returns: copying the state here, inside the parameter's
    // listener lock, would take the state tree's lock in the opposite order to a state replacement.
    queueHistoryRow (HistoryKind::edit, label);
}

void IXENLimiterAudioProcessor::returnForceResetToOff()
{
    // Through the host-notifying setter, so the host, the attachments and the parameter tree all see 0.
    if (auto* forceReset = parameters.getParameter ("force_reset"))
        if (forceReset->getValue() > 0.5f)
            forceReset->setValueNotifyingHost (0.0f);
}

//==============================================================================
void IXENLimiterAudioProcessor::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    reportLatencyIfDue();

    if (restoringDepth.load() >= 1 || ! MessageThreadCheck::isMessageThread() || ! isProductStateHistoryProperty (tree, property))
        return;

    queueHistoryRow (HistoryKind::property, ProductState::historyLabelForProperty (property));
}

void IXENLimiterAudioProcessor::queueHistoryRow (HistoryKind kind, const juce::String& label)
{
    {
        const std::scoped_lock lock (pendingHistoryLabelLock);
        auto& pending = kind == HistoryKind::edit ? pendingHistoryLabels.edit : pendingHistoryLabels.property;

        if (pending.isEmpty())
            pending = label;
    }

    historyRowPending.store (true);
}

void IXENLimiterAudioProcessor::commitPendingHistoryRow()
{
    if (! historyRowPending.exchange (false))
        return;

    const auto labels = takePendingHistoryLabels();

    // An edit names the row even when a property change waited before it: the one row holds both, and an
    // edit always marks the preset edited.
    const auto label = labels.edit.isNotEmpty() ? labels.edit : labels.property;

    if (label.isEmpty() || restoringDepth.load() >= 1)
        return;

    if (label != ProductState::presetTrackingLabel)
        parameters.state.setProperty ("currentPresetDirty", true, nullptr);

    commitProductStateHistoryRow (label);
}

void IXENLimiterAudioProcessor::runDeferredWork()
{
    runOwnTimersOfParts();
    runPendingChainWork();

    // Nothing more reaches the host or the history from an instance being destroyed: each step asks, so that
    // a destruction begun meanwhile waits for one step at most, and never for a call to the host it has not
    // begun. What is still owed is dropped with the instance.
    const auto going = [this] { return isBeingDestroyed(); };

    if (! going() && forceResetReturnPending.exchange (false))
        returnForceResetToOff();

    if (! going())
        if (auto* parameter = parameterToReturnToDefault.exchange (nullptr))
            parameter->setValueNotifyingHost (parameter->getDefaultValue());

    if (! going() && historyRestartPending.exchange (false))
        restartHistoryAfterLoad();

    if (! going() && presetFolderUpkeepPending.exchange (false))
        presetFolderUpkeep->runAutomatic();

    if (! going())
        commitPendingHistoryRow();
}

void IXENLimiterAudioProcessor::reportLatencyIfDue()
{
    if (! MessageThreadCheck::isMessageThread() || isBeingDestroyed())
        return;

    latencyReportPending.store (true);
    reportPendingLatency();
}

void IXENLimiterAudioProcessor::recordHistoryStep (const juce::String& label)
{
    if (restoringDepth.load() <= 0 && MessageThreadCheck::isMessageThread())
        queueHistoryRow (HistoryKind::edit, label);
}

juce::String IXENLimiterAudioProcessor::getPendingHistoryLabel()
{
    const std::scoped_lock lock (pendingHistoryLabelLock);
    return pendingHistoryLabels.edit.isNotEmpty() ? pendingHistoryLabels.edit : pendingHistoryLabels.property;
}

IXENLimiterAudioProcessor::PendingHistoryLabels IXENLimiterAudioProcessor::takePendingHistoryLabels()
{
    const std::scoped_lock lock (pendingHistoryLabelLock);
    return std::exchange (pendingHistoryLabels, {});
}

bool IXENLimiterAudioProcessor::isProductStateHistoryProperty (const juce::ValueTree& tree,
                                                               const juce::Identifier& property) const
{
    return tree == watchedStateTree && ProductState::historyLabelForProperty (property).isNotEmpty();
}

//==============================================================================
void IXENLimiterAudioProcessor::registerProductStatePropertyListeners()
{
    if (! parameterListenersRegistered)
    {
        for (auto* parameter : getParameters())
            if (parameter != nullptr)
                parameter->addListener (this);

        parameterListenersRegistered = true;
    }

    watchStateTree();
}

void IXENLimiterAudioProcessor::watchStateTree()
{
    if (stateTreeListenerRegistered)
        return;

    watchedStateTree = parameters.state;

    if (watchedStateTree.isValid())
        watchedStateTree.addListener (this);

    stateTreeListenerRegistered = true;
}

void IXENLimiterAudioProcessor::unregisterProductStatePropertyListeners()
{
    if (! stateTreeListenerRegistered)
        return;

    if (watchedStateTree.isValid())
        watchedStateTree.removeListener (this);

    watchedStateTree = {};
    watchedConvolutionTree = {};
    watchedCrossfeedTree = {};
    watchedPostDspEqTree = {};
    stateTreeListenerRegistered = false;
}

//==============================================================================
void IXENLimiterAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = parameters.copyState();
    StateBlob::stripUnpersistedDeviceSelection (state);
    StateRevisions::markAsCurrent (state);
    keepExactValuesIn (state);
    StateBlob::write (state, destData);
}

void IXENLimiterAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const ScopedRestore restoring (restoringDepth);
    historyRowPending.store (false);
    takePendingHistoryLabels();

    auto loaded = StateBlob::read (data, sizeInBytes, entryRepair());
    {
        const std::scoped_lock lock (lastLoadLock);
        lastStateLoadResult = loaded.result;
    }

    // A refused blob changes nothing at all: no parameter, no property, no history.
    if (! loaded.state.isValid())
        return;

    keepValuesOfParametersMissingFrom (loaded.state);
    parameters.replaceState (loaded.state);
    takeExactValuesFromState();
    applyStateRevisions();
    pushAllParametersToLiveRecord();
    chainRequests.requestPostRestoreReset();

    // Loading may bring preset tracking from another machine: the automatic preset-folder corrections run
    // again afterwards, on the message thread.
    presetFolderUpkeepPending.store (true);

    if (MessageThreadCheck::isMessageThread())
    {
        restartHistoryAfterLoad();
        reportLatencyIfDue();
    }
    else
    {
        historyRestartPending.store (true);
        latencyReportPending.store (true);
    }
}

juce::Result IXENLimiterAudioProcessor::getLastStateLoadResult() const
{
    const std::scoped_lock lock (lastLoadLock);
    return lastStateLoadResult;
}

// What a state or a pasted product state sets a parameter to: a damaged value (not a finite number) keeps
// what the parameter holds now, and one outside the parameter's range comes in at its nearest end.
juce::var IXENLimiterAudioProcessor::repairedEntryValue (const juce::String& parameterId, std::optional<double> saved) const
{
    const auto* parameter = parameters.getParameter (parameterId);

    if (parameter == nullptr)
        return saved.has_value() ? juce::var (*saved) : juce::var();

    if (! saved.has_value())
        return parameter->convertFrom0to1 (parameter->getValue());

    const auto& range = parameter->getNormalisableRange();
    return juce::jlimit ((double) range.start, (double) range.end, *saved);
}

StateBlob::EntryRepair IXENLimiterAudioProcessor::entryRepair() const
{
    return [this] (const juce::String& id, std::optional<double> saved) { return repairedEntryValue (id, saved); };
}

void IXENLimiterAudioProcessor::keepValuesOfParametersMissingFrom (juce::ValueTree& state)
{
    // Without an entry the parameter tree would fall back to the default.
    for (auto* parameter : getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            if (state.getChildWithProperty ("id", ranged->paramID).isValid())
                continue;

            juce::ValueTree entry ("PARAM");
            entry.setProperty ("id", ranged->paramID, nullptr);
            entry.setProperty ("value", ranged->convertFrom0to1 (ranged->getValue()), nullptr);
            state.appendChild (entry, nullptr);
        }
    }
}

// A host may set a switch to any value between 0 and 1 and reads back what it set, while the state's value
// is the switch's position: such a parameter's exact value goes beside it, so that a load gives back what
// the host saw when the state was taken.
void IXENLimiterAudioProcessor::keepExactValuesIn (juce::ValueTree& state) const
{
    for (auto* parameter : getParameters())
    {
        auto* ranged = static_cast<juce::RangedAudioParameter*> (parameter);
        auto entry = state.getChildWithProperty ("id", ranged->paramID);
        const auto value = ranged->getValue();

        if (sameNormalisedValue (value, ranged->convertTo0to1 (ranged->convertFrom0to1 (value))))
            entry.removeProperty (exactValueProperty, nullptr);
        else
            entry.setProperty (exactValueProperty, value, nullptr);
    }
}

// Every parameter takes the value its entry holds, also one that leaves its plain value as it was (which the
// parameter tree skips): its exact value when that gives the entry's plain value, else the plain value's.
void IXENLimiterAudioProcessor::takeExactValuesFromState()
{
    for (auto* parameter : getParameters())
    {
        auto* ranged = static_cast<juce::RangedAudioParameter*> (parameter);
        const auto entry = parameters.state.getChildWithProperty ("id", ranged->paramID);
        const auto plain = entry.hasProperty ("value") ? (float) entry["value"] : ranged->convertFrom0to1 (ranged->getDefaultValue());
        const auto target = exactValueOf (entry, *ranged, plain).value_or (ranged->convertTo0to1 (plain));

        if (! sameNormalisedValue (ranged->getValue(), target))
            ranged->setValueNotifyingHost (target);
    }
}

void IXENLimiterAudioProcessor::applyStateRevisions()
{
    StateRevisions::apply (parameters.state, [this] { setParameterToDefaultNotifyingHost ("factory_drive_mode"); });
}

void IXENLimiterAudioProcessor::setParameterToDefaultNotifyingHost (const juce::String& parameterId)
{
    auto* parameter = parameters.getParameter (parameterId);

    if (parameter == nullptr)
        return;

    if (MessageThreadCheck::isMessageThread())
    {
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
        return;
    }

    parameterToReturnToDefault.store (parameter);
}

void IXENLimiterAudioProcessor::pushAllParametersToLiveRecord()
{
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            updateManager.updateParameter (ranged->paramID, ranged->convertFrom0to1 (ranged->getValue()));
}

void IXENLimiterAudioProcessor::restartHistoryAfterLoad()
{
    unregisterProductStatePropertyListeners();
    watchStateTree();
    restartProductStateHistory ("Loaded state");

    // The active slot holds the loaded state, not what it held before the load.
    productState.commit ("Loaded state", false);
}

//==============================================================================
ProductState::Row IXENLimiterAudioProcessor::captureProductStateRow (const juce::String& label)
{
    ProductState::Row row;
    row.mainState = parameters.copyState();
    row.label = label;
    row.timestampMillis = juce::Time::currentTimeMillis();
    return row;
}

void IXENLimiterAudioProcessor::restartProductStateHistory (const juce::String& label)
{
    productState.restartHistory (label);
}

void IXENLimiterAudioProcessor::ensureActiveProductStateSlot (const juce::String& label)
{
    productState.ensureActiveSlot (label);
}

void IXENLimiterAudioProcessor::commitProductStateHistoryRow (const juce::String& label)
{
    productState.commit (label, restoringDepth.load() <= 0);
}

void IXENLimiterAudioProcessor::applyProductStateRow (const ProductState::Row& row)
{
    if (! row.isPresent())
        return;

    productState.setActiveSlot (-1);
    const ScopedRestore restoring (restoringDepth);

    const auto preserved = ProductStatePreserved::remember (parameters.state);
    auto incoming = row.mainState.createCopy();
    StateBlob::repairEntries (incoming, entryRepair());
    parameters.replaceState (incoming);
    auto state = parameters.state;
    ProductStatePreserved::restoreInto (state, preserved);

    unregisterProductStatePropertyListeners();
    watchStateTree();
    pushAllParametersToLiveRecord();
    chainRequests.requestPostRestoreReset();
}

void IXENLimiterAudioProcessor::notifyProductStateActionStateChanged()
{
    productState.notifyActionStateChanged();
}

// Every slot, history and clipboard action first commits an edit still waiting for the deferred work, so
// the edit lands in the slot it was made in and the copy holds it as its own row shows it.
bool IXENLimiterAudioProcessor::copyLiveProductStateToInternalClipboard (const juce::String& label)
{
    commitPendingHistoryRow();
    return productState.copyToInternalClipboard (label);
}

void IXENLimiterAudioProcessor::copyLiveProductStateToSystemClipboard (const juce::String& label)
{
    commitPendingHistoryRow();
    const auto row = captureProductStateRow (label);

    if (row.isPresent() && clipboardAccess != nullptr)
        clipboardAccess->copyText (ProductState::rowToClipboardText (row, getName()));
}

juce::Result IXENLimiterAudioProcessor::copySystemClipboardToInternalClipboard()
{
    auto read = ProductState::rowFromClipboardText (clipboardAccess != nullptr ? clipboardAccess->readText() : juce::String(),
                                                    entryRepair());

    if (read.result.failed())
        return read.result;

    productState.setInternalClipboard (std::move (*read.row));
    notifyProductStateActionStateChanged();
    return juce::Result::ok();
}

void IXENLimiterAudioProcessor::selectProductStateSlot (int slot)
{
    commitPendingHistoryRow();
    productState.selectSlot (slot);
}

bool IXENLimiterAudioProcessor::pasteInternalClipboardIntoProductStateSlot (int slot)
{
    commitPendingHistoryRow();
    return productState.pasteIntoSlot (slot);
}

bool IXENLimiterAudioProcessor::undoProductState()
{
    commitPendingHistoryRow();
    return productState.undo();
}

bool IXENLimiterAudioProcessor::redoProductState()
{
    commitPendingHistoryRow();
    return productState.redo();
}

void IXENLimiterAudioProcessor::addProductStateActionListener (ProductState::ActionStateListener* listener)
{
    productState.addListener (listener);
}

void IXENLimiterAudioProcessor::removeProductStateActionListener (ProductState::ActionStateListener* listener)
{
    productState.removeListener (listener);
}

void IXENLimiterAudioProcessor::setClipboardAccess (std::unique_ptr<ClipboardAccess> access)
{
    clipboardAccess = std::move (access);
}

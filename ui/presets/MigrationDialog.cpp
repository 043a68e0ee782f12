/*
 * Shows the registry's pending migrations as cards, runs the one the user starts and lists the
 * recorded results with their log. The centre is rebuild, which discards the cards and makes new
 * ones from the registry; the constructor, the registry's listener, the log button and failed runs
 * all call it. Whatever must survive that, such as the ticks in choices or the ids of a failed
 * sync or refused run, is therefore kept in the dialog and not in a card. A run goes from a button
 * through runMigration, an optional sync and deferredRun to the registry. Since time passes
 * between these steps, pending entries are looked up again by id.
 */
#include "ui/presets/MigrationDialog.h"

#include "platform/pacing/MessageThreadCall.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/dialogs/CardClose.h"
#include "ui/locale/LocaleManager.h"

namespace TC = TemplateConstantsV2;
namespace DO = TemplateConstantsV2::DialogOverlay;

namespace
{
// A null key gives an empty text, so optional keys of a definition or an item can be passed
// without a check.
juce::String T (const char* key)
{
    return key == nullptr ? juce::String() : LocaleManager::getInstance().getString (key);
}

juce::Colour ink()
{
    return DialogPillButtonLookAndFeel::contrastTextColour (DO::BACKGROUND);
}

void setMigrationTextIfChanged (juce::Button& button, const juce::String& text)
{
    if (button.getButtonText() != text)
    {
        button.setButtonText (text);
        button.repaint();
    }
}

// Cuts off at most what is left, so when the dialog is too low, later children get no height and
// do not overlap earlier ones.
juce::Rectangle<int> takeTop (juce::Rectangle<int>& area, int n)
{
    return area.removeFromTop (std::min (n, area.getHeight()));
}
} // namespace

// An empty filter lets everything through; showFor passes both empty. The registry is held by
// reference and must outlive the dialog, whose destructor still uses it.
MigrationDialog::MigrationDialog (Migration::Registry& r, std::string definition, std::string group)
    : registry (r), definitionFilter (std::move (definition)), groupFilter (std::move (group))
{
    for (auto* button : { &closeButton, &logButton })
    {
        addAndMakeVisible (*button);
        button->setLookAndFeel (&lookAndFeel());
    }

    closeButton.onClick = [this] { close(); };
    logButton.onClick = [this]
    {
        showLog = ! showLog;
        rebuild();
    };

    addAndMakeVisible (logView);
    logView.setMultiLine (true, true);
    logView.setReadOnly (true);
    logView.setScrollbarsShown (true);
    logView.setCaretVisible (false);
    logView.setFont (juce::Font (12.0f));

    // The listener checks a weak reference before rebuilding, and the id it gets here is what the
    // destructor needs to unregister it.
    listenerId = registry.addListener ([weak = juce::WeakReference<MigrationDialog> (this)]
    {
        if (auto* dialog = weak.get())
            dialog->rebuild();
    });

    refreshThemeColours();
    rebuild();
}

MigrationDialog::~MigrationDialog()
{
    // Unregistered first, so a notification cannot start a rebuild while the cards are being taken
    // apart.
    registry.removeListener (listenerId);
    closeButton.setLookAndFeel (nullptr);
    logButton.setLookAndFeel (nullptr);

    for (auto& card : cards)
        tearDown (*card);
}

DialogPillButtonLookAndFeel& MigrationDialog::lookAndFeel()
{
    // One instance shared by the dialogs. Since it outlives them, their buttons must be detached
    // from it before they are destroyed.
    static DialogPillButtonLookAndFeel instance;
    return instance;
}

// The dialog is laid over the opener's top-level component but owned by slot. The close handler
// keeps a reference to slot and reads it only while the opener exists, so slot must live at least
// as long as the opener.
void MigrationDialog::showFor (juce::Component& opener, Migration::Registry& registry, std::unique_ptr<MigrationDialog>& slot)
{
    auto dialog = std::make_unique<MigrationDialog> (registry, std::string(), std::string());
    auto* parent = opener.getTopLevelComponent();
    dialog->setVisible (true);
    parent->addAndMakeVisible (*dialog);
    // Fits the dialog to the parent with 16 px free on either side: in a parent 480 px wide it
    // gets 448 px, not its own 520.
    dialog->setBounds (parent->getLocalBounds().withSizeKeepingCentre (std::min (dialog->getWidth(), parent->getWidth() - 32),
                                                                       std::min (dialog->getHeight(), parent->getHeight() - 32)));
    dialog->toFront (true);
    dialog->onClose = [weakOpener = juce::Component::SafePointer<juce::Component> (&opener), &slot, raw = dialog.get()]
    {
        // The comparison keeps a late close of this dialog from destroying another one that has
        // taken its place in the slot.
        if (weakOpener != nullptr && slot.get() == raw)
            slot.reset();
    };
    // Replacing the slot's content destroys a dialog still held there.
    slot = std::move (dialog);
}

// The pointer leads into the registry's list and holds only until that list changes, so callers
// fetch it anew after anything that may refresh the registry. A result has a non-null definition.
const Migration::PendingItem* MigrationDialog::findPending (const std::string& id) const
{
    for (const auto& entry : registry.pending)
        if (entry.definition != nullptr && entry.definition->id == id)
            return &entry;

    return nullptr;
}

// Has to run before a card is destroyed: its buttons let go of the shared look-and-feel and its
// widgets leave the dialog.
void MigrationDialog::tearDown (Card& card)
{
    for (auto* button : { &card.actionButton, &card.keepCopiesButton, &card.preconditionButton })
    {
        button->setLookAndFeel (nullptr);
        removeChildComponent (button);
    }

    for (auto* label : { &card.title, &card.description, &card.status, &card.hint })
        removeChildComponent (label);

    removeChildComponent (&card.viewport);
    // The rows' container is a member of the card and was handed over without ownership, so the
    // viewport releases it before the rows in it are deleted.
    card.viewport.setViewedComponent (nullptr, false);
    card.rows.clear();
}

//==============================================================================
void MigrationDialog::rebuild()
{
    for (auto& card : cards)
        tearDown (*card);

    cards.clear();
    itemGroups.clear();

    for (auto& label : resultLabels)
        removeChildComponent (label.get());

    resultLabels.clear();
    removeChildComponent (&noneLabel);
    removeChildComponent (&completedLabel);

    // h adds up the height that resized will use, so the two must change together. It starts with
    // the 20 px margin and the 38 px title band.
    auto h = 58;

    for (const auto& entry : registry.pending)
    {
        const auto* definition = entry.definition;

        // Entries without a definition, with mode 0 or ruled out by the filter get no card.
        if (definition == nullptr || definition->mode == 0 || (! definitionFilter.empty() && definition->id != definitionFilter))
            continue;

        // Lives on the heap because the rows' click handlers keep references to it; moving the
        // pointer into cards leaves the object where it is.
        auto card = std::make_unique<Card>();
        auto& c = *card;
        c.id = definition->id;
        c.actionLabelKey = definition->actionLabelKey;
        c.blocked = ! entry.unmet.empty();

        c.title.setText (T (definition->titleKey), juce::dontSendNotification);
        c.title.setFont (juce::Font (15.0f, juce::Font::bold));
        const auto description = T (definition->descriptionKey).replace ("{count}", juce::String (entry.count));
        c.description.setText (description, juce::dontSendNotification);
        c.description.setFont (juce::Font (13.0f));
        c.description.setJustificationType (juce::Justification::topLeft);

        // Measures the wrapped description at 480 px, the dialog's 520 less both margins, because
        // the label needs its height before the layout. A measured height of 34 gives 36 px; below
        // 19 it is 20.
        juce::AttributedString measured (description);
        measured.setFont (juce::Font (13.0f));
        juce::TextLayout layout;
        layout.createLayout (measured, 480.0f);
        const auto height = (int) std::ceil (layout.getHeight());
        c.descriptionHeight = height < 19 ? 20 : height + 2;

        c.status.setFont (juce::Font (13.0f));
        c.hint.setFont (juce::Font (12.0f));
        c.hint.setVisible (false);

        for (auto* button : { &c.actionButton, &c.keepCopiesButton, &c.preconditionButton })
            button->setLookAndFeel (&lookAndFeel());

        // A definition without listItems gets no rows, and its run is not narrowed to chosen
        // items. A list that turns out empty is different: it sets noItems, and nothing can be
        // run.
        if (definition->listItems)
        {
            auto items = definition->listItems();

            if (! groupFilter.empty())
                items.erase (std::remove_if (items.begin(), items.end(), [this] (const Migration::Item& item) { return item.group != groupFilter; }),
                             items.end());

            if (items.empty())
                c.noItems = true;
            else
                buildRows (c, items);
        }

        if (c.blocked)
        {
            // Shows the first unmet condition only; when that is met, a later rebuild shows the
            // next one, if any.
            const auto* unmet = entry.unmet.front();
            c.status.setText (T (unmet->needsKey), juce::dontSendNotification);
            const auto hasAction = unmet->actionKey != nullptr && unmet->action;
            c.preconditionButton.setVisible (hasAction);

            if (hasAction)
            {
                c.preconditionButton.setButtonText (T (unmet->actionKey));
                // The action is copied into the handler, so the button does not depend on the
                // registry entry staying in place.
                c.preconditionButton.onClick = [action = unmet->action] { action(); };
            }

            c.actionButton.setVisible (false);

            // Compared as a String, since comparing the raw pointers would test addresses and not
            // the text.
            if (unmet->needsKey != nullptr && juce::String (unmet->needsKey) == "migration_needs_sign_in")
            {
                c.hint.setText (T ("migration_needs_sign_in_hint"), juce::dontSendNotification);
                c.hint.setVisible (true);
            }

            // Has to come after buildRows, which enables the group headers through syncHeader. The
            // ticks stay visible but cannot be changed.
            for (auto& row : c.rows)
                row->toggle.setEnabled (false);
        }
        else if (c.noItems)
        {
            c.preconditionButton.setVisible (false);
            c.actionButton.setVisible (false);
            c.keepCopiesButton.setVisible (false);
            c.status.setText (T ("migration_items_nothing_to_do"), juce::dontSendNotification);
        }
        else
        {
            c.preconditionButton.setVisible (false);
            c.actionButton.setVisible (true);
            c.keepCopiesButton.setVisible (c.hasCopyOption);
            // A failed sync takes precedence over a refused run. Both ids live in the dialog, so
            // the message is still there after the rebuild that follows the failure.
            const auto* statusKey = syncFailedId == c.id ? "migration_sync_failed" : refusedId == c.id ? "migration_run_refused" : "migration_ready";
            c.status.setText (T (statusKey), juce::dontSendNotification);
            // The handlers carry a copy of the id and not the card, because running leads to a
            // rebuild that destroys the card.
            c.actionButton.onClick = [this, id = c.id] { runMigration (id, CopyMode::noCopies); };
            c.keepCopiesButton.onClick = [this, id = c.id] { runMigration (id, CopyMode::keepCopies); };
        }

        // The blocked branch above leaves this button alone, so it is hidden here for the cases
        // that offer no copies.
        if (! c.hasCopyOption || c.blocked || c.noItems)
            c.keepCopiesButton.setVisible (false);

        updateActionButton (c);

        // addChildComponent leaves the visibility flags as they were set above; addAndMakeVisible
        // would show the hidden buttons again.
        for (auto* child : std::initializer_list<juce::Component*> { &c.title, &c.description, &c.status, &c.hint, &c.actionButton,
                                                                     &c.keepCopiesButton, &c.preconditionButton, &c.viewport })
            addChildComponent (child);

        c.title.setVisible (true);
        c.description.setVisible (true);
        c.status.setVisible (true);
        c.viewport.setVisible (c.listHeight > 0);

        // The fixed part of a card: 20 for the title, 6 below the description, 32 for the status
        // row and twice 8 around the separator make 74.
        h += 74 + c.descriptionHeight;

        if (c.listHeight > 0)
            h += c.listHeight + 6;

        // The second row of buttons, present under the same condition as in resized.
        if (c.hasCopyOption && ! c.blocked)
            h += 32;

        if (c.hint.isVisible())
            h += 20;

        cards.push_back (std::move (card));
    }

    if (cards.empty())
    {
        noneLabel.setText (T ("migration_dialog_none"), juce::dontSendNotification);
        noneLabel.setFont (juce::Font (13.0f));
        addAndMakeVisible (noneLabel);
        h += 20;
    }

    juce::String logText;
    // The pointers lead into registry.sessions and are used only within this call.
    std::vector<const Migration::SessionRecord*> listed;

    for (const auto& record : registry.sessions)
        if (definitionFilter.empty() || record.id == definitionFilter)
            listed.push_back (&record);

    completedLabel.setVisible (! listed.empty());

    if (! listed.empty())
    {
        completedLabel.setText (T ("migration_dialog_completed"), juce::dontSendNotification);
        completedLabel.setFont (juce::Font (13.0f, juce::Font::bold));
        addAndMakeVisible (completedLabel);
        h += 20;

        for (const auto* record : listed)
        {
            const auto* definition = registry.find (record->id);
            // A record may belong to a definition the registry cannot find; its id then serves as
            // the name.
            const auto name = definition != nullptr && definition->titleKey != nullptr ? T (definition->titleKey) : juce::String (record->id);
            const auto summary = T ("migration_result_summary")
                                     .replace ("{migrated}", juce::String (record->migrated))
                                     .replace ("{skipped}", juce::String (record->skipped))
                                     .replace ("{failed}", juce::String (record->failed));

            auto line = std::make_unique<juce::Label>();
            // The separator is written as UTF-8 bytes and needs CharPointer_UTF8, since a String
            // made from a plain char pointer expects ASCII.
            line->setText (name + juce::String (juce::CharPointer_UTF8 (" \xe2\x80\x94 ")) + summary, juce::dontSendNotification);
            line->setFont (juce::Font (12.0f));
            addAndMakeVisible (*line);
            resultLabels.push_back (std::move (line));
            h += 20;

            // A record takes one or two labels. Both kinds go into resultLabels at 20 px each, so
            // resized can place them without telling them apart.
            if (definition != nullptr && definition->descriptionKey != nullptr)
            {
                auto second = std::make_unique<juce::Label>();
                second->setText (T (definition->descriptionKey).replace ("{count}", juce::String (record->migrated)), juce::dontSendNotification);
                second->setFont (juce::Font (11.0f));
                second->setMinimumHorizontalScale (0.75f);
                addAndMakeVisible (*second);
                resultLabels.push_back (std::move (second));
                h += 20;
            }
        }

        h += 8;
    }

    for (const auto* record : listed)
        for (const auto& line : record->log)
            logText << juce::String (line) << "\r\n";

    logView.setText (logText, false);
    setMigrationTextIfChanged (logButton, T (showLog ? "migration_dialog_hide_log" : "migration_dialog_show_log"));
    logButton.setEnabled (logText.isNotEmpty());
    logView.setVisible (showLog && logText.isNotEmpty());
    setMigrationTextIfChanged (closeButton, T ("migration_dialog_close"));

    // The cards and result labels are new and have no theme colours yet.
    refreshThemeColours();

    // Adds 150 px for an open log, then the 32 px bottom row and the 20 px margin. With no cards,
    // no records and no log that gives 58 + 20 + 52 = 130.
    const auto height = h + (logView.isVisible() ? 150 : 0) + 52;
    setSize (520, height);

    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds().withSizeKeepingCentre (std::min (520, parent->getWidth() - 32), std::min (height, parent->getHeight() - 32)));

    // Called directly because setting an unchanged size does not trigger it, and the new children
    // would be left without bounds.
    resized();
    repaint();
}

void MigrationDialog::buildRows (Card& card, const std::vector<Migration::Item>& items)
{
    // Remembered ticks are kept per card id, so they come back when a rebuild makes new rows.
    auto& remembered = choices[card.id];

    // Forgets choices for items that are no longer listed; erase returns the next position, so the
    // loop can go on while removing.
    for (auto it = remembered.begin(); it != remembered.end();)
    {
        const auto listed = std::any_of (items.begin(), items.end(), [&it] (const Migration::Item& item) { return item.id == it->first; });
        it = listed ? std::next (it) : remembered.erase (it);
    }

    // Optional, so that a first item with an empty group still gets its header; an empty string as
    // the start value would look like the same group.
    std::optional<std::string> previousGroup;
    auto total = 0;

    for (const auto& item : items)
    {
        // A header is added whenever the group differs from that of the item before, so the items
        // of one group are expected side by side.
        if (! previousGroup.has_value() || *previousGroup != item.group)
        {
            auto header = std::make_unique<Row>();
            auto& row = *header;
            // A header's id holds the group, not an item id; headerClicked and syncHeader match on
            // it.
            row.id = item.group;
            row.isHeader = true;
            row.toggle.setButtonText (item.groupLabel.empty() ? T ("migration_items_ungrouped") : juce::String (item.groupLabel));
            row.toggle.setTooltip (T ("migration_items_select_all"));
            row.toggle.onClick = [this, &card, &row] { headerClicked (card, row); };
            card.rowsContainer.addAndMakeVisible (row.toggle);
            card.rows.push_back (std::move (header));
            total += 24;
            previousGroup = item.group;
        }

        auto choice = remembered.find (item.id);

        // The default counts only the first time an item is seen; after that the user's own choice
        // is kept across rebuilds.
        if (choice == remembered.end())
            choice = remembered.emplace (item.id, Choice { item.selectable && item.selectedByDefault }).first;

        if (! item.selectable)
            choice->second.selected = false;

        itemGroups[item.id] = item.group;

        auto entry = std::make_unique<Row>();
        auto& row = *entry;
        row.id = item.id;
        row.disabled = ! item.selectable;
        row.offersCopy = item.offersCopy;
        // One item that offers a copy is enough to give the whole card its second button.
        card.hasCopyOption = card.hasCopyOption || item.offersCopy;
        row.toggle.setButtonText (item.label);
        row.toggle.setToggleState (choice->second.selected, juce::dontSendNotification);
        row.toggle.setEnabled (item.selectable);
        row.toggle.onClick = [this, &card, &row] { itemClicked (card, row); };
        card.rowsContainer.addAndMakeVisible (row.toggle);

        // For an item that cannot be selected, the reason takes the place of the subtitle if there
        // is one.
        const auto subtitle = item.selectable || item.unavailableKey == nullptr ? T (item.subtitleKey) : T (item.unavailableKey);

        if (subtitle.isNotEmpty())
        {
            row.hasSubtitle = true;
            row.subtitle.setText (subtitle, juce::dontSendNotification);
            row.subtitle.setFont (juce::Font (11.0f));
            row.subtitle.setMinimumHorizontalScale (0.8f);
            card.rowsContainer.addAndMakeVisible (row.subtitle);
        }

        // 24 px for the toggle and 14 more for a subtitle, the same steps resized uses.
        total += row.hasSubtitle ? 38 : 24;
        card.rows.push_back (std::move (entry));
    }

    // Done after the loop, because a header's tick depends on all the items of its group.
    for (auto& row : card.rows)
        if (row->isHeader)
            syncHeader (card, row->id);

    card.rowsContainer.setSize (480, total);
    card.viewport.setViewedComponent (&card.rowsContainer, false);
    card.viewport.setScrollBarsShown (total > 240, false);
    // The list grows to 240 px and scrolls beyond that: a header with eleven plain items needs 12
    // * 24 = 288, so it shows 240 and a scroll bar.
    card.listHeight = std::min (total, 240);
}

void MigrationDialog::headerClicked (Card& card, Row& header)
{
    // The toggle has already flipped when its click handler runs, so this is the new state, which
    // is copied to the group's selectable items.
    const auto on = header.toggle.getToggleState();

    for (auto& row : card.rows)
    {
        if (row->isHeader || row->disabled || itemGroups[row->id] != header.id)
            continue;

        // Set without notification, so the choice has to be recorded by hand on the next line.
        row->toggle.setToggleState (on, juce::dontSendNotification);
        choices[card.id][row->id].selected = on;
    }

    updateActionButton (card);
}

void MigrationDialog::itemClicked (Card& card, Row& item)
{
    choices[card.id][item.id].selected = item.toggle.getToggleState();
    const auto found = itemGroups.find (item.id);
    syncHeader (card, found != itemGroups.end() ? found->second : std::string());
    updateActionButton (card);
}

// Ticks a header only if its group has selectable items and all of them are ticked; two out of
// three leave it off. Since all starts as true, a group without selectable items needs any to keep
// it unticked, and its header is disabled.
void MigrationDialog::syncHeader (Card& card, const std::string& group)
{
    auto any = false, all = true;

    for (auto& row : card.rows)
    {
        if (row->isHeader || row->disabled || itemGroups[row->id] != group)
            continue;

        any = true;
        all = all && row->toggle.getToggleState();
    }

    for (auto& row : card.rows)
    {
        if (! row->isHeader || row->id != group)
            continue;

        row->toggle.setToggleState (any && all, juce::dontSendNotification);
        row->toggle.setEnabled (any);
    }
}

void MigrationDialog::updateActionButton (Card& card)
{
    // With a list the buttons carry the number of ticked items and are enabled only when that is
    // above zero and no condition is unmet.
    if (card.listHeight > 0)
    {
        const auto n = (int) std::count_if (card.rows.begin(), card.rows.end(), [] (const std::unique_ptr<Row>& row)
                                            { return ! row->isHeader && ! row->disabled && row->toggle.getToggleState(); });
        const auto count = juce::String (n);
        const auto enabled = ! card.blocked && n > 0;

        if (card.hasCopyOption)
        {
            setMigrationTextIfChanged (card.actionButton, T ("migration_action_refresh_no_copy").replace ("{count}", count));
            setMigrationTextIfChanged (card.keepCopiesButton, T ("migration_action_refresh_with_copy").replace ("{count}", count));
            card.keepCopiesButton.setEnabled (enabled);
        }
        else
        {
            setMigrationTextIfChanged (card.actionButton, T (card.actionLabelKey != nullptr ? card.actionLabelKey : "migration_action_migrate_count").replace ("{count}", count));
        }

        card.actionButton.setEnabled (enabled);
        return;
    }

    // Without a list there is no number to show, so the placeholder is removed and the space
    // around the text trimmed.
    setMigrationTextIfChanged (card.actionButton, card.actionLabelKey != nullptr ? T (card.actionLabelKey).replace ("{count}", {}).trim() : T ("migration_action_migrate"));
}

//==============================================================================
void MigrationDialog::runMigration (const std::string& id, CopyMode mode)
{
    const auto* definition = registry.find (id);
    Migration::Selection selection;

    for (auto& card : cards)
    {
        if (card->id != id)
            continue;

        if (card->noItems)
            return;

        if (card->listHeight > 0)
        {
            // From here on the run covers just the ids collected below.
            selection.all = false;

            for (auto& row : card->rows)
            {
                if (row->isHeader || row->disabled || ! row->toggle.getToggleState())
                    continue;

                selection.itemIds.push_back (row->id);

                // The items to copy are a subset of the chosen ones, and items that offer no copy
                // are left out even when copies are asked for.
                if (mode == CopyMode::keepCopies && row->offersCopy)
                    selection.keepCopyIds.push_back (row->id);
            }
        }

        // Locks the buttons and rows so that a second click cannot start the same migration; the
        // next rebuild makes fresh ones.
        card->actionButton.setEnabled (false);
        card->keepCopiesButton.setEnabled (false);
        card->status.setText (T (definition != nullptr && definition->syncBeforeRun ? "migration_syncing" : "migration_running"), juce::dontSendNotification);

        for (auto& row : card->rows)
            row->toggle.setEnabled (false);

        break;
    }

    if (! selection.all && selection.itemIds.empty())
        return;

    // Clears the earlier failure, so a rebuild during or after this attempt does not show it
    // again.
    syncFailedId.clear();
    refusedId.clear();

    if (definition == nullptr || ! definition->syncBeforeRun)
    {
        deferredRun (id, selection);
        return;
    }

    // The result may arrive after the dialog is gone, so the callback holds a weak reference and
    // copies of the id and the selection. The dialog itself is touched in the posted part.
    definition->syncBeforeRun ([weak = juce::WeakReference<MigrationDialog> (this), id, selection] (bool ok)
    {
        MessageThreadCall::post (weak, [id, selection, ok] (MigrationDialog& dialog) mutable
        {
            if (! ok)
            {
                // The id is stored before the rebuild, which turns it into the card's status text.
                dialog.syncFailedId = id;
                dialog.rebuild();
                return;
            }

            // The sync may have changed what is pending, so detection runs again before the entry
            // is looked up; without an entry there is nothing left to run and the cards are just
            // renewed.
            dialog.registry.refreshDetection();
            const auto* entry = dialog.findPending (id);

            if (entry == nullptr)
                return dialog.rebuild();

            if (! selection.all && entry->definition->listItems)
            {
                // Drops chosen items that are not listed any more. With a and b chosen and b and c
                // listed after the sync, only b runs; c was not chosen and is not added.
                const auto items = entry->definition->listItems();
                const auto listed = [&items] (const std::string& itemId)
                { return std::any_of (items.begin(), items.end(), [&itemId] (const Migration::Item& item) { return item.id == itemId; }); };
                const auto drop = [&listed] (std::vector<std::string>& ids) { ids.erase (std::remove_if (ids.begin(), ids.end(), [&listed] (const std::string& i) { return ! listed (i); }), ids.end()); };
                drop (selection.itemIds);
                drop (selection.keepCopyIds);

                if (selection.itemIds.empty())
                    return dialog.rebuild();
            }

            dialog.deferredRun (id, selection);
        });
    });
}

void MigrationDialog::deferredRun (const std::string& id, const Migration::Selection& selection)
{
    // Posted so that the button's click handler has returned before the run starts: the registry's
    // listeners rebuild the cards, which destroys that button.
    MessageThreadCall::post (*this, [id, selection] (MigrationDialog& dialog)
    {
        // Looked up and checked again, because the entry may have gone or a condition become unmet
        // since the post.
        const auto* entry = dialog.findPending (id);

        if (entry == nullptr || ! entry->unmet.empty() || (! selection.all && selection.itemIds.empty()))
            return;

        // A run that takes place adds a record, so an unchanged count afterwards means it was
        // refused.
        const auto recordsBefore = dialog.registry.sessions.size();
        // Whatever the run sets off may destroy the dialog, so it is reached through a weak
        // reference afterwards.
        const juce::WeakReference<MigrationDialog> weak (&dialog);
        // A null selection stands for everything.
        dialog.registry.runDefinition (*entry->definition, {}, selection.all ? nullptr : &selection);

        // A refused run (another run under way, or another instance holding the shared lock) records
        // nothing and tells no listener: show it on the card instead of leaving it "Migrating…".
        if (auto* still = weak.get(); still != nullptr && still->registry.sessions.size() == recordsBefore)
        {
            still->refusedId = id;
            still->rebuild();
        }
    });
}

void MigrationDialog::close()
{
    // The handler set by showFor destroys this dialog, so it is given to CardClose and not called
    // from within the button's click.
    CardClose::withAnswer (*this, onClose);
}

//==============================================================================
void MigrationDialog::resized()
{
    // Lays out from top to bottom in the order in which rebuild added up the heights; a step
    // changed here must be changed there too.
    auto area = juce::Rectangle<int> (20, 20, std::max (getWidth() - 40, 0), std::max (getHeight() - 40, 0));
    takeTop (area, 38);

    if (cards.empty())
        noneLabel.setBounds (takeTop (area, 20));

    for (auto& card : cards)
    {
        auto& c = *card;
        c.title.setBounds (takeTop (area, 20));
        c.description.setBounds (takeTop (area, c.descriptionHeight));
        takeTop (area, 6);

        if (c.listHeight > 0)
        {
            c.viewport.setBounds (takeTop (area, c.listHeight));
            // Leaves 10 px for the scroll bar while it is shown, so it does not cover the rows.
            const auto rw = c.viewport.getWidth() - (c.viewport.isVerticalScrollBarShown() ? 10 : 0);
            auto y = 0;

            for (auto& row : c.rows)
            {
                if (row->isHeader)
                {
                    row->toggle.setBounds (0, y, rw, 24);
                    y += 24;
                    continue;
                }

                // Items are indented by 12 px under their header, and a subtitle by 36 px on the
                // line below.
                row->toggle.setBounds (12, y, rw - 12, 24);

                if (row->hasSubtitle)
                {
                    row->subtitle.setBounds (36, y + 24, std::max (rw - 36, 0), 14);
                    y += 38;
                }
                else
                {
                    y += 24;
                }
            }

            // The container is at least as high as the viewport, even when the rows need less.
            c.rowsContainer.setSize (std::max (rw, 0), std::max (y, c.viewport.getHeight()));
            takeTop (area, 6);
        }

        auto row = takeTop (area, 32);

        if (c.blocked)
        {
            if (c.preconditionButton.isVisible())
            {
                // The button is cut off first, then a gap, and the status text gets the rest of
                // the row.
                c.preconditionButton.setBounds (row.removeFromRight (std::min (110, row.getWidth())));
                row.removeFromRight (std::min (10, row.getWidth()));
            }

            c.status.setBounds (row);
        }
        else if (c.hasCopyOption)
        {
            // With two buttons the status has the row to itself, and the buttons share the next
            // one with the copying one on the right.
            c.status.setBounds (row);
            auto second = takeTop (area, 32);
            c.keepCopiesButton.setBounds (second.removeFromRight (std::min (190, second.getWidth())));
            second.removeFromRight (std::min (10, second.getWidth()));
            c.actionButton.setBounds (second.removeFromRight (std::min (190, second.getWidth())));
        }
        else
        {
            // A list's button shows a count and gets 190 px; without a list 110 px are enough.
            c.actionButton.setBounds (row.removeFromRight (std::min (c.listHeight > 0 ? 190 : 110, row.getWidth())));
            row.removeFromRight (std::min (10, row.getWidth()));
            c.status.setBounds (row);
        }

        if (c.hint.isVisible())
            c.hint.setBounds (takeTop (area, 20));

        takeTop (area, 8);
        // Kept for paint, which draws the separator here, midway between the two gaps of 8 px.
        c.separatorY = area.getY();
        takeTop (area, 8);
    }

    if (completedLabel.isVisible())
    {
        completedLabel.setBounds (takeTop (area, 20));

        for (auto& label : resultLabels)
            label->setBounds (takeTop (area, 20));

        takeTop (area, 8);
    }

    // The bottom row is cut off before the log is placed, so the log gets whatever height remains
    // in between.
    auto bottom = area.removeFromBottom (std::min (32, area.getHeight()));
    closeButton.setBounds (bottom.removeFromRight (std::min (110, bottom.getWidth())));
    bottom.removeFromRight (std::min (10, bottom.getWidth()));
    logButton.setBounds (bottom.removeFromRight (std::min (130, bottom.getWidth())));

    if (showLog)
        logView.setBounds (area.withTrimmedBottom (std::min (10, area.getHeight())));
    else
        logView.setBounds ({});
}

void MigrationDialog::paint (juce::Graphics& g)
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    // Set in by 1 px, so the 2 px border, centred on this outline, is not clipped at the edge.
    const juce::Rectangle<float> card (1.0f, 1.0f, std::max (W - 2.0f, 0.0f), std::max (H - 2.0f, 0.0f));

    g.setColour (DO::BACKGROUND);
    g.fillRoundedRectangle (card, 12.0f);

    juce::ColourGradient border (DO::BORDER_1, 1.0f, 1.0f, DO::BORDER_3, W - 1.0f, H - 1.0f, false);
    border.addColour (0.5, DO::BORDER_2);
    g.setGradientFill (border);
    g.drawRoundedRectangle (card, 12.0f, 2.0f);

    // For a radial gradient the distance between the two points is the radius: at a height of 300
    // it reaches 0.6 * 300 = 180 px from the centre. The fill below starts 2 px in and leaves the
    // border uncovered.
    g.setGradientFill ({ DO::RADIAL_CENTER, W / 2.0f, H / 2.0f, DO::RADIAL_EDGE, W / 2.0f + 0.6f * H, H / 2.0f, true });
    g.fillRoundedRectangle ({ 2.0f, 2.0f, std::max (W - 4.0f, 0.0f), std::max (H - 4.0f, 0.0f) }, 10.0f);

    g.setColour (ink());
    g.setFont (juce::Font (20.0f, juce::Font::bold));
    g.drawText (T ("migration_dialog_title"), juce::Rectangle<int> (20, 20, std::max (getWidth() - 40, 0), 30), juce::Justification::centredLeft, true);

    if (getWidth() > 40)
    {
        g.setColour (ink().withAlpha ((juce::uint8) 0x26));

        // Uses the positions stored by the last layout, which is why rebuild lays out before it
        // repaints.
        for (auto& c : cards)
            g.fillRect (20, c->separatorY, getWidth() - 40, 1);
    }
}

void MigrationDialog::refreshThemeColours()
{
    const auto text = ink();
    const auto secondary = text.withAlpha ((juce::uint8) 0xBF);
    const auto faint = text.withAlpha ((juce::uint8) 0x66);
    const auto buttonText = DialogPillButtonLookAndFeel::contrastTextColour (DO::PILL_FILL);

    // The shared look-and-feel is refreshed along with the dialog's own colours.
    lookAndFeel().refreshThemeColours();

    const auto colourButton = [&buttonText] (juce::Button& button)
    {
        button.setColour (juce::TextButton::textColourOffId, buttonText);
        button.setColour (juce::TextButton::textColourOnId, buttonText);
    };

    colourButton (closeButton);
    colourButton (logButton);
    noneLabel.setColour (juce::Label::textColourId, secondary);
    completedLabel.setColour (juce::Label::textColourId, text);

    for (auto& label : resultLabels)
        label->setColour (juce::Label::textColourId, secondary);

    for (auto& card : cards)
    {
        colourButton (card->actionButton);
        colourButton (card->preconditionButton);
        card->title.setColour (juce::Label::textColourId, text);
        card->description.setColour (juce::Label::textColourId, secondary);
        // A card with an unmet condition or a refused run stands out in the attention colour, as
        // does the subtitle of an item that cannot be selected.
        card->status.setColour (juce::Label::textColourId, card->blocked || refusedId == card->id ? TC::Status::ATTENTION : secondary);
        card->hint.setColour (juce::Label::textColourId, secondary);

        for (auto& row : card->rows)
        {
            row->toggle.setColour (juce::ToggleButton::textColourId, text);
            row->toggle.setColour (juce::ToggleButton::tickColourId, text);
            row->toggle.setColour (juce::ToggleButton::tickDisabledColourId, faint);
            row->subtitle.setColour (juce::Label::textColourId, row->disabled ? TC::Status::ATTENTION : secondary);
        }
    }

    logView.setColour (juce::TextEditor::backgroundColourId, juce::Colours::black.withAlpha ((juce::uint8) 0x40));
    logView.setColour (juce::TextEditor::textColourId, secondary);
    logView.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    // Recolours the log text already shown, which the new text colour alone would not change.
    logView.applyColourToAllText (secondary);
    repaint();
}

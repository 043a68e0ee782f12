/*
 * Drives the migration dialog against a fake library and a fake store, so no real preset is
 * touched. A definition's callbacks read and change the shared Library, the registry turns what
 * detection finds into pending work, and the dialog shows that work as cards. Clicks are triggered
 * on the real buttons and then pumped, because a triggered click arrives as a posted message. The
 * counters and lists kept in Library then show what a click really ran and with which choices.
 */
#include "PresetBrowserTestSupport.h"

#include "presets/migration/MigrationRegistry.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/presets/MigrationDialog.h"

namespace
{
using namespace browser_test;

// A store whose shared lock another instance holds until told otherwise.
class LockedStore : public Migration::Store
{
public:
    // Nothing is ever reported as done, so what is pending rests on the detection count and not on
    // a stored record.
    bool isRecordedDone (const std::string&) const override { return false; }
    void recordCompletion (const std::string&, const Migration::Result&) override {}
    void appendLog (const std::string&) override {}
    // Read afresh at each attempt, so a test can free the lock between two clicks on the same
    // card.
    bool tryAcquireSharedLock() override { return ! heldElsewhere; }
    void releaseSharedLock() override {}

    bool heldElsewhere = true;
};

// Stands in for the user's data and records what the callbacks were given. The callbacks hold it
// by reference, so it must outlive the registry that keeps them.
struct Library
{
    int remaining = 3;
    int runs = 0;
    std::vector<std::string> lastSelection;
    std::vector<std::string> lastCopies;
};

// Builds a definition with a plain run, or with a list of items and a run over the chosen ones as
// well.
Migration::Definition makeDefinition (Library& library, bool withItems)
{
    Migration::Definition definition;
    definition.id = "soft_column";
    definition.titleKey = "migration_soft_column_title";
    definition.descriptionKey = "migration_soft_column_description";
    definition.mode = 2;
    definition.scope = 1;
    // A run sets this count to zero, so the next detection finds nothing left and the card goes.
    definition.detect = [&library] { return library.remaining; };
    definition.run = [&library] (Migration::Progress&)
    {
        ++library.runs;
        Migration::Result result;
        result.migrated = library.remaining;
        library.remaining = 0;
        result.log = { "moved" };
        return result;
    };

    if (withItems)
    {
        definition.listItems = []
        {
            std::vector<Migration::Item> items;
            // The three items cover the cases of a row: Alpha starts ticked and can keep a copy,
            // Beta starts unticked and has none, Gamma is marked ticked but is unavailable, with a
            // reason key.
            items.push_back ({ "a", "Alpha", nullptr, "Group One", "g1", true, nullptr, true, true });
            items.push_back ({ "b", "Beta", nullptr, "Group One", "g1", true, nullptr, false, false });
            items.push_back ({ "c", "Gamma", nullptr, "Group Two", "g2", false, "migration_needs_desktop", true, false });
            return items;
        };
        definition.runSelected = [&library] (Migration::Progress&, const Migration::Selection& selection)
        {
            ++library.runs;
            library.lastSelection = selection.itemIds;
            library.lastCopies = selection.keepCopyIds;
            library.remaining = 0;
            Migration::Result result;
            result.migrated = (int) selection.itemIds.size();
            return result;
        };
    }

    return definition;
}

class MigrationDialogTest : public ::testing::Test
{
protected:
    // The expectations compare English text, so the locale is fixed before each test.
    void SetUp() override { LocaleManager::getInstance().loadLocale ("en"); }

    // The store and the definition are in place before detection runs, and the dialog is built
    // after it, so its first cards already reflect the result.
    void prepare (bool withItems)
    {
        registry.add (makeDefinition (library, withItems));
        registry.store = store;
        registry.refreshDetection();
        dialog = std::make_unique<MigrationDialog> (registry, std::string(), std::string());
        parent.setSize (800, 700);
        parent.addAndMakeVisible (*dialog);
        dialog->rebuild();
    }

    // Looks the card up at each call, which keeps it usable after a rebuild. There must be at
    // least one card, since front() on an empty list is undefined.
    MigrationDialog::Card& card() { return *dialog->getCards().front(); }

    // Members are destroyed in reverse order: the dialog goes before its parent and the registry,
    // and the library goes last, after the callbacks that refer to it.
    Library library;
    std::shared_ptr<LockedStore> store = std::make_shared<LockedStore>();
    Migration::Registry registry;
    Backdrop parent;
    std::unique_ptr<MigrationDialog> dialog;
};
} // namespace

TEST_F (MigrationDialogTest, NothingPendingIsOneLineInASmallDialog)
{
    dialog = std::make_unique<MigrationDialog> (registry, std::string(), std::string());
    EXPECT_TRUE (dialog->getCards().empty());
    EXPECT_EQ (dialog->getNoneLabel().getText(), "Nothing to migrate.");
    EXPECT_EQ (dialog->getBounds().getWidth(), 520);
    EXPECT_EQ (dialog->getBounds().getHeight(), 130);
    EXPECT_FALSE (dialog->getLogButton().isEnabled());
    EXPECT_EQ (dialog->getLogButton().getButtonText(), "Show log");
}

TEST_F (MigrationDialogTest, ARunRefusedBecauseAnotherInstanceMigratesSaysSoAndCanBeRetried)
{
    prepare (false);
    ASSERT_EQ (dialog->getCards().size(), 1u);
    EXPECT_EQ (card().status.getText(), "Ready to migrate.");
    EXPECT_EQ (card().actionButton.getButtonText(), "Migrate");

    card().actionButton.triggerClick();
    pumpMessages();
    ASSERT_EQ (dialog->getCards().size(), 1u);
    // The refusal comes before the callback: the lock is asked for first, so the library is
    // untouched and the card stays for another try.
    EXPECT_EQ (library.runs, 0);
    EXPECT_EQ (card().status.getText(), "Another instance is migrating. Try again.");
    EXPECT_TRUE (card().actionButton.isEnabled());
    EXPECT_EQ (card().status.findColour (juce::Label::textColourId), TemplateConstantsV2::Status::ATTENTION);
    saveScreenshot (parent, "migration_dialog_refused");

    store->heldElsewhere = false;
    card().actionButton.triggerClick();
    pumpMessages();
    EXPECT_EQ (library.runs, 1);
    EXPECT_TRUE (dialog->getCards().empty());
    ASSERT_EQ (dialog->getResultLabels().size(), 2u);
    // The 3 is the library's initial remaining count, which the refused attempt left alone.
    EXPECT_TRUE (dialog->getResultLabels()[0]->getText().endsWith ("3 migrated, 0 skipped, 0 failed"));
    EXPECT_TRUE (dialog->getLogButton().isEnabled());

    dialog->getLogButton().triggerClick();
    pumpMessages();
    EXPECT_TRUE (dialog->getLogView().isVisible());
    EXPECT_EQ (dialog->getLogView().getText().trimEnd(), "moved");
}

TEST_F (MigrationDialogTest, ItemRowsGroupTheirChoicesAndTheKeepCopiesButtonSendsOnlyCopyItems)
{
    store->heldElsewhere = false;
    prepare (true);
    auto& c = card();
    // Two group headers and three items: row 0 heads Group One with Alpha and Beta in rows 1 and
    // 2, row 3 heads Group Two with Gamma in row 4.
    ASSERT_EQ (c.rows.size(), 5u);
    EXPECT_TRUE (c.rows[0]->isHeader);
    EXPECT_FALSE (c.rows[0]->toggle.getToggleState());
    EXPECT_TRUE (c.rows[1]->toggle.getToggleState());
    EXPECT_FALSE (c.rows[2]->toggle.getToggleState());
    EXPECT_FALSE (c.rows[4]->toggle.isEnabled());
    EXPECT_FALSE (c.rows[3]->toggle.isEnabled());
    // Gamma is marked ticked but unavailable, so Alpha alone is counted.
    EXPECT_EQ (c.actionButton.getButtonText(), "Refresh 1, no copies");

    // Ticking the header ticks the group; choices survive a rebuild.
    c.rows[0]->toggle.setToggleState (true, juce::dontSendNotification);
    // The toggle was set without notification, so its click handler has to be called by hand.
    c.rows[0]->toggle.onClick();
    EXPECT_TRUE (c.rows[2]->toggle.getToggleState());
    EXPECT_EQ (c.keepCopiesButton.getButtonText(), "Refresh 2, keep copies");
    dialog->rebuild();
    EXPECT_TRUE (card().rows[2]->toggle.getToggleState());

    card().keepCopiesButton.triggerClick();
    pumpMessages();
    EXPECT_EQ (library.lastSelection, (std::vector<std::string> { "a", "b" }));
    // Both chosen items are sent, but Beta has no copy to keep, so the copy list names Alpha
    // alone.
    EXPECT_EQ (library.lastCopies, (std::vector<std::string> { "a" }));
}

TEST_F (MigrationDialogTest, ASignInPreconditionBlocksTheCardWithItsHintAndButton)
{
    auto signedIn = false, asked = false;
    auto definition = makeDefinition (library, false);
    Migration::Precondition signIn;
    signIn.isMet = [&signedIn] { return signedIn; };
    signIn.needsKey = "migration_needs_sign_in";
    signIn.actionKey = "migration_action_sign_in";
    signIn.action = [&asked] { asked = true; };
    definition.preconditions.push_back (signIn);
    registry.add (definition);
    registry.refreshDetection();
    dialog = std::make_unique<MigrationDialog> (registry, std::string(), std::string());

    ASSERT_EQ (dialog->getCards().size(), 1u);
    EXPECT_TRUE (card().blocked);
    EXPECT_TRUE (card().hint.isVisible());
    EXPECT_FALSE (card().actionButton.isVisible());
    EXPECT_TRUE (card().preconditionButton.isVisible());
    card().preconditionButton.triggerClick();
    pumpMessages();
    EXPECT_TRUE (asked);

    signedIn = true;
    // The flag is captured by reference and detection asks again, so the existing dialog unblocks
    // its card without being rebuilt here.
    registry.refreshDetection();
    EXPECT_FALSE (card().blocked);
    EXPECT_TRUE (card().actionButton.isVisible());
    EXPECT_TRUE (card().actionButton.isEnabled());
}

TEST_F (MigrationDialogTest, ClosingDetachesAtOnceAndTheOpenerDestroysItLater)
{
    juce::Component opener;
    Backdrop top;
    top.setSize (900, 700);
    top.addAndMakeVisible (opener);
    std::unique_ptr<MigrationDialog> slot;
    MigrationDialog::showFor (opener, registry, slot);
    ASSERT_NE (slot, nullptr);
    EXPECT_EQ (slot->getParentComponent(), &top);
    // Centred in the 900 by 700 parent at the empty dialog's size: (900 - 520) / 2 = 190 and (700
    // - 130) / 2 = 285.
    EXPECT_EQ (slot->getBounds(), juce::Rectangle<int> (190, 285, 520, 130));

    slot->getCloseButton().triggerClick();
    pumpMessages();
    EXPECT_EQ (slot, nullptr);
}

#pragma once

#include "presets/migration/MigrationRegistry.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/dialogs/DialogPillButtonLookAndFeel.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The panel in which the user reviews and starts the migrations that do not run by themselves: one card per
// pending migration, the runs completed since the processor was built, and their log on request. It follows
// the registry, rebuilding itself on every change the registry reports.
class MigrationDialog : public juce::Component,
                        public Theme::ThemeRefreshable
{
public:
    struct Choice
    {
        bool selected = false;
    };

    enum class CopyMode
    {
        noCopies = 0,
        keepCopies = 1
    };

    struct Row
    {
        std::string id;
        bool isHeader = false;
        bool disabled = false;
        bool hasSubtitle = false;
        bool offersCopy = false;
        juce::ToggleButton toggle;
        juce::Label subtitle;
    };

    struct Card
    {
        std::string id;
        bool blocked = false;
        int descriptionHeight = 20;
        int listHeight = 0;
        bool noItems = false;
        int separatorY = 0;
        const char* actionLabelKey = nullptr;
        bool hasCopyOption = false;
        juce::Label title, description, status, hint;
        juce::TextButton actionButton, keepCopiesButton, preconditionButton;
        juce::Viewport viewport;
        juce::Component rowsContainer;
        std::vector<std::unique_ptr<Row>> rows;
    };

    MigrationDialog (Migration::Registry& registry, std::string definitionFilter, std::string groupFilter);
    ~MigrationDialog() override;

    std::function<void()> onClose;

    static DialogPillButtonLookAndFeel& lookAndFeel();

    // What an opener does: a new dialog over the opener's outermost ancestor, centred and clamped 16 px
    // inside it, held in the opener's slot (replacing a dialog shown before), destroyed from its close.
    static void showFor (juce::Component& opener, Migration::Registry& registry, std::unique_ptr<MigrationDialog>& slot);

    void rebuild();
    void runMigration (const std::string& id, CopyMode mode);
    void close();

    void paint (juce::Graphics&) override;
    void resized() override;
    void refreshThemeColours() override;

    // For the owner and tests.
    const std::vector<std::unique_ptr<Card>>& getCards() const noexcept { return cards; }
    const std::vector<std::unique_ptr<juce::Label>>& getResultLabels() const noexcept { return resultLabels; }
    const juce::Label& getNoneLabel() const noexcept { return noneLabel; }
    const juce::Label& getCompletedLabel() const noexcept { return completedLabel; }
    juce::TextButton& getLogButton() noexcept { return logButton; }
    juce::TextButton& getCloseButton() noexcept { return closeButton; }
    const juce::TextEditor& getLogView() const noexcept { return logView; }

private:
    void updateActionButton (Card& card);
    void syncHeader (Card& card, const std::string& group);
    void deferredRun (const std::string& id, const Migration::Selection& selection);
    void tearDown (Card& card);
    void buildRows (Card& card, const std::vector<Migration::Item>& items);
    void headerClicked (Card& card, Row& header);
    void itemClicked (Card& card, Row& item);
    const Migration::PendingItem* findPending (const std::string& id) const;

    std::map<std::string, std::map<std::string, Choice>> choices;
    std::map<std::string, std::string> itemGroups;
    Migration::Registry& registry;
    std::string definitionFilter;
    std::string groupFilter;
    int listenerId = -1;
    bool showLog = false;
    std::string syncFailedId;
    std::string refusedId;
    std::vector<std::unique_ptr<Card>> cards;
    juce::Label noneLabel;
    juce::Label completedLabel;
    std::vector<std::unique_ptr<juce::Label>> resultLabels;
    juce::TextEditor logView;
    juce::TextButton logButton;
    juce::TextButton closeButton;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MigrationDialog)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MigrationDialog)
};

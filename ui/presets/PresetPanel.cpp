/*
 * Runs the preset browser: it lists the preset library in five linked tables, narrows them by
 * category, source and search text, and loads the chosen preset into the plug-in's state. Data
 * flows from disk into presetCatalog, through PresetTableBuilder into the lists in rows, and from
 * there to the tables. Both rows and tables are indexed from 0, while the click handlers and table
 * models count the same tables from 1. Reloads after construction and changes of search or filter
 * are posted, so a caller must not expect new rows on return. Saving, resaving and deleting go
 * through actions, which reports back through methods such as libraryChanged and
 * closeUnlessKeptOpen.
 */
#include "ui/presets/PresetPanel.h"
#include "platform/pacing/MessageThreadCall.h"

#include "presets/library/PresetListing.h"
#include "platform/pacing/MessageThreadCall.h"
#include "presets/library/PresetLoader.h"
#include "presets/library/PresetParameterGroups.h"
#include "presets/migration/Migrations.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/backgrounds/DynamicBackgroundContainer.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/locale/TooltipStrings.h"
#include "ui/presets/FilterMenuLookAndFeel.h"
#include "ui/presets/PresetLoadHooks.h"
#include "ui/text/FontHeightFitting.h"
#include "ui/widgets/ScrollingNameLabel.h"
#include "ui/widgets/WidgetIcons.h"

#include <array>
#include <numeric>

namespace TC = TemplateConstantsV2;

namespace
{
// Looks a text up by its string key, for texts that are not reached through the LocaleStrings
// tables and the plug-in state.
juce::String panelText (const char* key)
{
    return LocaleManager::getInstance().getString (key);
}

constexpr const char* gearPath =
    "M19.14 12.94c.04-.3.06-.61.06-.94 0-.32-.02-.64-.07-.94l2.03-1.58c.18-.14.23-.41.12-.61l-1.92-3.32c-.12-.22-.37-.29-.59-.22l-2.39.96"
    "c-.5-.38-1.03-.7-1.62-.94l-.36-2.54c-.04-.24-.24-.41-.48-.41h-3.84c-.24 0-.43.17-.47.41l-.36 2.54c-.59.24-1.13.57-1.62.94l-2.39-.96"
    "c-.22-.08-.47 0-.59.22L2.74 8.87c-.12.21-.08.47.12.61l2.03 1.58c-.05.3-.09.63-.09.94s.02.64.07.94l-2.03 1.58c-.18.14-.23.41-.12.61"
    "l1.92 3.32c.12.22.37.29.59.22l2.39-.96c.5.38 1.03.7 1.62.94l.36 2.54c.05.24.24.41.48.41h3.84c.24 0 .44-.17.47-.41l.36-2.54"
    "c.59-.24 1.13-.56 1.62-.94l2.39.96c.22.08.47 0 .59-.22l1.92-3.32c.12-.22.07-.47-.12-.61l-2.01-1.58zM12 15.6c-1.98 0-3.6-1.62-3.6-3.6"
    "s1.62-3.6 3.6-3.6 3.6 1.62 3.6 3.6-1.62 3.6-3.6 3.6z";

// The name given here is a component name, not a caption; applyTexts sets the visible text. With
// toggles true, JUCE flips the button's state on a click before the listener hears of it.
std::unique_ptr<HorizontalButton> makeButton (const juce::String& name, bool toggles)
{
    auto button = std::make_unique<HorizontalButton> (name);
    button->setClickingTogglesState (toggles);
    return button;
}

// The widths of the FILTER, ALL, FACTORY and USER pills: 90, 80, 80 and 80, each widened to show its text whole
// at the largest face, down to the labels' floor, at which the four fit the room together. Where even the floor
// does not fit, the row's remainder cuts the last pills, as it cuts every element of the row.
std::array<int, 4> filterPillWidths (const std::array<const HorizontalButton*, 4>& pills, int room)
{
    // These are lower bounds as well as defaults, adding up to 330, so a room below 330 fits at no
    // font height and the floor widths are returned.
    constexpr int designWidths[] = { 90, 80, 80, 80 };
    const auto widthsAt = [&pills, &designWidths] (float height)
    {
        std::array<int, 4> widths {};
        for (size_t i = 0; i < pills.size(); ++i)
        {
            const auto text = juce::Font (height, juce::Font::bold).getStringWidthFloat (pills[i]->getButtonText());
            // Rounded up, so that a fraction of a pixel does not cost the last letter its room.
            widths[i] = std::max (designWidths[i], (int) std::ceil (text + HorizontalButton::labelMargin));
        }
        return widths;
    };

    // Tries heights downwards in half-point steps and takes the first whose four widths fit. With
    // a room of 554 and short captions the first try already gives 90 + 80 + 80 + 80 = 330. A
    // start height at or below the floor skips the loop.
    for (auto height = pills[0]->getFontHeight(); height > smallestFittedFontHeight; height -= 0.5f)
        if (const auto widths = widthsAt (height); std::accumulate (widths.begin(), widths.end(), 0) <= room)
            return widths;

    return widthsAt (smallestFittedFontHeight);
}

} // namespace

//==============================================================================
PresetPanel::PresetPanel (juce::AudioProcessorValueTreeState& s, IXENLimiterAudioProcessor& p)
    : PresetPanel (s, p, PresetLocations::forSystem())
{
}

// The order of the steps matters. Components and tables are created first, because theming, texts
// and resized() dereference them, and buildL2TableStructure already calls resized() before the
// panel has a size. The hooks hold a reference to the processor, which must therefore outlive the
// panel.
PresetPanel::PresetPanel (juce::AudioProcessorValueTreeState& s, IXENLimiterAudioProcessor& p, PresetLocations presetLocations)
    : state (s), processor (p), locations (std::move (presetLocations)), loadHooks (PresetLoadHooks::forProcessor (p))
{
    LocaleManager::getInstance().addLocaleListener (this);
    setOpaque (false);
    setInterceptsMouseClicks (true, true);

    backgroundContainer = std::make_unique<DynamicBackgroundContainer> (s, true);
    backgroundContainer->setComponentID ("presetBackground");
    // Decoration only: clicks pass through it.
    backgroundContainer->setInterceptsMouseClicks (false, false);
    backgroundContainer->roundedCornersEnabled = true;
    backgroundContainer->cornerRadius = 15.0f;
    backgroundContainer->applyRoundedCornersToBackground();
    addAndMakeVisible (*backgroundContainer);

    settingsButton = std::make_unique<ToggleIconButtonComponent>();
    settingsButton->setClickingTogglesState (false);
    settingsButton->setIconFromSvg (WidgetIcons::makeSvg (gearPath));
    settingsButton->setIconInset (6.0f);
    // Like the panel's other stored callbacks that may fire late, this one holds a weak reference
    // and does nothing once the panel is gone.
    settingsButton->onClick = [weak = juce::WeakReference<PresetPanel> (this)]
    {
        if (auto* panel = weak.get())
            panel->openSettingsPanel();
    };
    addAndMakeVisible (*settingsButton);

    // Must come before loadPresetList, which lists these directories.
    locations.ensureDirectoriesExist();
    setupComponents();
    setupTables();

    applyTableBorderGradient();
    applyThemeColours();
    // There is no parent yet, so this first load skips the automatic migrations; a reload after
    // the panel has been added to a parent runs them.
    loadPresetList();
    buildMasterCategoryRows();
    buildL1TableStructure();
    buildL2TableStructure();

    setLookAndFeel (&panelLookAndFeel);
    // Added after the other children so that cards open above them; resized() brings the layer to
    // the front again on each layout.
    addAndMakeVisible (dialogLayer);
    applyTexts();
    // Triggers resized() with the captions already set, which the widths of the filter pills
    // depend on.
    setSize (942, 600);
    // Posted work: it fills the preset table only if the panel has been given a parent by the time
    // the message runs.
    filterPresets ({});
    // Registered last, so a library change cannot reach a panel that is still being built.
    processor.getPresetLibraryBroadcaster().addChangeListener (this);
}

// Cuts the ways back into the panel before its members go: the listeners first, then the
// look-and-feel and table models, which are members that JUCE components still point to, and last
// the open cards.
PresetPanel::~PresetPanel()
{
    processor.getPresetLibraryBroadcaster().removeChangeListener (this);
    // From here canRunPostedWork answers false, so work already in the message queue is dropped.
    destroying.exchange (true);
    LocaleManager::getInstance().removeLocaleListener (this);
    setLookAndFeel (nullptr);

    // A list box can ask its model for rows while it is being torn down, so it must not be left
    // pointing to a model that may be destroyed before it.
    for (auto& table : tables)
        if (table != nullptr && table->getTableListBox() != nullptr)
            table->getTableListBox()->setModel (nullptr);

    actions.closeCards();
    noticeDialog.reset();
    settingsCard.reset();
}

// Creates the buttons, labels and search field without captions or bounds; applyTexts and
// resized() supply those and rely on every button made here being there.
void PresetPanel::setupComponents()
{
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setFont (juce::Font (16.0f, juce::Font::bold));
    addChildComponent (titleLabel);

    closeButton = makeButton ("closeButton", false);
    keepOpenButton = makeButton ("keepOpenButton", true);
    loadButton = makeButton ("loadButton", false);
    saveButton = makeButton ("saveButton", false);
    resaveButton = makeButton ("resaveButton", false);
    deleteButton = makeButton ("deleteButton", false);
    filterButton = makeButton ("filterButton", false);
    allButton = makeButton ("allButton", true);
    factoryButton = makeButton ("factoryButton", true);
    userButton = makeButton ("userButton", true);
    // Set without a notification, so no filter run starts while the panel is under construction.
    allButton->setToggleState (true, juce::dontSendNotification);

    // All ten buttons report to buttonClicked, which tells them apart by pointer, so a button
    // added here also needs a branch there.
    for (auto* button : { closeButton.get(), keepOpenButton.get(), loadButton.get(), saveButton.get(), resaveButton.get(),
                          deleteButton.get(), filterButton.get(), allButton.get(), factoryButton.get(), userButton.get() })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    searchLabel.setFont (juce::Font (14.0f, juce::Font::bold));
    searchLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (searchLabel);

    searchEditor.setFont (juce::Font (14.0f, juce::Font::plain));
    // Stores the text, posts the rebuild of the preset table and shows the clear button. The limit
    // of 44 pixels is the same as in resized(), and both places must agree or the button would
    // appear and vanish between typing and resizing.
    searchEditor.onTextChange = [this]
    {
        searchText = searchEditor.getText();
        filterPresets (searchText);
        clearSearchButton.setVisible (searchText.isNotEmpty() && searchEditor.getWidth() >= 44);
        clearSearchButton.toFront (false);
    };
    addAndMakeVisible (searchEditor);

    clearSearchButton.setName ("X");
    clearSearchButton.onClick = [this]
    {
        // JUCE delivers the editor's text change by a later message, so the filter and the button
        // are also reset directly here. The late callback then finds an empty text and repeats the
        // same result.
        searchEditor.setText ({}, true);
        filterPresets ({});
        clearSearchButton.setVisible (false);
    };
    addChildComponent (clearSearchButton);

    sectionTitleLabel.setFont (juce::Font (14.0f, juce::Font::bold));
    addAndMakeVisible (sectionTitleLabel);

    readingLabel.setFont (juce::Font (15.0f, juce::Font::bold));
    readingLabel.setJustificationType (juce::Justification::centred);
    // The label lies over the preset table while the library is read, and must not swallow clicks
    // meant for the rows.
    readingLabel.setInterceptsMouseClicks (false, false);
    addChildComponent (readingLabel);
}

// Builds the five tables from one list of specs. The headers get no names here, only ids counting
// from 1, which applyTexts uses to name them.
void PresetPanel::setupTables()
{
    struct Column
    {
        int id, width, minimum, maximum;
    };

    struct Spec
    {
        const char* name;
        std::vector<Column> columns;
        int rowHeight;
    };

    // The position in this list is the table's index everywhere else: 0 categories, 1
    // subcategories, 2 presets, 3 and 4 the two pass tables. Reordering it would break the click
    // handling, the row building and the layout.
    const Spec specs[] = {
        { "MasterCategories", { { 1, 160, 80, 300 } }, 38 },
        { "Subcategories", { { 1, 200, 80, 400 } }, 34 },
        { "Presets", { { 1, 260, 100, 600 }, { 2, 130, 50, 200 } }, 34 },
        { "L1Presets", { { 1, 150, 50, 200 }, { 2, 100, 50, 300 } }, 32 },
        { "L2Presets", { { 1, 150, 50, 200 }, { 2, 100, 50, 300 } }, 32 },
    };

    for (int i = 0; i < 5; ++i)
    {
        // The model gets the number i + 1, which is the number cellClickedForTable and
        // cellDoubleClickedForTable expect back.
        models[(size_t) i] = std::make_unique<PresetTableModel> (static_cast<PresetTableModel::Owner&> (*this), i + 1, rows[(size_t) i]);
        auto list = std::make_unique<juce::TableListBox> (specs[i].name, models[(size_t) i].get());
        list->setRowHeight (specs[i].rowHeight);

        for (const auto& column : specs[i].columns)
            list->getHeader().addColumn ({}, column.id, column.width, column.minimum, column.maximum, juce::TableHeaderComponent::notSortable);

        // Lets the columns share the table's width, so the widths above act as proportions within
        // their minimum and maximum.
        list->getHeader().setStretchToFitActive (true);
        tables[(size_t) i] = std::make_unique<StylizedTableContainer>();
        tables[(size_t) i]->setName (specs[i].name);
        // The container takes the list box over; afterwards it is reached through
        // getTableListBox().
        tables[(size_t) i]->setTableListBox (std::move (list));
        addAndMakeVisible (*tables[(size_t) i]);
    }
}

//==============================================================================
const std::vector<PresetPanel::TableRow>& PresetPanel::getRows (int table) const
{
    // Takes a table number from 1 to 5 and clamps anything else: 0 gives the first table's rows
    // and 9 the last one's.
    return rows[(size_t) juce::jlimit (1, 5, table) - 1];
}

// Same numbering and clamping as getRows. The tables must have been created, since the pointer is
// dereferenced unchecked.
StylizedTableContainer& PresetPanel::getTable (int table) const
{
    return *tables[(size_t) juce::jlimit (1, 5, table) - 1];
}

// The one condition for deferred work: the destructor has not started and the panel sits in a
// parent. It is asked when the work runs, not when it is posted.
bool PresetPanel::canRunPostedWork() const
{
    return ! destroying.load() && getParentComponent() != nullptr;
}

// Defers work to a later message and checks the panel again there. Work for a panel that has been
// taken off its parent in the meantime is dropped, not kept for later.
void PresetPanel::postIfAlive (std::function<void (PresetPanel&)> work)
{
    MessageThreadCall::post (*this, [work = std::move (work)] (PresetPanel& panel)
    {
        if (panel.canRunPostedWork())
            work (panel);
    });
}

//==============================================================================
void PresetPanel::show()
{
    // A second call while the browser is open changes nothing, not even the order of the windows;
    // the list is reloaded once per opening.
    if (isOpen)
        return;

    isOpen = true;
    setVisible (true);
    toFront (false);
    resized();
    repaint();
    refreshPresetList();
}

// Does not make the component invisible itself: it clears the flag and asks the owner through
// onCloseRequested. The request goes out even when the panel was not marked as open.
void PresetPanel::hide()
{
    if (isOpen)
        isOpen = false;

    if (onCloseRequested)
        onCloseRequested();
}

void PresetPanel::setVisible (bool shouldBeVisible)
{
    juce::Component::setVisible (shouldBeVisible);

    if (! shouldBeVisible)
        return;

    // Gives the browser a starting choice the first time it is shown; a category chosen earlier
    // survives hiding and showing.
    if (selectedCategory.isEmpty())
    {
        selectedCategory = "LIMITER";
        selectedSubcategory = "FULL_STATE";
    }

    // toFront (true) also takes the keyboard focus, which makes sense only when the parents are
    // visible too.
    if (isShowing())
        toFront (true);
}

void PresetPanel::paint (juce::Graphics& g)
{
    // The same inset of 2 and corner radius of 15 as the background container, so the two shapes
    // coincide.
    const auto area = getLocalBounds().toFloat().reduced (2.0f);
    g.setColour (TC::StylizedTable::DEFAULT_BG.withMultipliedAlpha (0.6f));
    g.fillRoundedRectangle (area, 15.0f);
}

//==============================================================================
void PresetPanel::resized()
{
    // Lays out from the outside in: tool row, bottom row, then the tables in what is left. Each
    // size is cut to the remaining room, so a tiny panel yields empty bounds rather than negative
    // ones. At 942 x 600 the margins of 12 at the sides and 8 at top and bottom leave C = 918 and
    // A = 584.
    const auto W = getWidth(), H = getHeight();
    backgroundContainer->setBounds (2, 2, std::max (0, W - 4), std::max (0, H - 4));
    backgroundContainer->toBack();

    const auto C = std::max (0, W - 24);
    const auto A = std::max (0, H - 16);
    const auto r = std::min (A, 30);

    // Tool row.
    auto R = C;
    // Hands out at most the R pixels left in the row and subtracts them. With 5 left, take (8)
    // returns 5, and later calls return 0.
    const auto take = [&R] (int n)
    {
        const auto t = std::min (std::max (R, 0), n);
        R -= t;
        return t;
    };

    take (8);
    const auto s = std::min (std::max (R, 0), 30);
    // The gear keeps its 30 x 30 size and is centred on its slot when that is squeezed. At a width
    // of 942, R is 910 here, so it spans x 892 to 922.
    settingsButton->setBounds (12 + R - s - (30 - s) / 2, 8 - (30 - r) / 2, 30, 30);
    R -= s;

    auto x = 12;
    const auto place = [&x, r, &take] (juce::Component& component, int width)
    {
        const auto w = take (width);
        component.setBounds (x, 8, w, r);
        x += w;
    };
    const auto gap = [&x, &take] (int n) { x += take (n); };

    place (searchLabel, 60);
    gap (10);
    // The search field gives way before the pills do. 366 is the pills' design widths of 330 plus
    // 36 for gaps, so with R = 500 the field gets 134 and exactly 366 remain. The formula meets
    // both fixed widths without a jump: 456 - 366 = 90 and 586 - 366 = 220.
    place (searchEditor, R < 456 ? 90 : R < 586 ? R - 366 : 220);

    const auto editor = searchEditor.getBounds();
    // Lies over the right end of the search field with a margin of 4 pixels on three sides, hence
    // the call to bring it to the front below.
    clearSearchButton.setBounds (editor.getRight() - 26, editor.getY() + 4, 22, editor.getHeight() - 8);
    clearSearchButton.setVisible (searchText.isNotEmpty() && editor.getWidth() >= 44);
    clearSearchButton.toFront (false);

    // The 36 pixels are the four gaps placed below, 10 + 10 + 8 + 8; changing a gap means changing
    // this number too.
    const auto widths = filterPillWidths ({ filterButton.get(), allButton.get(), factoryButton.get(), userButton.get() }, R - 36);
    gap (10);
    place (*filterButton, widths[0]);
    gap (10);
    place (*allButton, widths[1]);
    gap (8);
    place (*factoryButton, widths[2]);
    gap (8);
    place (*userButton, widths[3]);

    // Bottom row and table area.
    auto D = A - r;
    // D is the height still free and shrinks with each strip. From 584 - 30 = 554 it goes to 539
    // and 509, which puts the bottom row at y = 562, ending 8 pixels above the lower edge.
    const auto g = std::min (D, 15);
    D -= g;
    const auto b = std::min (D, 30);
    D -= b;
    const auto bottomY = 8 + r + g + D;
    auto tableTop = 8 + r + g;
    auto tableHeight = D - std::min (D, 10);

    // R starts anew for the bottom row. Buttons at the right take their width first, so 12 + R is
    // then their left edge: 918 - 80 = 838 puts CLOSE at 850, ending at 930.
    R = C;
    const auto closeWidth = take (80);
    closeButton->setBounds (12 + R, bottomY, closeWidth, b);
    take (10);
    const auto openWidth = take (80);
    keepOpenButton->setBounds (12 + R, bottomY, openWidth, b);
    take (10);

    x = 12;
    // Runs from the left with what CLOSE and KEEP OPEN have left over, at x = 12, 102, 192 and 282
    // when there is room; in a narrow panel DELETE is cut first.
    for (auto* button : { loadButton.get(), saveButton.get(), resaveButton.get(), deleteButton.get() })
    {
        const auto w = take (80);
        button->setBounds (x, bottomY, w, b);
        x += w + take (10);
    }

    titleLabel.setBounds (C / 2 - 88, bottomY, 200, b);

    const auto topGap = std::min (tableHeight, 5);
    tableTop += topGap;
    tableHeight -= topGap;

    // The base width for the category columns: 481 for C = 918, from which q = 471, a category
    // column of 114 and a subcategory column of 150 follow.
    const auto p = (int) ((float) C * 0.524f);
    const auto q = std::max (p - 10, 0);
    const auto categoryWidth = (int) (0.18f * (float) q) + 30;
    const auto subcategoryWidth = (int) (0.32f * (float) q);

    const auto& pass1 = rows[3];
    const auto& pass2 = rows[4];
    // The pass tables need the LIMITER category, a panel at least 899 wide (875 plus the margins)
    // and a row in at least one of them. The answer depends on rows, which is why the methods that
    // fill those lists end in a call to resized().
    const auto withPasses = selectedCategory == "LIMITER" && C >= 875 && (! pass1.empty() || ! pass2.empty());
    auto& pass1Table = *tables[3];
    auto& pass2Table = *tables[4];

    juce::Rectangle<int> left (12, tableTop, C, tableHeight);

    if (withPasses)
    {
        // At C = 918 the left section gets 481 + 100 = 581, and the pass tables start at 608 with
        // a width of 322, which ends at the right margin.
        const auto L = std::min (C, p + 100);
        const auto passGap = std::min (C - L, 15);
        const auto passX = 12 + L + passGap;
        const auto passW = C - L - passGap;
        // Starts 20 pixels lower to line up with the left tables, which sit below the section
        // title.
        const auto passTop = tableTop + std::min (20, tableHeight);
        const auto Y = std::max (0, tableHeight - 20);

        pass1Table.setVisible (! pass1.empty());
        pass2Table.setVisible (! pass2.empty());

        if (! pass1.empty() && ! pass2.empty())
        {
            // Two stacked tables with 15 pixels between them. For Y = 474, h1 is 237: the first
            // table is 230 high, the second starts at 245 and is 229 high.
            const auto h1 = Y / 2;
            pass1Table.setBounds (passX, passTop, passW, h1 - std::min (h1, 7));
            const auto second = h1 + std::min (Y - h1, 8);
            pass2Table.setBounds (passX, passTop + second, passW, Y - second);
        }
        else
        {
            // With a single filled table, it takes the whole height and the other is collapsed.
            auto& filled = pass1.empty() ? pass2Table : pass1Table;
            auto& empty = pass1.empty() ? pass1Table : pass2Table;
            filled.setBounds (passX, passTop, passW, Y);
            empty.setBounds ({});
        }

        left = { 12, tableTop, L, tableHeight };
    }
    else
    {
        pass1Table.setBounds ({});
        pass2Table.setBounds ({});
        pass1Table.setVisible (false);
        pass2Table.setVisible (false);
    }

    // The subcategory column is worth its room only when there is a choice, that is from two rows
    // on.
    layoutAllPresetsSection (left, categoryWidth, subcategoryWidth, rows[1].size() >= 2);

    // Follows the section layout because it reads the preset table's new bounds; if that table has
    // no area, the label is centred on the whole panel.
    const auto progressArea = tables[2]->getBounds().isEmpty() ? getLocalBounds() : tables[2]->getBounds();
    readingLabel.setBounds (progressArea.withSizeKeepingCentre (std::max (0, progressArea.getWidth() - 16), 48));
    dialogLayer.setBounds (getLocalBounds());
    dialogLayer.toFront (false);
}

// Cuts the area from the left into categories, optional subcategories and presets, with gaps of 5.
// An area 581 wide with columns of 114 and 150 leaves 307 for the presets.
void PresetPanel::layoutAllPresetsSection (juce::Rectangle<int> area, int categoryWidth, int subcategoryWidth, bool showSubcategories)
{
    const auto lh = std::min (std::max (area.getHeight(), 0), 20);
    sectionTitleLabel.setVisible (true);
    sectionTitleLabel.setBounds (area.removeFromTop (lh));

    const auto w = area.getWidth();
    auto rest = area;
    tables[0]->setBounds (rest.removeFromLeft (juce::jlimit (0, std::max (w, 0), categoryWidth)));
    rest.removeFromLeft (std::min (rest.getWidth(), 5));

    if (showSubcategories)
    {
        const auto room = w - categoryWidth - 5;
        // Below 6 pixels nothing remains after the gap, so the column gets no width instead of a
        // zero or negative room.
        const auto width = (w - categoryWidth) < 6 ? 0 : std::min (subcategoryWidth, room);
        tables[1]->setBounds (rest.removeFromLeft (std::max (0, std::min (width, rest.getWidth()))));
        tables[1]->setVisible (true);
        rest.removeFromLeft (std::min (rest.getWidth(), 5));
    }
    else
    {
        tables[1]->setBounds ({});
        tables[1]->setVisible (false);
    }

    tables[2]->setBounds (rest);
}

//==============================================================================
void PresetPanel::applyThemeColours()
{
    // A label keeps the colour it was given, so this has to run again after each theme change.
    for (auto* label : { &titleLabel, &searchLabel, &sectionTitleLabel, &readingLabel })
        label->setColour (juce::Label::textColourId, TC::Text::PRIMARY);
}

// Builds one gradient from the current theme and hands it to all five tables; as with the label
// colours, a theme change needs a new one.
void PresetPanel::applyTableBorderGradient()
{
    juce::ColourGradient gradient;
    gradient.addColour (0.0, TC::RoundedPanel::BORDER_GRADIENT_1);
    gradient.addColour (0.08, TC::RoundedPanel::BORDER_GRADIENT_2);
    gradient.addColour (0.87, TC::RoundedPanel::BORDER_GRADIENT_3);
    gradient.addColour (1.0, TC::RoundedPanel::BORDER_GRADIENT_4);

    for (auto& table : tables)
        table->setBorderGradient (gradient);
}

// Sets the placeholder together with the colours, so both a theme change and a language change
// come through here.
void PresetPanel::applySearchEditorTheme()
{
    searchEditor.setTextToShowWhenEmpty (LocaleStrings::getLocalizedText (LocaleStrings::presetpanel_search_placeholder, state), TC::Text::HINT);
    searchEditor.setColour (juce::TextEditor::backgroundColourId, TC::StylizedTable::DEFAULT_BG);
    searchEditor.setColour (juce::TextEditor::textColourId, TC::Text::PRIMARY);
    // The cast picks JUCE's overload on a scale of 0 to 255: 0x40 is 64, about a quarter opaque,
    // and 0xB2 below is 178, about 70 percent.
    searchEditor.setColour (juce::TextEditor::highlightColourId, TC::CorePalette::ACCENT_PINK.withAlpha ((juce::uint8) 0x40));
    searchEditor.setColour (juce::TextEditor::highlightedTextColourId, TC::Text::PRIMARY);
    searchEditor.setColour (juce::TextEditor::outlineColourId, TC::Browser::ROW_CATEGORY_BORDER);
    searchEditor.setColour (juce::TextEditor::focusedOutlineColourId, TC::CorePalette::ACCENT_PINK.withAlpha ((juce::uint8) 0xB2));
    // Setting the text colour affects text typed later; this recolours what is already in the
    // field.
    searchEditor.applyColourToAllText (TC::Text::PRIMARY);
    searchEditor.repaint();
}

void PresetPanel::refreshThemeColours()
{
    applyThemeColours();
    applyTableBorderGradient();
    applySearchEditorTheme();

    for (auto& table : tables)
        table->refreshThemeColours();

    // The settings card exists only while it is open; a closed one is created anew and needs no
    // update.
    if (settingsCard != nullptr)
        settingsCard->refreshThemeColours();

    repaint();
}

//==============================================================================
void PresetPanel::applyTexts()
{
    // Two families of texts: captions come from LocaleStrings, tooltips from TooltipStrings. Both
    // lookups take the state, so they must be repeated when the language changes.
    const auto local = [this] (const char* const* table) { return LocaleStrings::getLocalizedText (table, state); };
    const auto tip = [this] (const char* const* table) { return TooltipStrings::getTooltipText (table, state); };

    titleLabel.setText (local (LocaleStrings::presetpanel_title), juce::dontSendNotification);

    const std::pair<HorizontalButton*, const char* const*> buttons[] = {
        { closeButton.get(), LocaleStrings::presetpanel_close },   { keepOpenButton.get(), LocaleStrings::presetpanel_open },
        { loadButton.get(), LocaleStrings::presetpanel_load },     { saveButton.get(), LocaleStrings::presetpanel_save },
        { resaveButton.get(), LocaleStrings::presetpanel_resave }, { deleteButton.get(), LocaleStrings::presetpanel_delete },
        { filterButton.get(), LocaleStrings::presetpanel_filter }, { allButton.get(), LocaleStrings::presetpanel_all },
        { factoryButton.get(), LocaleStrings::presetpanel_factory }, { userButton.get(), LocaleStrings::presetpanel_user },
    };

    // Both toggle states get the same caption; a toggled button differs by its look, not by its
    // text.
    for (const auto& [button, table] : buttons)
        button->setStateTexts (local (table), local (table));

    settingsButton->setTooltip (local (LocaleStrings::presetsettings_gear_tooltip));
    sectionTitleLabel.setText (local (LocaleStrings::presetpanel_table1_title), juce::dontSendNotification);
    searchLabel.setText (local (LocaleStrings::presetpanel_search) + ":", juce::dontSendNotification);

    // The table argument is the index from 0, unlike the numbers of the click handlers. Names are
    // assigned to ids 1, 2 and so on, so their order must follow the columns in setupTables.
    const auto setColumns = [this] (int table, std::initializer_list<const char* const*> names)
    {
        auto& header = tables[(size_t) table]->getTableListBox()->getHeader();
        int id = 1;

        for (auto* name : names)
            header.setColumnName (id++, LocaleStrings::getLocalizedText (name, state));
    };

    setColumns (0, { LocaleStrings::presetpanel_col_category });
    setColumns (1, { LocaleStrings::presetpanel_col_subcategory });
    setColumns (2, { LocaleStrings::presetpanel_col_name, LocaleStrings::presetpanel_col_source });
    setColumns (3, { LocaleStrings::presetpanel_col_category, LocaleStrings::presetpanel_col_preset });
    setColumns (4, { LocaleStrings::presetpanel_col_category, LocaleStrings::presetpanel_col_preset });

    // The rows draw localized text too, so they are refreshed along with the headers.
    for (auto& table : tables)
    {
        table->getTableListBox()->updateContent();
        table->getTableListBox()->repaint();
    }

    applySearchEditorTheme();

    closeButton->setTooltip (tip (TooltipStrings::preset_close));
    loadButton->setTooltip (tip (TooltipStrings::preset_load));
    saveButton->setTooltip (tip (TooltipStrings::preset_save));
    resaveButton->setTooltip (tip (TooltipStrings::preset_resave));
    deleteButton->setTooltip (tip (TooltipStrings::preset_delete));
    filterButton->setTooltip (tip (TooltipStrings::preset_filter));
    allButton->setTooltip (tip (TooltipStrings::preset_type_all));
    factoryButton->setTooltip (tip (TooltipStrings::preset_type_factory));
    userButton->setTooltip (tip (TooltipStrings::preset_type_user));
    searchEditor.setTooltip (tip (TooltipStrings::preset_search));
    sectionTitleLabel.setTooltip (tip (TooltipStrings::preset_table_all));
}

void PresetPanel::localeChanged()
{
    // A panel without a parent ignores the change. The same condition is asked again when the work
    // runs, since the panel may have been closed in between.
    if (destroying.load() || getParentComponent() == nullptr)
        return;

    MessageThreadCall::run (*this, [] (PresetPanel& self)
    {
        if (self.canRunPostedWork())
            self.applyLocale();
    });
}

// The list is reloaded and not just repainted because its placeholder rows carry localized texts,
// and the layout is redone because the pill widths depend on the captions.
void PresetPanel::applyLocale()
{
    applyTexts();
    refreshPresetList();
    resized();
    repaint();
}

void PresetPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &processor.getPresetLibraryBroadcaster())
        refreshPresetList();
}

//==============================================================================
void PresetPanel::refreshPresetList()
{
    // The catalog comes first, as the preset and pass tables are built from it, and the second
    // pass table comes last because it triggers the layout for both. When the library is still
    // being read in the background, the same steps run on the previous catalog.
    postIfAlive ([] (PresetPanel& panel)
    {
        panel.loadPresetList();
        panel.buildMasterCategoryRows();
        panel.populateSubcategories();
        panel.populatePresets();
        panel.buildL1TableStructure();
        panel.buildL2TableStructure();
        panel.repaint();
    });
}

// Replaces presetCatalog if the library can be listed within the limit on files read on the
// message thread; otherwise it starts the background reader and leaves catalog and rows as they
// were.
void PresetPanel::loadPresetList()
{
    PresetListing::PlaceholderTexts texts;
    texts.noPresetsAvailable = panelText ("presetpanel_no_presets_available");
    texts.noPresetsAvailableFor = panelText ("presetpanel_no_presets_available_for");
    // Handed to the listing so that its placeholder can name a category the way the tables do.
    texts.categoryName = [this] (const juce::String& category) { return getDisplayNameForParameterGroup (category); };
    auto listed = PresetListing::loadPresetListReadingAtMost (locations, texts, filesReadOnMessageThread);
    if (! listed)
    {
        readLibraryInBackground();
        return;
    }

    // Clears all five lists, the fixed categories included, so whoever calls this must rebuild the
    // tables afterwards.
    for (auto& list : rows)
        list.clear();
    presetCatalog = std::move (*listed);

    // Due automatic migrations run after every reload of the list; a run that moves files tells the
    // processor's broadcaster, which reloads the list once more.
    if (getParentComponent() != nullptr)
        Migration::refreshAndRunAutomatic (processor.getMigrationRegistry());
}

void PresetPanel::readLibraryInBackground()
{
    // Shown once at the start: if a reading is already marked as running, the progress text on
    // screen is not set back.
    if (! readingLibrary)
        showReadingProgress (0, 0);
    readingLibrary = true;

    // The reader is let go before the panel's other members: its callbacks may use the panel until then.
    // They post from the reader's thread, so the panel's weak reference is made here first: there they only read it.
    [[maybe_unused]] const juce::Component::SafePointer<PresetPanel> madeOnTheMessageThread (this);
    libraryReader.start (
        locations,
        [this] (size_t done, size_t total)
        {
            MessageThreadCall::post (*this, [done, total] (PresetPanel& panel) { panel.showReadingProgress (done, total); });
        },
        [this] { MessageThreadCall::post (*this, [] (PresetPanel& panel) { panel.libraryRead(); }); });
}

// A total of 0 means that the count is not known yet and shows the plain text. A report with a
// total that arrives after libraryRead is ignored, or it would bring the finished label back.
void PresetPanel::showReadingProgress (size_t done, size_t total)
{
    if (! readingLibrary && total > 0)
        return;

    auto text = panelText ("presetpanel_reading_library");
    if (total > 0)
        text << " " << panelText ("presetpanel_reading_library_count").replace ("{done}", juce::String ((juce::int64) done))
                                                                    .replace ("{total}", juce::String ((juce::int64) total));
    readingLabel.setText (text, juce::dontSendNotification);
    readingLabel.setVisible (true);
    // Keeps the label below the cards, whichever of them came up first.
    readingLabel.toBehind (&dialogLayer);
}

// Takes no list from the reader; it goes through the normal reload, which then lists the library
// and rebuilds the tables.
void PresetPanel::libraryRead()
{
    readingLibrary = false;
    readingLabel.setVisible (false);
    refreshPresetList();
}

// Gathers everything the table builder filters by into one value, so the builder needs no access
// to the panel. A new kind of filter has to be copied here to have an effect.
PresetTableBuilder::Choice PresetPanel::currentChoice() const
{
    PresetTableBuilder::Choice choice;
    choice.masterCategory = selectedCategory;
    choice.subcategory = selectedSubcategory;
    choice.searchText = searchText;
    choice.source = sourceFilter;
    choice.categoryFilters = activeCategoryFilters;
    choice.resetLabel = panelText ("presetpanel_factory_reset_title");
    return choice;
}

namespace
{
// updateContent makes the list box ask for its row count again; the repaint covers the case where
// the count is the same but the contents differ.
void refreshTable (StylizedTableContainer* table)
{
    if (table == nullptr || table->getTableListBox() == nullptr)
        return;

    table->getTableListBox()->updateContent();
    table->getTableListBox()->repaint();
}
} // namespace

void PresetPanel::buildMasterCategoryRows()
{
    rows[0] = PresetTableBuilder::masterCategoryRows();
    refreshTable (tables[0].get());
}

// Ends in resized() because the column appears or vanishes as the list crosses two rows.
void PresetPanel::populateSubcategories()
{
    rows[1] = PresetTableBuilder::subcategoryRows (currentChoice());
    refreshTable (tables[1].get());
    resized();
}

void PresetPanel::populatePresets()
{
    rows[2] = PresetTableBuilder::presetRows (presetCatalog, currentChoice());
    refreshTable (tables[2].get());
    // The selection is kept as an index, so after a rebuild it can point to another row or past
    // the end; the button is judged anew.
    updateDeleteButton();
}

// Unlike buildL2TableStructure this does not lay out the panel, so it is called before that one,
// whose resized() then sees both lists.
void PresetPanel::buildL1TableStructure()
{
    rows[3] = PresetTableBuilder::passRows (presetCatalog, 1, currentChoice());
    refreshTable (tables[3].get());
}

void PresetPanel::buildL2TableStructure()
{
    rows[4] = PresetTableBuilder::passRows (presetCatalog, 2, currentChoice());
    refreshTable (tables[4].get());
    resized();
}

//==============================================================================
void PresetPanel::setSourceFilter (SourceFilter filter)
{
    // Makes the three pills act as one group. A click on the lit pill has already switched it off,
    // and setting all three states here lights it again. The states are set silently to keep
    // buttonClicked from being entered again.
    sourceFilter = filter;
    allButton->setToggleState (filter == SourceFilter::All, juce::dontSendNotification);
    factoryButton->setToggleState (filter == SourceFilter::Factory, juce::dontSendNotification);
    userButton->setToggleState (filter == SourceFilter::User, juce::dontSendNotification);
    filterPresets (searchText);
}

// The text is stored at once but the table is rebuilt later, so the posted work uses whatever text
// is current when it runs. The search rebuilds the preset table alone.
void PresetPanel::filterPresets (const juce::String& newText)
{
    searchText = newText;
    postIfAlive ([] (PresetPanel& panel) { panel.populatePresets(); });
}

// Item numbers are positions in categoryIdList plus 1, which is how applyCategoryMenuResult finds
// the id again.
void PresetPanel::showCategoryFilterMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&FilterMenuLookAndFeel::getInstance());

    const auto ids = PresetTableBuilder::categoryIdList();
    const auto ticked = [this] (const juce::String& id) { return activeCategoryFilters.contains (id.toUpperCase()); };
    // Relies on the last three ids being GRAPHS_FULL, GRAPHS_SPLIT and COLOR, in that order. If
    // the list had 20 ids, items 1 to 17 would be limiter categories and 18, 19 and 20 these
    // three. A new category must go in before them or the numbering below must change.
    const auto limiterCount = ids.size() - 3;

    menu.addItem (10000, panelText ("presetpanel_filter_select_all"));
    menu.addItem (10001, panelText ("presetpanel_filter_clear_all"));
    menu.addSeparator();
    // A disabled item serving as a group title; its number lies outside the range of the ids and
    // cannot be chosen.
    menu.addItem (99999, panelText ("presetpanel_filter_group_limiter"), false);

    for (int i = 0; i < limiterCount; ++i)
        menu.addItem (i + 1, getDisplayNameForParameterGroup (ids[i]), true, ticked (ids[i]));

    menu.addSeparator();
    menu.addItem (99995, panelText ("presetpanel_filter_group_graphs"), false);
    menu.addItem (limiterCount + 1, panelText ("presetcategory_graphs_full"), true, ticked ("GRAPHS_FULL"));
    menu.addItem (limiterCount + 2, panelText ("presetcategory_graphs_split"), true, ticked ("GRAPHS_SPLIT"));
    menu.addItem (99994, panelText ("presetpanel_filter_group_color"), false);
    menu.addItem (limiterCount + 3, panelText ("presetcategory_color"), true, ticked ("COLOR"));

    // The menu returns at once and answers later, possibly after the panel has been destroyed,
    // hence the weak reference.
    menu.showMenuAsync (juce::PopupMenu::Options().withParentComponent (getTopLevelComponent()).withMousePosition(),
                        [weak = juce::WeakReference<PresetPanel> (this)] (int result)
                        {
                            if (auto* panel = weak.get())
                                panel->applyCategoryMenuResult (result);
                        });
}

void PresetPanel::applyCategoryMenuResult (int result)
{
    const auto ids = PresetTableBuilder::categoryIdList();

    // JUCE reports 0 when the menu is dismissed without a choice.
    if (result == 0)
        return;

    if (result == 10001)
        activeCategoryFilters.clear();
    else if (result == 10000)
    {
        // Cleared first, so that categories ticked before are not added twice.
        activeCategoryFilters.clear();
        for (const auto& id : ids)
            activeCategoryFilters.add (id.toUpperCase());
    }
    else if (result >= 1 && result <= ids.size())
    {
        // Filters are stored in upper case, the form in which the menu's tick marks look them up.
        const auto id = ids[result - 1].toUpperCase();

        if (activeCategoryFilters.contains (id))
            activeCategoryFilters.removeString (id);
        else
            activeCategoryFilters.add (id);
    }
    else
    {
        return;
    }

    // The ticked categories narrow every table that lists categories: the subcategory list, the preset
    // table and the two limiter-stage tables.
    postIfAlive ([] (PresetPanel& panel)
    {
        // Comes first because the rebuilt list decides whether the selected subcategory still
        // exists, and the preset table below is built from that selection.
        panel.populateSubcategories();
        const auto& subcategories = panel.rows[1];
        const auto stillListed = std::any_of (subcategories.begin(), subcategories.end(),
                                              [&panel] (const TableRow& row) { return row.label == panel.selectedSubcategory; });

        // Moves the selection to the first remaining entry; with an empty list the old one stays,
        // so it is back in use when the filter is widened again.
        if (! stillListed && ! subcategories.empty())
            panel.selectedSubcategory = subcategories.front().label;

        panel.populatePresets();
        panel.buildL1TableStructure();
        panel.buildL2TableStructure();
    });
}

// Tries the localized table first, then the parameter group's own display name, and last the id
// with spaces for underscores, so "my_group" becomes "my group". The table is built once, but the
// text is looked up on each call and thus follows the language.
juce::String PresetPanel::getDisplayNameForParameterGroup (const juce::String& groupId) const
{
    static const std::pair<const char*, const char* const*> table[] = {
        { "META_PRESET", LocaleStrings::presetcategory_meta_preset },
        { "FULL_STATE", LocaleStrings::presetcategory_full_state },
        { "TESK_FULL_PRESET", LocaleStrings::presetcategory_tesk_full_preset },
        { "MACRO_PRESET", LocaleStrings::presetcategory_macro_preset },
        { "MOOD_PRESET", LocaleStrings::presetcategory_mood_preset },
        { "CROSSFEED", LocaleStrings::presetcategory_crossfeed_preset },
        { "POSTDSPEQ", LocaleStrings::presetcategory_postdspeq },
        { "GRAPHS_FULL", LocaleStrings::presetcategory_graphs_full },
        { "GRAPHS_SPLIT", LocaleStrings::presetcategory_graphs_split },
        { "COLOR", LocaleStrings::presetcategory_color },
        { "IXEN_PASS1_L1", LocaleStrings::presetcategory_ixen_pass1_l1 },
        { "IXEN_PASS1_L2", LocaleStrings::presetcategory_ixen_pass1_l2 },
        { "SIMPLE_L1", LocaleStrings::presetcategory_simple_l1 },
        { "SIMPLE_L2", LocaleStrings::presetcategory_simple_l2 },
        { "STANDARD_L1", LocaleStrings::presetcategory_standard_l1 },
        { "STANDARD_L2", LocaleStrings::presetcategory_standard_l2 },
        { "ENHANCED_L1", LocaleStrings::presetcategory_enhanced_l1 },
        { "ENHANCED_L2", LocaleStrings::presetcategory_enhanced_l2 },
        { "GLOBAL_COLUMN", LocaleStrings::presetcategory_global_column },
        { "MULTIBAND_COLUMN", LocaleStrings::presetcategory_multiband_column },
        { "SOFT_COLUMN", LocaleStrings::presetcategory_soft_column },
        { "OUTPUT_COLUMN", LocaleStrings::presetcategory_soft_column },
        { "SOFT_LEGACY", LocaleStrings::presetcategory_soft_legacy },
        { "SOFT_MVP2", LocaleStrings::presetcategory_soft_mvp2 },
        { "SAFETY_COLUMN", LocaleStrings::presetcategory_safety_column },
        { "METER_CONTAINER", LocaleStrings::presetcategory_meter_container },
        { "DRIVE_REDUCTION", LocaleStrings::presetcategory_drive_reduction },
        { "ADAPT_IN", LocaleStrings::presetcategory_adapt_in },
        { "EQ_FULL", LocaleStrings::presetcategory_eq_full },
        { "HC_BASE", LocaleStrings::presetcategory_hc_base },
        { "PROFILE", LocaleStrings::presetcategory_profile },
        { "MBE_REF", LocaleStrings::presetcategory_mbe_ref },
        { "MBE_HTB", LocaleStrings::presetcategory_mbe_htb },
        { "MBE_MSM", LocaleStrings::presetcategory_mbe_msm },
        { "MBE_MSS", LocaleStrings::presetcategory_mbe_mss },
        { "MBE_MS", LocaleStrings::presetcategory_mbe_ms },
        { "MBE_LRP", LocaleStrings::presetcategory_mbe_lrp },
        { "MBE_LRL", LocaleStrings::presetcategory_mbe_lrl },
        { "MBE_LRR", LocaleStrings::presetcategory_mbe_lrr },
        { "MBE_CR", LocaleStrings::presetcategory_mbe_cr },
    };

    const auto upper = groupId.toUpperCase();

    for (const auto& [id, entry] : table)
        if (upper == id)
            return LocaleStrings::getLocalizedText (entry, state);

    const auto name = juce::String (PresetParameterGroups::PresetParameterGroupManager::getParameterGroup (upper).displayName);
    return name.isNotEmpty() ? name : groupId.replace ("_", " ");
}

//==============================================================================
void PresetPanel::cellClickedForTable (int table, int row)
{
    // Checks the number from 1 to 5 and the row, as a click can refer to a row that a reload has
    // removed.
    if (table < 1 || table > 5 || row < 0 || row >= (int) rows[(size_t) table - 1].size())
        return;

    // A reference is enough here: each branch rebuilds lists to the right of the clicked table,
    // not the one this row lives in.
    const auto& clicked = rows[(size_t) table - 1][(size_t) row];

    if (table == 1 && clicked.kind == TableRow::Kind::Category)
    {
        selectedCategory = clicked.label;
        // Emptied before the list is rebuilt, so that a subcategory of the previous category does
        // not linger when the new one has no matching default.
        selectedSubcategory = {};
        populateSubcategories();

        const auto wanted = PresetTableBuilder::defaultSubcategoryFor (selectedCategory);
        const auto& subcategories = rows[1];
        const auto found = std::find_if (subcategories.begin(), subcategories.end(),
                                         [&wanted] (const TableRow& r) { return wanted.isNotEmpty() && r.label == wanted; });

        if (found != subcategories.end())
        {
            selectedSubcategory = wanted;
            populatePresets();
            // Works because populateSubcategories has already updated the list box's row count.
            // The two flags mean: do not scroll, and deselect the other rows.
            tables[1]->getTableListBox()->selectRow ((int) std::distance (subcategories.begin(), found), true, true);
        }
        else
        {
            // Without a default subcategory the preset table stays empty until the user picks one.
            rows[2].clear();
            refreshTable (tables[2].get());
        }

        tables[0]->getTableListBox()->repaint();
        return;
    }

    if (table == 2 && clicked.kind == TableRow::Kind::Header)
    {
        selectedSubcategory = clicked.label;
        populatePresets();
        tables[1]->getTableListBox()->repaint();
        return;
    }

    if (table == 3)
    {
        setSelectedPresetRow (row);

        // Remembers the category in the plug-in state; the null undo manager keeps this out of the
        // undo history.
        if (clicked.kind == TableRow::Kind::Preset && clicked.info.parameterGroup.isNotEmpty())
            state.state.setProperty ("selectedPresetCategory", clicked.info.parameterGroup.toUpperCase(), nullptr);
    }
}

// In the first two tables a double-click counts as a click; in the preset and pass tables it loads
// the preset or asks about the reset.
void PresetPanel::cellDoubleClickedForTable (int table, int row)
{
    if (table < 1 || table > 5 || row < 0 || row >= (int) rows[(size_t) table - 1].size())
        return;

    if (table <= 2)
    {
        cellClickedForTable (table, row);
        return;
    }

    // A copy, so the row stays valid should its list be rebuilt while the preset loads.
    const auto clicked = rows[(size_t) table - 1][(size_t) row];

    if (clicked.kind == TableRow::Kind::Reset)
    {
        if (table == 3)
            setSelectedPresetRow (row);

        showFactoryResetConfirmation();
        return;
    }

    if (clicked.kind != TableRow::Kind::Preset)
        return;

    // selectedPresetRow indexes the preset table's list, so a row number from a pass table must
    // not be stored in it.
    if (table == 3)
        setSelectedPresetRow (row);

    if (const auto& group = clicked.info.parameterGroup; group.isNotEmpty())
        state.state.setProperty ("selectedPresetCategory", group.toUpperCase(), nullptr);

    // Passes over a missing file without a notice, and applies the implied parameters, which the
    // LOAD button does not. A failed load leaves the browser open.
    if (! loadPresetInfo (clicked.info, false, true))
        return;

    if (! keepOpenAfterLoad)
        hide();
}

// Returns true when the preset was applied, even if some values were skipped; the caller uses that
// to decide on closing.
bool PresetPanel::loadPresetInfo (const PresetInfo& info, bool reportMissingFile, bool applyImpliedParameters)
{
    // juce::File expects an absolute path. A relative one is replaced by an empty path, which does
    // not exist as a file and so ends in the missing-file branch.
    const juce::File file (info.filePath.isNotEmpty() && juce::File::isAbsolutePath (info.filePath) ? info.filePath : juce::String());

    if (info.filePath.isEmpty() || ! file.existsAsFile())
    {
        if (reportMissingFile)
            showLoadError ("presetpanel_load_error_title", "presetpanel_load_error_file_not_found", info.name);
        return false;
    }

    if (info.parameterGroup.equalsIgnoreCase ("FULL_STATE"))
        blankTableTextsBriefly();

    const auto result = PresetLoader::load ({ file, info.parameterGroup, info.name, applyImpliedParameters }, state, loadHooks);

    if (! result.success)
    {
        showLoadError ("presetpanel_load_error_title", "presetpanel_load_error_failed", info.name);
        return false;
    }

    // The load counts as done here; the notice names the ids that were not applied.
    if (! result.skippedIds.isEmpty())
        showNotice (panelText ("presetpanel_load_skipped_title"),
                    panelText ("presetpanel_load_skipped_values").replace ("{name}", info.name).replace ("{ids}", result.skippedIds.joinIntoString (", ")));

    return true;
}

// While a full state arrives the tables show no text, so no row is read half-way through the change.
void PresetPanel::blankTableTextsBriefly()
{
    // The flag stays set until showTableTextsAgain clears it, and it must be set before the
    // repaint to have an effect on it.
    tableTextsBlanked = true;
    repaintTables();

    tableTextsReturn.start (50);
}

// Undoes blankTableTextsBriefly. The flag is cleared before the tables are repainted, and the
// panel comes to the front again with the keyboard focus.
void PresetPanel::showTableTextsAgain()
{
    tableTextsReturn.stop();
    tableTextsBlanked = false;
    repaintTables();
    toFront (true);
    repaint();
}

void PresetPanel::repaintTables()
{
    // The name cells are labels that keep their colour until told to read it again.
    const std::function<void (juce::Component&)> refreshLabels = [&refreshLabels] (juce::Component& parent)
    {
        // Walks down the component tree and stops at a name label. The std::function is needed
        // because the lambda calls itself; holding it by reference is fine as it does not outlive
        // this method.
        for (auto* child : parent.getChildren())
        {
            if (auto* label = dynamic_cast<ScrollingNameLabel*> (child))
                label->refreshThemeColours();
            else
                refreshLabels (*child);
        }
    };

    for (auto& table : tables)
    {
        if (auto* list = table->getTableListBox())
        {
            refreshLabels (*list);
            list->repaint();
        }
    }
}

void PresetPanel::loadSelectedPreset()
{
    loadButton->setToggleState (false, juce::dontSendNotification);

    // Nothing selected is -1, and a rebuilt list may have become shorter than the stored index.
    if (selectedPresetRow < 0 || selectedPresetRow >= (int) rows[2].size())
        return;

    const auto row = rows[2][(size_t) selectedPresetRow];

    if (row.kind == TableRow::Kind::Reset)
    {
        showFactoryResetConfirmation();
        return;
    }

    // Headers and placeholder rows can be selected too but have nothing to load.
    if (row.kind != TableRow::Kind::Preset)
        return;

    // The LOAD button leaves the limiter type and the control column as they are; a double-click switches them.
    if (! loadPresetInfo (row.info, true, false))
        return;

    if (! keepOpenAfterLoad)
        hide();
}

// Load errors are told in the browser's own notice, like every other preset outcome, so they stay inside the
// plug-in window and follow the theme.
void PresetPanel::showLoadError (const juce::String& titleKey, const juce::String& messageKey, const juce::String& name)
{
    // Both arguments are keys, not texts. A message without "{name}" in it comes out unchanged.
    showNotice (panelText (titleKey.toRawUTF8()), panelText (messageKey.toRawUTF8()).replace ("{name}", name));
}

// Replaces a notice that is still open, so there is one at a time. The panel owns the dialog and
// drops it when its callback reports the dismissal.
void PresetPanel::showNotice (const juce::String& title, const juce::String& message)
{
    noticeDialog = CustomNoticeDialog::show (&dialogLayer, title, message, [weak = juce::WeakReference<PresetPanel> (this)]
    {
        if (auto* panel = weak.get())
            panel->noticeDialog.reset();
    });
}

//==============================================================================
void PresetPanel::buttonClicked (juce::Button* button)
{
    if (button == closeButton.get())
    {
        hide();
    }
    else if (button == keepOpenButton.get())
    {
        // The click has already flipped the button, so its state is simply copied.
        keepOpenAfterLoad = keepOpenButton->getToggleState();
    }
    else if (button == loadButton.get())
    {
        loadSelectedPreset();
    }
    else if (button == saveButton.get())
    {
        saveButton->setToggleState (false, juce::dontSendNotification);
        // Opened from a later message, after the click has been fully handled.
        postIfAlive ([] (PresetPanel& panel) { panel.showSavePresetDialog(); });
    }
    else if (button == resaveButton.get())
    {
        requestResave();
    }
    else if (button == deleteButton.get())
    {
        if (selectedPresetRow >= 0 && selectedPresetRow < (int) rows[2].size())
            deletePreset (selectedPresetRow);
    }
    else if (button == filterButton.get())
    {
        showCategoryFilterMenu();
    }
    else if (button == allButton.get())
    {
        setSourceFilter (SourceFilter::All);
    }
    else if (button == factoryButton.get())
    {
        setSourceFilter (SourceFilter::Factory);
    }
    else if (button == userButton.get())
    {
        setSourceFilter (SourceFilter::User);
    }
}

//==============================================================================
void PresetPanel::requestResave()
{
    // The row is passed by reference into the list. Reloads are posted, so it holds for this call,
    // but a card that answers later needs its own copy.
    if (selectedPresetRow >= 0 && selectedPresetRow < (int) rows[2].size())
        actions.requestResave (rows[2][(size_t) selectedPresetRow]);
}

void PresetPanel::deletePreset (int rowIndex)
{
    if (rowIndex >= 0 && rowIndex < (int) rows[2].size())
        actions.deletePreset (rows[2][(size_t) rowIndex]);
}

// Changes of the selection go through here so that the DELETE button keeps in step; -1 means no
// selection.
void PresetPanel::setSelectedPresetRow (int row)
{
    selectedPresetRow = row;
    updateDeleteButton();
}

void PresetPanel::updateDeleteButton()
{
    // The bounds check comes first because the row is read in the same expression below.
    const auto selected = selectedPresetRow >= 0 && selectedPresetRow < (int) rows[2].size();
    if (deleteButton != nullptr)
        deleteButton->setEnabled (selected && PresetActions::isDeletable (rows[2][(size_t) selectedPresetRow]));
}

void PresetPanel::libraryChanged (bool selectionGone)
{
    // Dropped before the reload, or the old index would point to whichever preset moves into its
    // place.
    if (selectionGone)
        setSelectedPresetRow (-1);

    refreshPresetList();
}

void PresetPanel::closeUnlessKeptOpen()
{
    if (! keepOpenAfterLoad)
        hide();
}

// Same rules as postIfAlive: the work is silently dropped when the panel is gone or has no parent
// by then.
void PresetPanel::postWhileAlive (std::function<void()> work)
{
    postIfAlive ([work = std::move (work)] (PresetPanel&) { work(); });
}

void PresetPanel::openSettingsPanel()
{
    // The gear works as a switch: with the card open, a second click closes it.
    if (settingsCard != nullptr)
    {
        settingsCard.reset();
        return;
    }

    settingsCard = std::make_unique<PresetSettingsComponent> (state);
    settingsCard->onCloseRequested = [weak = juce::WeakReference<PresetPanel> (this)]
    {
        // The request comes from inside the card, so destroying it right there would delete the
        // object whose code is still running; a later message does it instead.
        if (auto* panel = weak.get())
            MessageThreadCall::post (*panel, [] (PresetPanel& alive) { alive.settingsCard.reset(); });
    };

    // The card must be in the layer before it is placed and its background captured, since both
    // use the layer's coordinates.
    dialogLayer.addAndMakeVisible (*settingsCard);

    if (dialogLayer.getWidth() > 0 && dialogLayer.getHeight() > 0)
        settingsCard->setCentrePosition (dialogLayer.getLocalBounds().getCentre());

    if (auto* top = getTopLevelComponent())
    {
        // Converts the card's bounds to the top-level component and cuts off what lies outside it.
        // The capture therefore has to follow the centring, and an empty result is skipped.
        const auto area = top->getLocalArea (&dialogLayer, settingsCard->getBounds()).getIntersection (top->getLocalBounds());

        if (! area.isEmpty())
            settingsCard->getFrostedCard().captureBackgroundForArea (top, area);
    }

    dialogLayer.toFront (false);
}

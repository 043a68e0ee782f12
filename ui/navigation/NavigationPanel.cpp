/*
 * Builds the navigation cards, ties them to parameters and arranges them either as a column or as
 * a narrow rail. A click on a card reaches its parameter through an attachment and the work-area
 * host through buttonClicked; the power switches write their parameters directly, and outside
 * changes come back through the relay, which sets the switches silently. resized hides the cards
 * and lets layoutColumn or layoutRail show those that fit. The adaptive drive readout has its own
 * cycle: show the value, step the pulse, then choose the tick rate. Committing moves the adaptive
 * gain into the drive parameter.
 */
#include "ui/navigation/NavigationPanel.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleCase.h"
#include "ui/locale/LocaleManager.h"
#include "ui/navigation/IxenPopupMenuLookAndFeel.h"
#include "platform/pacing/MessageThreadCall.h"

#include <cmath>

namespace TC = TemplateConstantsV2;

namespace
{
using NavCard = NavigationPanel::Card;
using NavMode = NavigationCardButton::DisplayMode;

// The fixed facts about one card. The table is indexed by the Card value, so a new card needs its
// row at the matching position.
struct NavCardSpec
{
    const char* componentName;
    // The middle part of the card's text keys, see navCardKey.
    const char* keyStem;
    NavigationCardButton::Icon icon;
    bool hasEyebrow, hasStatus;
    // The parameter that holds whether the card is switched on, not the one behind its power
    // switch.
    const char* parameterId;
    const char* cardGlyph;
    // Null for cards that appear in neither stack and so never reach the rail.
    const char* railGlyph;
};

// Path data on a 24 by 24 grid, made into an icon by makeGlyphSvg.
const char* const navGraphsGlyph = "M3.5 18.49l6-6.01 4 4L22 6.92l-1.41-1.41-7.09 7.97-4-4L2 16.99z";
const char* const navLimiterGlyph = "M8 19h3v3h2v-3h3l-4-4-4 4zm8-14h-3V2h-2v3H8l4 4 4-4zM4 11v2h16v-2H4z";
const char* const navAdaptiveGlyph =
    "M20.38 8.57l-1.23 1.85a8 8 0 0 1-.22 7.58H5.07A8 8 0 0 1 15.58 6.85l1.85-1.23A10 10 0 0 0 3.35 19a2 2 0 0 0 1.72 1h13.85a2 2 0 0 0 "
    "1.74-1 10 10 0 0 0-.27-10.44zm-9.79 6.84a2 2 0 0 0 2.83 0l5.66-8.49-8.49 5.66a2 2 0 0 0 0 2.83z";
const char* const navHelpGlyph =
    "M11 18h2v-2h-2v2zm1-16C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm0 18c-4.41 0-8-3.59-8-8s3.59-8 8-8 8 3.59 8 "
    "8-3.59 8-8 8zm0-14c-2.21 0-4 1.79-4 4h2c0-1.1.9-2 2-2s2 .9 2 2c0 2-3 1.75-3 5h2c0-2.25 3-2.5 3-5 0-2.21-1.79-4-4-4z";
const char* const navMetersGlyph = "M10 20h4V4h-4v16zm-6 0h4v-8H4v8zM16 9v11h4V9h-4z";
const char* const navSplitGlyph = "M3 15h8v-2H3v2zm0 4h8v-2H3v2zm0-8h8V9H3v2zm0-6v2h8V5H3zm10 0h8v14h-8V5z";
const char* const navMoreGlyph =
    "M6 10c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2zm12 0c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2zm-6 0c-1.1 0-2 .9-2 2s.9 2 2 2 "
    "2-.9 2-2-.9-2-2-2z";
const char* const navCommitPath =
    "M17.66,9.53l-7.07,7.07l-4.24-4.24l1.41-1.41l2.83,2.83l5.66-5.66L17.66,9.53z M4,12c0-2.33,1.02-4.42,2.62-5.88L9,8.5v-6H3 "
    "l2.2,2.2C3.24,6.52,2,9.11,2,12c0,5.19,3.95,9.45,9,9.95v-2.02C7.06,19.44,4,16.07,4,12z M22,12c0-5.19-3.95-9.45-9-9.95v2.02 "
    "c3.94,0.49,7,3.86,7,7.93c0,2.33-1.02,4.42-2.62,5.88L15,15.5v6h6l-2.2-2.2C20.76,17.48,22,14.89,22,12z";

// In the order of the Card enumeration.
const NavCardSpec navCardSpecs[NavigationPanel::numCards] = {
    { "Graphs Column", "graphs", 7, true, false, "nav1_button", nullptr, navGraphsGlyph },
    { "Limiter Column", "limiter", 3, true, true, "nav2_button", nullptr, navLimiterGlyph },
    { "Drive Panel", "drive", 1, true, false, "nav3_button", nullptr, nullptr },
    { "Auto Input Column", "adaptive_drive", 1, true, true, "nav5_button", nullptr, navAdaptiveGlyph },
    { "Test Column", "test", 10, true, false, "nav6_button", nullptr, nullptr },
    { "Help Column", "help", 9, true, true, "nav7_button", nullptr, navHelpGlyph },
    { "Meter Column", "meters", 8, true, false, "nav8_button", navMetersGlyph, navMetersGlyph },
    { "Inspector Column", "split", 1, false, false, "right_column_open", navSplitGlyph, navSplitGlyph },
};

juce::String navText (const juce::String& key)
{
    return LocaleManager::getInstance().getString (key);
}

// Card::limiter with "title" gives "navigationpanel_limiter_title".
juce::String navCardKey (NavCard card, const char* field)
{
    return juce::String ("navigationpanel_") + navCardSpecs[(int) card].keyStem + "_" + field;
}

juce::String navCommitSvg()
{
    return juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\">"
                         "<rect width=\"24\" height=\"24\" fill=\"none\"/><path fill=\"white\" d=\"")
         + navCommitPath + "\"/></svg>";
}

// Heights in pixels that chooseCollapsedCount adds up and layoutColumn then hands out; both must
// count alike, or cards are made compact too early or too late.
constexpr int navCardHeight = 54, navCardExpandedHeight = 84, navCompactHeight = 40, navCardGap = 5;
// 40 is the 4 px gap plus the 36 px readout, and 71 is the 5 px gap plus the largest tile of 66.
constexpr int navReadoutBudget = 40, navTileRowBudget = 71, navMaxTileHeight = 66;
constexpr int navRailItemHeight = 36, navRailGap = 4, navRailGroupGap = 10;
const char* const navCommitHistoryLabel = "Commit adaptive drive";
} // namespace

//==============================================================================
NavigationPanel::NavigationPanel (juce::AudioProcessorValueTreeState& stateToUse, IXENLimiterAudioProcessor& processorToUse,
                                  WorkAreaHost* workAreasToUse)
    : state (stateToUse),
      processor (processorToUse),
      workAreas (workAreasToUse)
{
    // The order matters: attachments, switches and colours all use the cards and the commit
    // button, so those are built first, and the relay, whose callback sets switches, follows them.
    LocaleManager::getInstance().addLocaleListener (this);
    buildReadout();
    buildCards();
    createAttachments();
    wirePowerToggles();

    // These are the ids that applyPowerState knows; one added here needs a branch there.
    parameterRelay = std::make_unique<ParameterChangeRelay> (state, juce::StringArray { "inputLevelingEnabled", "tooltip_enabled", "limiter_bypass" },
                                                             [this] (const juce::String& id, float value) { applyPowerState (id, value > 0.5f); });

    setBorderThickness (1.4f);
    setMobileBacking (true);
    setLookAndFeel (&lookAndFeel);
    refreshThemeColours();

    updateAdaptiveDriveReadout();
    stepActivityPulse();
    updateReadoutTick();
}

NavigationPanel::~NavigationPanel()
{
    // Whatever could still call into the panel is ended first: the tick, the locale listener and
    // the parameter relay.
    readoutTick.stop();
    LocaleManager::getInstance().removeLocaleListener (this);

    parameterRelay.reset();

    // JUCE requires that a look-and-feel is no longer in use by a component when it is destroyed.
    setLookAndFeel (nullptr);

    // The attachments refer to the cards, so they go while the cards still exist.
    for (auto& attachment : attachments)
        attachment.reset();

    for (auto& card : cards)
        if (card != nullptr)
            card->onPowerToggled = card->onExpandedChanged = nullptr;

    if (commitButton != nullptr)
        commitButton->onClick = nullptr;
}

// Indexes the table without a check, so numCards must not be passed.
const char* NavigationPanel::parameterIdFor (Card card) noexcept
{
    return navCardSpecs[(int) card].parameterId;
}

// Creates the readout hidden; updateAdaptiveDriveReadout decides when it shows and
// layoutAdaptiveDriveReadout where.
void NavigationPanel::buildReadout()
{
    readoutCaption.setText (navText ("metercontainer_adapt_drive"), juce::dontSendNotification);
    readoutCaption.setFont (juce::Font (9.0f, juce::Font::bold));
    readoutCaption.setJustificationType (juce::Justification::centred);
    readoutValue.setText ("0.0 dB", juce::dontSendNotification);
    readoutValue.setFont (juce::Font (14.0f, juce::Font::bold));
    readoutValue.setJustificationType (juce::Justification::centred);

    commitButton = std::make_unique<ToggleIconButtonComponent>();
    commitButton->setName ("Commit Adaptive Drive");
    commitButton->setComponentID ("Commit Adaptive Drive");
    // A plain push button: it starts the commit and keeps no state of its own.
    commitButton->setClickingTogglesState (false);
    commitButton->setIconFromSvg (navCommitSvg());
    commitButton->setIconInset (6.0f);
    commitButton->setTooltip ("Commit");
    // The safe pointer turns null when the panel is deleted, so a late click does nothing.
    commitButton->onClick = [safeThis = juce::Component::SafePointer<NavigationPanel> (this)]
    {
        if (safeThis != nullptr)
            safeThis->commitAdaptiveDrive();
    };

    commitCaption.setText (navText ("navigationpanel_adaptive_drive_commit"), juce::dontSendNotification);
    commitCaption.setFont (juce::Font (9.0f, juce::Font::bold));
    commitCaption.setJustificationType (juce::Justification::centredLeft);

    for (auto* label : { &readoutCaption, &readoutValue, &commitCaption })
    {
        label->setInterceptsMouseClicks (false, false);
        addChildComponent (*label);
    }

    addChildComponent (*commitButton);
}

// Shared setup for the cards other than split. Eyebrow and status texts are looked up just for
// cards whose table row says they have them; the others get empty strings.
void NavigationPanel::configureNavigationCard (NavigationCardButton& card, Card which, bool powerToggleVisible)
{
    const auto& spec = navCardSpecs[(int) which];
    card.setClickingTogglesState (true);
    card.collapsedHeight = navCardHeight;
    card.expandedHeight = navCardExpandedHeight;
    card.powerToggleVisible = powerToggleVisible;
    card.setPowerToggleVisible (powerToggleVisible);
    card.icon = spec.icon;
    card.firstFlag = false;
    card.secondFlag = ! powerToggleVisible;
    card.setCardText (navText (navCardKey (which, "title")), navText (navCardKey (which, "description")),
                      spec.hasEyebrow ? navText (navCardKey (which, "eyebrow")) : juce::String(),
                      spec.hasStatus ? navText (navCardKey (which, "status")) : juce::String());
    // A card that grows moves everything below it, so the whole column is laid out again. The
    // argument is not needed, as the layout reads the card's expanded flag.
    card.onExpandedChanged = [safeThis = juce::Component::SafePointer<NavigationPanel> (this)] (bool)
    {
        if (safeThis != nullptr)
            safeThis->resized();
    };
}

void NavigationPanel::buildCards()
{
    for (auto which : { Card::graphs, Card::limiter, Card::drive, Card::adaptiveDrive, Card::test, Card::help, Card::meters })
    {
        auto card = std::make_unique<NavigationCardButton> (navText (navCardKey (which, "title")));
        // Limiter, adaptive drive and help have a power switch; the other cards built here have
        // none.
        configureNavigationCard (*card, which, which == Card::limiter || which == Card::adaptiveDrive || which == Card::help);
        cards[(size_t) which] = std::move (card);
    }

    for (auto which : { Card::graphs, Card::limiter, Card::drive, Card::adaptiveDrive, Card::test, Card::help, Card::meters })
    {
        auto& card = *cards[(size_t) which];
        card.setVisible (true);
        addAndMakeVisible (card);
        card.setClickingTogglesState (true);
        // Leads to buttonClicked. The power switch is a separate button inside the card and does
        // not come this way.
        card.addListener (this);
        card.setName (navCardSpecs[(int) which].componentName);
        card.setComponentID (navCardSpecs[(int) which].componentName);

        if (which == Card::help)
        {
            card.setPowerToggleVisible (true);
            // The stored state is set before the callback is assigned; the other way round,
            // building the panel would write the parameter back.
            card.setPowerToggleState (parameterValue ("tooltip_enabled", 0.0f) >= 0.5f);
            card.onPowerToggled = [this] (bool on) { writeParameter ("tooltip_enabled", on ? 1.0f : 0.0f); };
        }
    }

    getCard (Card::help)->setDisplayMode (NavMode::tile);
    getCard (Card::meters)->setDisplayMode (NavMode::tile);
    getCard (Card::meters)->cardGlyphPath = navMetersGlyph;
    // Storing a path does not create the icon. The mode was set while the path was still empty, so
    // the glyph has to be applied by hand; the same holds for the split card below.
    getCard (Card::meters)->applyGlyphForMode();

    auto split = std::make_unique<NavigationCardButton> (navText (navCardKey (Card::split, "title")));
    split->setDisplayMode (NavMode::tile);
    split->powerToggleVisible = false;
    split->setPowerToggleVisible (false);
    split->setCardText (navText (navCardKey (Card::split, "title")), navText (navCardKey (Card::split, "description")), {}, {});
    split->cardGlyphPath = navSplitGlyph;
    split->applyGlyphForMode();
    split->setClickingTogglesState (true);
    split->setVisible (true);
    addAndMakeVisible (*split);
    split->addListener (this);
    split->setName ("Inspector Column");
    split->setComponentID ("Inspector Column");
    split->onExpandedChanged = [safeThis = juce::Component::SafePointer<NavigationPanel> (this)] (bool)
    {
        if (safeThis != nullptr)
            safeThis->resized();
    };
    cards[(size_t) Card::split] = std::move (split);

    // Stored for later: the switch to rail mode calls applyGlyphForMode, which picks these up.
    for (int i = 0; i < numCards; ++i)
        if (navCardSpecs[i].railGlyph != nullptr)
            cards[(size_t) i]->railGlyphPath = navCardSpecs[i].railGlyph;

    moreButton = std::make_unique<NavigationCardButton> ("Navigation Rail More");
    moreButton->setName ("Navigation Rail More");
    moreButton->setComponentID ("Navigation Rail More");
    // The More tile opens a menu, so it has no on state. It is not in cards and has no listener,
    // which keeps it out of the work-area logic.
    moreButton->setClickingTogglesState (false);
    moreButton->setPowerToggleVisible (false);
    moreButton->railGlyphPath = navMoreGlyph;
    // Set after the path, so that the mode change builds the icon at once.
    moreButton->setDisplayMode (NavMode::rail);
    moreButton->onClick = [safeThis = juce::Component::SafePointer<NavigationPanel> (this)]
    {
        if (safeThis != nullptr)
            safeThis->showRailOverflowMenu();
    };
    addChildComponent (*moreButton);

    applyRailStateLabels();
}

// Covers the six cards that the two stacks return. The words are plain fields, so the tooltip has
// to be refreshed after they are written.
void NavigationPanel::applyRailStateLabels()
{
    for (auto which : { Card::graphs, Card::limiter, Card::adaptiveDrive, Card::help, Card::meters, Card::split })
    {
        auto& card = *getCard (which);
        card.onText = navText ("navigationpanel_rail_on");
        card.offText = navText ("navigationpanel_rail_off");
        card.refreshTooltip();
    }

    const auto more = navText ("navigationpanel_rail_more");
    moreButton->setCardText (more, {}, {}, {});
}

void NavigationPanel::createAttachments()
{
    // Each attachment pushes the stored value into its card with a click, so a card whose parameter is on
    // runs its click rule here.
    for (auto which : { Card::graphs, Card::limiter, Card::drive, Card::adaptiveDrive, Card::test, Card::help, Card::meters, Card::split })
        if (state.getParameter (parameterIdFor (which)) != nullptr)
            attachments[(size_t) which] = std::make_unique<RelayedButtonAttachment> (
                state, parameterIdFor (which), *getCard (which));
}

// For both cards the switch first takes the stored value and gets its callback afterwards, so
// nothing is written during setup.
void NavigationPanel::wirePowerToggles()
{
    auto& adaptive = *getCard (Card::adaptiveDrive);
    adaptive.setPowerToggleVisible (true);
    adaptive.setPowerToggleState (parameterValue ("inputLevelingEnabled", 0.0f) >= 0.5f);
    adaptive.onPowerToggled = [this] (bool on) { writeParameter ("inputLevelingEnabled", on ? 1.0f : 0.0f); };

    auto& limiter = *getCard (Card::limiter);
    limiter.setPowerToggleVisible (true);
    // The switch means "limiter active" while the parameter means "bypassed", so the value is
    // inverted here, in the callback below and again in applyPowerState.
    limiter.setPowerToggleState (! (parameterValue ("limiter_bypass", 0.0f) >= 0.5f));
    limiter.onPowerToggled = [this] (bool on) { writeParameter ("limiter_bypass", on ? 0.0f : 1.0f); };
}

// Changes how a card looks without a click: buttonClicked does not run. The model is refreshed by
// hand for the same reason.
void NavigationPanel::setCardToggleSilently (Card which, bool on)
{
    if (auto* card = getCard (which); card != nullptr && card->getToggleState() != on)
    {
        card->setToggleState (on, juce::dontSendNotification);
        card->updateSurfaceModel();
    }
}

// Takes the normalised value from 0 to 1 that the host works with, so a switch writes exactly 0 or
// 1. An unknown id is ignored.
void NavigationPanel::writeParameter (const juce::String& id, float value)
{
    if (auto* parameter = state.getParameter (id))
        parameter->setValueNotifyingHost (value);
}

// Normalised as well, which is why callers compare with 0.5. The fallback covers a parameter that
// does not exist.
float NavigationPanel::parameterValue (const juce::String& id, float fallback) const
{
    auto* parameter = state.getParameter (id);
    return parameter != nullptr ? parameter->getValue() : fallback;
}

//==============================================================================
void NavigationPanel::buttonClicked (juce::Button* button)
{
    if (workAreas == nullptr || button == nullptr)
        return;

    // The position in the array is the Card value, so finding the button also tells which card it
    // was.
    for (int i = 0; i < numCards; ++i)
        if (button == cards[(size_t) i].get())
            workAreas->navigationCardSwitched ((Card) i, button->getToggleState());
}

void NavigationPanel::applyPowerState (const juce::String& parameterId, bool on)
{
    // Mirrors the switch without calling its owner back: a host or preset change is never written again.
    if (parameterId == "limiter_bypass")
    {
        // Bypass on means the switch is off.
        getCard (Card::limiter)->setPowerToggleStateSilently (! on);
    }
    else if (parameterId == "tooltip_enabled")
    {
        getCard (Card::help)->setPowerToggleStateSilently (on);
    }
    else if (parameterId == "inputLevelingEnabled")
    {
        // This parameter also decides whether the readout is visible and how fast its tick runs,
        // so all three steps of the readout follow.
        getCard (Card::adaptiveDrive)->setPowerToggleStateSilently (on);
        updateAdaptiveDriveReadout();
        stepActivityPulse();
        updateReadoutTick();
    }
}

//==============================================================================
std::vector<NavigationCardButton*> NavigationPanel::workspaceStack() const
{
    // From top to bottom. layoutColumn passes 0 as the adaptive drive's index, so that card has to
    // stay first.
    return { getCard (Card::adaptiveDrive), getCard (Card::limiter), getCard (Card::graphs) };
}

std::vector<NavigationCardButton*> NavigationPanel::contextStack() const
{
    // From left to right in the column's tile row, from top to bottom in the rail.
    return { getCard (Card::meters), getCard (Card::help), getCard (Card::split) };
}

// Finds the smallest number of cards, counted from the bottom, that must turn compact for
// everything to fit. With three cards, the readout, the tile row and a thickness of 2, no compact
// card needs 3 * 59 + 40 + 73 = 290 px and one needs 276, so an available height of 280 gives 1.
int NavigationPanel::chooseCollapsedCount (int availableHeight, int numWorkspaceCards, int adaptiveDriveIndex, bool levelingOn,
                                           bool hasContextStack, float thickness)
{
    for (int c = 0; c <= numWorkspaceCards; ++c)
    {
        auto needed = 0;

        for (int i = 0; i < numWorkspaceCards; ++i)
        {
            needed += (i < numWorkspaceCards - c ? navCardHeight : navCompactHeight) + navCardGap;

            if (i == adaptiveDriveIndex && levelingOn)
                needed += navReadoutBudget;
        }

        if (hasContextStack)
            needed += juce::roundToInt (thickness) + navTileRowBudget;

        if (needed <= availableHeight)
            return c;
    }

    // Even all compact is too high; the layout then cuts off or hides what lies lowest.
    return numWorkspaceCards;
}

void NavigationPanel::resized()
{
    const juce::Rectangle<int> content (5, 5, std::max (getWidth() - 10, 0), std::max (getHeight() - 10, 0));

    // Start from nothing shown: the layouts make visible just the cards they place, so one without
    // room, or in neither stack, stays hidden.
    for (auto& card : cards)
        card->setVisible (false);

    moreButton->setVisible (false);
    railOverflow.clear();
    // Zero tells paint to draw no divider.
    dividerY = dividerWidth = 0.0f;
    railGroupDividerY = 0.0f;

    // The readout keeps its visible flag but loses its area, so it takes no space unless
    // layoutColumn places it again.
    for (auto* c : { static_cast<juce::Component*> (&readoutCaption), static_cast<juce::Component*> (&readoutValue),
                     static_cast<juce::Component*> (&commitCaption), static_cast<juce::Component*> (commitButton.get()) })
        c->setBounds ({});

    if (railMode)
        layoutRail (content);
    else
        layoutColumn (content);

    repaint();
}

// Hands out the height from top to bottom: y is the next free position and A the height still
// left. Each step takes the minimum of its wish and A, so A does not fall below zero and the last
// parts shrink first.
void NavigationPanel::layoutColumn (juce::Rectangle<int> content)
{
    const auto context = contextStack();
    const auto workspace = workspaceStack();

    for (auto* card : context)
        card->setDisplayMode (NavMode::tile);

    const auto W = content.getWidth();
    const auto t = std::min (content.getHeight(), 4);
    auto A = content.getHeight() - t;
    const auto levelingOn = parameterValue ("inputLevelingEnabled", 0.0f) > 0.5f;
    const auto n = (int) workspace.size();
    const auto c = chooseCollapsedCount (A, n, 0, levelingOn, ! context.empty(), dividerThickness);

    for (int i = 0; i < n; ++i)
    {
        auto* card = workspace[(size_t) i];
        const auto full = i < n - c;
        // Set before the mode, because the mode change builds a model that compares the card's
        // height with collapsedHeight. A compact card gets equal heights, so it has nothing to
        // grow to.
        card->collapsedHeight = full ? navCardHeight : navCompactHeight;
        card->expandedHeight = full ? navCardExpandedHeight : navCompactHeight;
        card->setDisplayMode (full ? NavMode::card : NavMode::compact);
    }

    auto y = content.getY() + t;

    for (auto* card : workspace)
    {
        // Cards without any height left stay hidden, as resized left them.
        if (A <= 0)
            break;

        card->setVisible (true);
        // chooseCollapsedCount counts a full card as 54, so the 30 px that an expanded one adds
        // come out of the tile row at the bottom and do not turn other cards compact.
        const auto wanted = card->hoverExpandEnabled && card->expanded ? card->expandedHeight : card->collapsedHeight;
        const auto height = std::min (A, wanted);
        card->setBounds (content.getX(), y, W, height);
        y += height;
        A -= height;

        if (card == getCard (Card::adaptiveDrive) && levelingOn)
        {
            // The readout belongs to the adaptive drive card and follows it directly; gap and
            // height together make up navReadoutBudget.
            const auto gap = std::min (A, 4);
            const auto readoutHeight = std::min (A - gap, 36);
            layoutAdaptiveDriveReadout ({ content.getX(), y + gap, W, readoutHeight });
            y += gap + readoutHeight;
            A -= gap + readoutHeight;
        }

        const auto gap = std::min (A, navCardGap);
        y += gap;
        A -= gap;
    }

    if (context.empty() || A <= 0)
        return;

    dividerY = (float) y;
    dividerWidth = (float) getWidth();
    const auto line = std::min (A, juce::roundToInt (dividerThickness));
    const auto gap = std::min (A - line, 5);

    if (A - line - gap <= 0)
        return;

    // Tiles use the space that is left, up to 66 px; a high panel keeps the rest empty.
    const auto tileHeight = std::min (A - line - gap, navMaxTileHeight);
    const auto k = (int) context.size();
    // The division may leave a remainder, which the last tile takes so that the row ends flush. At
    // a width of 200 three tiles share 190 px and become 63, 63 and 64 wide.
    const auto tileWidth = std::max ((W - 5 * (k - 1)) / k, 1);
    auto x = content.getX();

    for (int i = 0; i < k; ++i)
    {
        const auto width = i == k - 1 ? std::max (content.getRight() - x, 1) : tileWidth;
        context[(size_t) i]->setBounds (x, y + line + gap, width, tileHeight);
        context[(size_t) i]->setVisible (true);
        x += width + 5;
    }
}

// Stacks both groups as equal items with a wider gap between them; what does not fit goes to the
// More menu. All six need 6 * 36 + 5 * 4 + 10 = 246 px. With 240 the fifth item would leave no
// room for More, so four are shown, More takes the fifth place and the menu holds two.
void NavigationPanel::layoutRail (juce::Rectangle<int> content)
{
    auto items = workspaceStack();
    const auto firstContext = (int) items.size();

    for (auto* card : contextStack())
        items.push_back (card);

    for (auto* card : items)
    {
        // Equal heights, since an item in the rail does not grow.
        card->collapsedHeight = card->expandedHeight = navRailItemHeight;
        card->setDisplayMode (NavMode::rail);
    }

    auto y = content.getY();
    const auto bottom = content.getBottom();
    // The lower edge an item would have at this top, including the wider gap before the first
    // context item.
    const auto itemBottom = [&] (int index, int top) { return top + (index == firstContext ? navRailGroupGap : 0) + navRailItemHeight; };

    for (int i = 0; i < (int) items.size(); ++i)
    {
        // Room for this item, and for the More tile if anything after it would still be left over.
        const auto lastItem = i == (int) items.size() - 1;
        const auto needed = itemBottom (i, y) + (lastItem ? 0 : navRailGap + navRailItemHeight);

        if (needed > bottom && ! (lastItem && itemBottom (i, y) <= bottom))
        {
            // Everything from the first item without room moves to the menu, even if a later one
            // would fit, so the order stays the same.
            for (int j = i; j < (int) items.size(); ++j)
                railOverflow.push_back (items[(size_t) j]);
            break;
        }

        if (i == firstContext)
        {
            // Inside the 10 px group gap, 4 px below its start, and set just when the second group
            // really begins in the rail.
            railGroupDividerY = (float) (y + navRailGroupGap / 2 - 1);
            y += navRailGroupGap;
        }

        items[(size_t) i]->setBounds (content.getX(), y, content.getWidth(), navRailItemHeight);
        items[(size_t) i]->setVisible (true);
        y += navRailItemHeight + navRailGap;
    }

    if (! railOverflow.empty() && y + navRailItemHeight <= bottom + navRailGap)
    {
        moreButton->setBounds (content.getX(), y, content.getWidth(), navRailItemHeight);
        moreButton->setVisible (true);
    }
}

void NavigationPanel::paint (juce::Graphics& g)
{
    RoundedPanelBase::paint (g);

    const auto paintDivider = [&g, this] (float x, float y, float width)
    {
        if (width <= 0.0f)
            return;
        // The gradient spans the whole panel and not the line, so both dividers show the same
        // colour at the same x.
        g.setGradientFill ({ TC::CorePalette::ACCENT_PURPLE, 0.0f, 0.0f, TC::CorePalette::ACCENT_PINK, (float) getWidth(), 0.0f, false });
        g.fillRoundedRectangle (x, y, width, dividerThickness, dividerThickness / 2.0f);
    };

    if (dividerY > 0.0f)
        paintDivider (12.0f, dividerY, dividerWidth - 24.0f);

    if (railMode && railGroupDividerY > 0.0f)
        paintDivider (8.0f, railGroupDividerY, (float) getWidth() - 16.0f);
}

//==============================================================================
void NavigationPanel::setRailMode (bool shouldBeRail)
{
    if (railMode == shouldBeRail)
        return;

    // Comes first, because the readout, the layout and the container all ask for the mode.
    railMode = shouldBeRail;
    // In the rail the readout is hidden and its value moves to the card's tooltip. This call lays
    // out again only if the visibility changed, so resized follows in any case.
    updateAdaptiveDriveReadout();
    resized();

    // The column changes width (the editor's layout) and the container drops the now-playing strip.
    if (auto* parent = getParentComponent())
        parent->resized();

    if (workAreas != nullptr)
        workAreas->navigationWidthChanged();
}

juce::PopupMenu NavigationPanel::buildRailOverflowMenu() const
{
    juce::PopupMenu menu;
    const juce::String separator = juce::String ("  ") + juce::String::charToString ((juce::juce_wchar) 0x00B7) + "  ";

    for (size_t i = 0; i < railOverflow.size(); ++i)
    {
        auto* card = railOverflow[i];
        auto text = LocaleCase::toUpper (card->title);

        if (card->powerToggleVisible)
            text << separator << (card->getPowerToggleState() ? card->onText : card->offText);

        // Ids start at 1 because a popup menu reports 0 when it is dismissed.
        menu.addItem ((int) i + 1, text, card->isEnabled(), card->getToggleState());
    }

    return menu;
}

void NavigationPanel::chooseRailOverflowItem (int itemId)
{
    // Besides the dismissed menu this catches an id beyond the end: the menu is asynchronous, and
    // a layout may have shortened the list while it was open.
    if (itemId <= 0 || itemId > (int) railOverflow.size())
        return;

    auto* card = railOverflow[(size_t) itemId - 1];
    // The same path as a click: the toggle flips, the attachment writes the parameter, the rules run.
    card->setToggleState (! card->getToggleState(), juce::sendNotificationSync);
}

void NavigationPanel::showRailOverflowMenu()
{
    if (railOverflow.empty())
        return;

    auto menu = buildRailOverflowMenu();
    menu.setLookAndFeel (&IxenPopupMenuLookAndFeel::getShared());
    // Returns at once; the choice arrives later, when the panel may be gone, hence the safe
    // pointer.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (moreButton.get()).withMinimumWidth (180),
                        [safeThis = juce::Component::SafePointer<NavigationPanel> (this)] (int result)
                        {
                            if (safeThis != nullptr)
                                safeThis->chooseRailOverflowItem (result);
                        });
}

//==============================================================================
void NavigationPanel::refreshThemeColours()
{
    // Labels keep the colours they were given, so a new theme has to be written into them, whereas
    // the cards look their colours up while painting.
    readoutCaption.setColour (juce::Label::textColourId, TC::Text::SECONDARY);
    readoutValue.setColour (juce::Label::textColourId, TC::Text::PRIMARY);
    commitCaption.setColour (juce::Label::textColourId, TC::Text::PRIMARY.withAlpha ((juce::uint8) 0xB8));

    for (auto* label : { &readoutCaption, &readoutValue, &commitCaption })
    {
        label->setColour (juce::Label::backgroundColourId, TC::Button::TRANSPARENT_BG);
        label->setColour (juce::Label::outlineColourId, TC::Button::TRANSPARENT_BG);
    }

    commitButton->refreshThemeColours();

    for (auto& card : cards)
        card->refreshThemeColours();

    moreButton->refreshThemeColours();
    repaint();
}

void NavigationPanel::localeChanged()
{
    // Components may be changed on the message thread only, so the work is passed on to it.
    MessageThreadCall::run (*this, [] (NavigationPanel& self) { self.applyLocale(); });
}

void NavigationPanel::applyLocale()
{
    // Before updateAdaptiveDriveReadout, which uses the caption's text for the rail tooltip.
    readoutCaption.setText (navText ("metercontainer_adapt_drive"), juce::dontSendNotification);
    commitCaption.setText (navText ("navigationpanel_adaptive_drive_commit"), juce::dontSendNotification);
    applyCardTexts();
    applyRailStateLabels();
    updateAdaptiveDriveReadout();
    repaint();
}

// Repeats the texts from the setup for all cards in the table, split included, whose row asks for
// neither eyebrow nor status.
void NavigationPanel::applyCardTexts()
{
    for (int i = 0; i < numCards; ++i)
    {
        const auto which = (Card) i;
        const auto& spec = navCardSpecs[i];
        getCard (which)->setCardText (navText (navCardKey (which, "title")), navText (navCardKey (which, "description")),
                                      spec.hasEyebrow ? navText (navCardKey (which, "eyebrow")) : juce::String(),
                                      spec.hasStatus ? navText (navCardKey (which, "status")) : juce::String());
    }
}

//==============================================================================
juce::String NavigationPanel::formatDrive (float driveDb)
{
    // One decimal: 3.27 becomes "3.3 dB".
    return juce::String (driveDb, 1) + " dB";
}

// Busy means that a stage is running, neither absent nor decided, or that an analysis is armed or
// active. Relaxed loads are enough, since the answer drives an animation and a tick rate and no
// other data depends on it.
bool NavigationPanel::isLevelingBusy() const
{
    auto& leveling = processor.getAdaptiveLeveling();
    const auto stage = leveling.adaptSlowStage.load (std::memory_order_relaxed);
    return (stage != AdaptiveInputLeveling::noStage && stage != AdaptiveInputLeveling::decided)
        || leveling.adaptAnalysisArmed.load (std::memory_order_relaxed)
        || leveling.adaptAnalysisActive.load (std::memory_order_relaxed);
}

void NavigationPanel::updateAdaptiveDriveReadout()
{
    // A missing parameter counts as off, so the readout stays hidden.
    const auto levelingOn = parameterValue ("inputLevelingEnabled", 0.0f) > 0.5f && state.getParameter ("inputLevelingEnabled") != nullptr;
    const auto shown = levelingOn && ! railMode;
    auto changed = false;

    for (auto* c : { static_cast<juce::Component*> (&readoutCaption), static_cast<juce::Component*> (&readoutValue),
                     static_cast<juce::Component*> (&commitCaption), static_cast<juce::Component*> (commitButton.get()) })
    {
        // Compared before the new value is set. Without this check the panel would be laid out
        // again on each readout step.
        changed = changed || c->isVisible() != shown;
        c->setVisible (shown);
    }

    const auto value = formatDrive (processor.getAdaptiveDriveDb());

    if (levelingOn)
    {
        readoutCaption.setText (navText ("metercontainer_adapt_drive"), juce::dontSendNotification);
        readoutValue.setText (value, juce::dontSendNotification);
    }

    // In the rail the tooltip takes over, with caption and value joined; otherwise an empty string
    // removes an old status.
    getCard (Card::adaptiveDrive)->setRailStatusText (railMode && levelingOn ? readoutCaption.getText() + " " + value : juce::String());

    // Showing or hiding the readout changes the height left for the cards, which may turn some
    // compact or back.
    if (changed)
        resized();
}

// Splits the row into the value on the left and a block of at most 71 px on the right for the
// button and its caption. At a width of 200, 125 px go to the value, the 25 px button starts at
// 127 and its caption runs from 156 to 198, all counted from the left edge.
void NavigationPanel::layoutAdaptiveDriveReadout (juce::Rectangle<int> area)
{
    commitCaption.setBounds ({});
    commitButton->setBounds ({});

    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto b = w >= 5 ? w - 4 : 0;
    const auto c = std::min (b, 71);

    if (w >= 5 && h > 0)
    {
        const auto s = std::min (b, 25);
        // The button is square, so a low row makes it smaller instead of squashing it.
        const auto z = std::min (h, s);
        commitButton->setBounds (x + 2 + b - c + s / 2 - z / 2, y + h / 2 - z / 2, z, z);
        const auto g = std::min (c - s, 4);
        commitCaption.setBounds (x + 2 + b - c + s + g, y, c - s - g, h);
    }

    const auto captionHeight = std::min (h, 13);
    readoutCaption.setBounds (x + 2, y, b - c, captionHeight);
    const auto gap = h - captionHeight > 0 ? 1 : 0;
    // At the usual height of 36 the caption takes 13, the gap 1 and the value 19 of the remaining
    // 22.
    readoutValue.setBounds (x + 2, y + captionHeight + gap, b - c, std::max (std::min (h - captionHeight - gap, 19), 0));
}

// Advances the glow on the adaptive drive card by one step while leveling is busy, and switches it
// off once when the work has ended.
void NavigationPanel::stepActivityPulse()
{
    auto& card = *getCard (Card::adaptiveDrive);

    if (isLevelingBusy())
    {
        float level;

        if (! pulseRunning)
        {
            pulseRunning = true;
            pulsePhase = 0.0f;
            level = 0.5f;
        }
        else
        {
            // 40 steps make one cycle, about 1.3 seconds at 30 steps a second. The cosine is
            // lowest at phase 0 and reaches 1 at phase 0.5.
            pulsePhase += 0.025f;

            if (pulsePhase >= 1.0f)
                pulsePhase -= 1.0f;

            level = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * pulsePhase);
        }

        // The lower limit keeps the card in its glow at the bottom of the wave, because the
        // surface treats exactly 0 as no activity.
        level = juce::jlimit (0.001f, 1.0f, level);

        // Steps too small to see do not rebuild the model and repaint the card.
        if (std::abs (level - card.activityLevel) >= 0.001f)
        {
            card.activityLevel = level;
            card.updateSurfaceModel();
        }
    }
    else if (pulseRunning)
    {
        pulseRunning = false;
        pulsePhase = 0.0f;

        if (std::abs (card.activityLevel) >= 0.001f)
        {
            card.activityLevel = 0.0f;
            card.updateSurfaceModel();
        }
    }
}

// 30 steps a second while the pulse moves, 10 while leveling is on and just the value changes,
// none otherwise. The intervals come out as 33 and 100 ms.
void NavigationPanel::updateReadoutTick()
{
    auto rate = 0;

    if (isLevelingBusy() || pulseRunning)
        rate = 30;
    else if (parameterValue ("inputLevelingEnabled", 0.0f) > 0.5f)
        rate = 10;

    if (rate == 0)
    {
        readoutTick.stop();
        readoutRateHz = 0;
        return;
    }

    // Each step calls this, so a tick already running at the right rate is left alone and not
    // started over.
    if (readoutTick.isRunning() && rate == readoutRateHz)
        return;

    readoutTick.start (1000 / rate);
    readoutRateHz = rate;
}

void NavigationPanel::stepReadout()
{
    // The pulse goes before the tick, which reads pulseRunning to choose the rate.
    updateAdaptiveDriveReadout();
    stepActivityPulse();
    updateReadoutTick();
}

// Works out what a commit has to do without touching anything. Applied 3.5 dB on a drive of 18
// gives a target of 20, the upper limit, and a write of 2 dB. A negative applied drive counts as
// 0, so a commit does not lower the drive.
NavigationPanel::CommitPlan NavigationPanel::planCommit (float appliedDriveDb, float currentDriveDb, bool levelingOn)
{
    CommitPlan plan;
    plan.increment = std::max (appliedDriveDb, 0.0f);
    plan.target = juce::jlimit (0.0f, 20.0f, currentDriveDb + plan.increment);
    const auto delta = std::abs (plan.target - currentDriveDb);
    plan.writeDrive = delta > 0.0001f;
    // Wider than writeDrive: at a drive of 20 nothing is written, but the adaptive gain is still
    // cleared and leveling may be switched off, and that too is recorded.
    plan.recordHistory = delta > 0.0001f || levelingOn || plan.increment > 0.0001f;
    plan.switchLevelingOff = levelingOn;
    return plan;
}

void NavigationPanel::commitAdaptiveDrive()
{
    // Does nothing while the panel has no parent or off the message thread.
    if (getParentComponent() == nullptr || ! MessageThreadCheck::isMessageThread())
        return;

    auto* drive = dynamic_cast<juce::RangedAudioParameter*> (state.getParameter ("drive"));
    auto* leveling = state.getParameter ("inputLevelingEnabled");

    if (drive == nullptr || leveling == nullptr)
        return;

    auto& adaptive = processor.getAdaptiveLeveling();
    // The plan works in the parameter's own units, so the normalised value is converted here and
    // converted back for the write.
    const auto plan = planCommit (adaptive.adaptDriveDb.load(), drive->convertFrom0to1 (drive->getValue()), leveling->getValue() > 0.5f);

    if (plan.recordHistory)
        processor.recordHistoryStep (navCommitHistoryLabel);

    if (plan.writeDrive)
        drive->setValueNotifyingHost (drive->convertTo0to1 (plan.target));

    // This gain now sits in the drive parameter. Left in place, a second commit would add it once
    // more.
    adaptive.adaptDriveDb.store (0.0f);
    adaptive.adaptLaneDriveDb.store (0.0f);
    adaptive.adaptUnscaledDriveDb.store (0.0f);

    if (plan.switchLevelingOff)
        leveling->setValueNotifyingHost (0.0f);

    processor.requestLevelingRestart();

    // Shows the result at once, without waiting for the next tick, and sets the tick to the new
    // state.
    updateAdaptiveDriveReadout();
    stepActivityPulse();
    updateReadoutTick();
}

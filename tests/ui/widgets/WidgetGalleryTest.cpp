/*
 * Builds five sheets of sample widgets, renders each to an image under two themes, and checks both
 * that the images are written and that button states differ in pixels. A build function fills a
 * Sheet, which owns the components, paints the backdrop below them and the titles above them, and
 * places state samples on a fixed column grid. The first test builds, renders and saves one sheet
 * at a time; the second renders single buttons and counts differing pixels. Some look-and-feel
 * objects and the table model are function statics, because a finished sheet keeps using them
 * after its builder has returned. A theme must be in force before anything is built or painted
 * under it, and must stay in force until the rendering is done.
 */
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleTypeface.h"
#include "ui/widgets/AppDesLookAndFeel.h"
#include "ui/widgets/ArrowButtonComponent.h"
#include "ui/widgets/ButtonLabelContainer.h"
#include "ui/dialogs/DialogPillButtonLookAndFeel.h"
#include "ui/widgets/EventDrivenTooltip.h"
#include "ui/widgets/FrostedGlassCard.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/widgets/HorizontalButtonWDualToggle.h"
#include "ui/widgets/HorizontalButtonWToggle.h"
#include "ui/widgets/InnerColumnComponent.h"
#include "ui/widgets/LabelComponent.h"
#include "ui/widgets/LockButtonComponent.h"
#include "ui/presets/PresetSettingsComponent.h"
#include "ui/widgets/RoundedDropDownContainer.h"
#include "ui/widgets/RoundedPanelBase.h"
#include "ui/widgets/ScrollingNameLabel.h"
#include "ui/widgets/StylizedTableContainer.h"
#include "ui/widgets/ToggleButtonContainer.h"
#include "ui/widgets/ToggleIconButtonComponent.h"
#include "ui/widgets/WidgetIcons.h"
#include "WidgetTestSupport.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

// Paints every widget of the kit in its main states, in the dark and the light theme, into PNG files under
// the build folder (gallery/<theme>/<sheet>.png), so that the look can be reviewed as a whole.

namespace
{
namespace TC = TemplateConstantsV2;

enum class State
{
    off,
    on,
    hover,
    pressed,
    disabled
};

// The order here is the column order: index 0 is the OFF column and index 4 the DISABLED column,
// for the headers as well as the buttons. The loops that walk this array count to a literal 5, so
// a new state needs those loops and stateName changed along with it.
constexpr State allStates[] = { State::off, State::on, State::hover, State::pressed, State::disabled };

const char* stateName (State s)
{
    switch (s)
    {
        case State::off:      return "OFF";
        case State::on:       return "ON";
        case State::hover:    return "HOVER";
        case State::pressed:  return "PRESSED";
        case State::disabled: return "DISABLED";
    }

    // Reached only for a value outside the enumerators. With no default case in the switch, a
    // compiler can warn when a newly added state has no name.
    return "";
}

// Expects a freshly built button in its idle state. Each case changes a single property and
// nothing is reset, so applying a second state to the same button would combine the two. The
// toggle is set without a notification so that no listener or click handler runs while a sheet is
// being built, and hover and pressed are forced because there is no real mouse over the button.
void applyState (juce::Button& button, State s)
{
    switch (s)
    {
        case State::off:      break;
        case State::on:       button.setToggleState (true, juce::dontSendNotification); break;
        case State::hover:    button.setState (juce::Button::buttonOver); break;
        case State::pressed:  button.setState (juce::Button::buttonDown); break;
        case State::disabled: button.setEnabled (false); break;
    }
}

// The editor's backdrop: the theme background with two soft accent glows, so translucent cards and the
// frosted glass have something to show.
void paintBackdrop (juce::Graphics& g, juce::Rectangle<float> area)
{
    // A linear gradient from the top left to the bottom right corner; the final false selects
    // linear over radial. It fills the whole area first, as the glows are translucent and blend
    // with what is already there.
    g.setGradientFill ({ TC::CorePalette::DARK_BG, area.getX(), area.getY(),
                         TC::CorePalette::DARK_PURPLE_BLACK, area.getRight(), area.getBottom(), false });
    g.fillRect (area);

    const auto glow = [&g] (juce::Colour colour, juce::Point<float> centre, float radius)
    {
        // The second gradient point lies one radius to the right of the centre, which sets the
        // extent of the radial fade. The end colour is the same hue at zero alpha, so the glow has
        // faded out exactly where the ellipse ends and leaves no visible rim.
        g.setGradientFill ({ colour, centre.x, centre.y, colour.withAlpha (0.0f), centre.x + radius, centre.y, true });
        g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
    };

    // The centres are worked out from width and height alone, without the position of the area, so
    // they fit an area that starts at the origin, as the local bounds passed by both callers do.
    // For a 980 by 900 sheet this glow is centred at (176.4, 225) with a radius of 441.
    glow (TC::CorePalette::ACCENT_PURPLE.withAlpha (0.22f), { area.getWidth() * 0.18f, area.getHeight() * 0.25f }, area.getWidth() * 0.45f);
    glow (TC::CorePalette::ACCENT_PINK.withAlpha (0.14f), { area.getWidth() * 0.85f, area.getHeight() * 0.8f }, area.getWidth() * 0.4f);
}

// A fixed-size canvas that owns the sample components and remembers the titles and row labels to
// draw around them. Builders add content through make, add, section and rowLabel, and painting
// happens later, when the snapshot is taken. The references these helpers return stay valid as
// long as the sheet lives, even when a component is afterwards moved to another parent.
class Sheet : public juce::Component
{
public:
    explicit Sheet (int width, int height) { setSize (width, height); }

    template <typename ComponentType>
    ComponentType& add (std::unique_ptr<ComponentType> component, juce::Rectangle<int> bounds)
    {
        // The reference is taken before the pointer is moved into the list. The move transfers
        // ownership but leaves the component where it is in memory, so the reference can still be
        // returned.
        auto& ref = *component;
        addAndMakeVisible (ref);
        ref.setBounds (bounds);
        owned.push_back (std::move (component));
        return ref;
    }

    // Constructs the component from the arguments after the bounds and hands it to add. The bounds
    // are therefore set right after construction, before a caller configures anything, which is
    // why callers that change layout fields later ask for a new layout themselves.
    template <typename ComponentType, typename... Args>
    ComponentType& make (juce::Rectangle<int> bounds, Args&&... args)
    {
        return add (std::make_unique<ComponentType> (std::forward<Args> (args)...), bounds);
    }

    // A card with a title, holding a table of rows against state columns.
    RoundedPanelBase& section (const juce::String& title, juce::Rectangle<int> bounds, bool stateHeaders)
    {
        auto& card = make<RoundedPanelBase> (bounds);
        card.setBorderThickness (1.4f);
        // Puts the card behind all children the sheet has at this point, so a section never covers
        // widgets that were added before it. Widgets added later go in front of it anyway.
        card.toBack();
        titles.push_back ({ title, bounds, stateHeaders });
        return card;
    }

    // Only stores the text; paintOverChildren draws it. The height should match that of the
    // widgets in the row, because the text is centred vertically within it.
    void rowLabel (const juce::String& text, int y, int height = 30) { rowLabels.push_back ({ text, y, height }); }

    // Takes ownership without making the component a child of the sheet. It is meant for
    // components that already have another parent, such as the sliders on the inputs sheet;
    // passing those to add would pull them out of that parent.
    void keep (std::unique_ptr<juce::Component> component);

    static constexpr int labelWidth = 190;
    static constexpr int columnWidth = 150;
    // Left edge of a state column. Column 0 starts at 24 + 190 = 214 and column 4 at 214 + 4 * 150
    // = 814, so the last column ends at 964, the right edge of a section that starts at 16 and is
    // 948 wide.
    static int columnX (int index) { return 24 + labelWidth + index * columnWidth; }

    void paint (juce::Graphics& g) override { paintBackdrop (g, getLocalBounds().toFloat()); }

    // Titles, headers and labels are drawn after the children because the section cards are
    // children too and would otherwise be painted over the text.
    void paintOverChildren (juce::Graphics& g) override
    {
        for (const auto& t : titles)
        {
            g.setColour (TC::Text::PRIMARY);
            g.setFont (juce::Font (13.0f, juce::Font::bold));
            g.drawText (t.text.toUpperCase(), t.bounds.getX() + 18, t.bounds.getY() + 12, 400, 18, juce::Justification::centredLeft);

            if (! t.stateHeaders)
                continue;

            g.setColour (TC::Text::HINT);
            g.setFont (juce::Font (10.5f, juce::Font::bold));

            // Headers are centred in 130 of the 150 pixels of a column, leaving a gap of 20.
            // Button rows centre their widgets in the same 130 pixels, which keeps each header
            // over the middle of its button.
            for (int i = 0; i < 5; ++i)
                g.drawText (stateName (allStates[i]), columnX (i), t.bounds.getY() + 12, columnWidth - 20, 18, juce::Justification::centred);
        }

        g.setFont (juce::Font (12.0f, juce::Font::plain));
        g.setColour (TC::Text::SECONDARY);

        // The text starts at 42 and is 190 - 24 = 166 wide, so it ends at 208, just before the
        // first state column at 214.
        for (const auto& r : rowLabels)
            g.drawText (r.text, 42, r.y, labelWidth - 24, r.height, juce::Justification::centredLeft);
    }

private:
    struct Title
    {
        juce::String text;
        juce::Rectangle<int> bounds;
        bool stateHeaders;
    };

    struct RowLabel
    {
        juce::String text;
        int y, height;
    };

    // Owns everything made through the sheet, including components that now sit inside another
    // component. A JUCE component detaches itself from its parent and its children when it is
    // destroyed, so the list does not have to follow the nesting.
    std::vector<std::unique_ptr<juce::Component>> owned;
    std::vector<Title> titles;
    std::vector<RowLabel> rowLabels;
};

// Adds one button per state in a row; the factory builds a configured button.
template <typename ButtonType>
std::vector<ButtonType*> stateRow (Sheet& sheet, const juce::String& label, int y, int width, int height,
                                   const std::function<std::unique_ptr<ButtonType>()>& factory)
{
    // The factory runs once per column, so each state gets its own new button and nothing carries
    // over from one column to the next. ButtonType has to be named by the caller, since it cannot
    // be deduced from a lambda passed as a std::function. The returned pointers do not own the
    // buttons; they are valid only while the sheet exists.
    sheet.rowLabel (label, y, height);
    std::vector<ButtonType*> buttons;

    for (int i = 0; i < 5; ++i)
    {
        // Centres the button in the 130 usable pixels of its column. A width of 118 gives an
        // offset of (150 - 20 - 118) / 2 = 6, so the button in column 0 covers 220 to 338.
        auto& button = sheet.add (factory(), { Sheet::columnX (i) + (Sheet::columnWidth - 20 - width) / 2, y, width, height });
        applyState (button, allStates[i]);
        buttons.push_back (&button);
    }

    return buttons;
}

//==============================================================================
std::unique_ptr<Sheet> buildButtonsSheet()
{
    auto sheet = std::make_unique<Sheet> (980, 900);
    auto& s = *sheet;

    s.section ("Pill buttons", { 16, 16, 948, 330 }, true);
    // The first row starts 36 pixels below the top of the section, clear of the title line, which
    // takes up the pixels from 12 to 30. The other sections with state columns begin their rows at
    // the same distance.
    auto y = 52;

    stateRow<HorizontalButton> (s, "Standard", y, 118, 30, [] { return std::make_unique<HorizontalButton> ("LIMITER"); });
    y += 44;
    stateRow<HorizontalButton> (s, "With icon", y, 118, 30, []
    {
        auto b = std::make_unique<HorizontalButton> ("UNDO");
        b->setMainIconFromSvg (WidgetIcons::makeSvg (WidgetIcons::undoPath));
        return b;
    });
    y += 44;
    stateRow<HorizontalButton> (s, "Subtle (close, dismiss)", y, 118, 30, []
    {
        auto b = std::make_unique<HorizontalButton> ("DISMISS");
        b->setSubtleStyle (true);
        return b;
    });
    y += 44;
    stateRow<HorizontalButton> (s, "Accent text", y, 118, 30, []
    {
        auto b = std::make_unique<HorizontalButton> ("OPEN MANUAL");
        b->setAccentTextStyle (true);
        b->setFontHeight (12.0f);
        return b;
    });
    y += 44;
    stateRow<HorizontalButton> (s, "Underline indicator", y, 118, 36, []
    {
        auto b = std::make_unique<HorizontalButton> ("GRAPHS");
        b->setUnderlineIndicator (true);
        return b;
    });
    y += 50;
    stateRow<HorizontalButton> (s, "Attention pulse", y, 118, 30, []
    {
        auto b = std::make_unique<HorizontalButton> ("MIGRATE");
        b->setPulsing (true);

        // The pulse is advanced by hand for a fixed number of steps, in each of the five buttons
        // alike, instead of waiting for real time to pass. applyState runs only after the factory
        // has returned, so the steps are taken in the idle state.
        for (int i = 0; i < 22; ++i)
            Tick::stepTicksOf (*b);

        return b;
    });

    s.section ("Pill with nested toggle", { 16, 362, 948, 150 }, true);
    y = 398;
    stateRow<HorizontalButtonWToggle> (s, "Power disc", y, 130, 28, []
    {
        auto b = std::make_unique<HorizontalButtonWToggle> ("LOUDNESS");
        b->setNestedToggleEnabled (true, HorizontalButtonWToggle::Power);
        // The nested toggle is switched on in the factory, so it starts out on in all five
        // columns. applyState then changes only the outer button.
        b->setNestedToggleState (true);
        return b;
    });
    y += 44;
    stateRow<HorizontalButtonWToggle> (s, "Chevron disc", y, 130, 28, []
    {
        auto b = std::make_unique<HorizontalButtonWToggle> ("ENGLISH");
        b->setNestedToggleEnabled (true, HorizontalButtonWToggle::Chevron);
        b->setFontHeight (14.0f);
        return b;
    });

    s.section ("Preset strip", { 16, 528, 948, 190 }, false);
    // Makes one preset pill with all its parts switched on, so that the calls below differ only in
    // the arguments. Slots 0 and 2 are marked as having state on each pill; a current slot of 0 or
    // 2 thus shows a filled current slot, 1 or 3 one that is not marked, and -1 matches none of
    // the marked ones. The returned pointer belongs to the sheet and lets a caller force a further
    // state.
    const auto strip = [&s] (int x, int rowY, const juce::String& text, bool dimmed, int slot, bool copyArmed, bool enabled)
    {
        auto& pill = s.make<HorizontalButtonWDualToggle> ({ x, rowY, 440, 30 }, "Preset");
        pill.setButtonText (text);
        pill.setLabelFontHeight (16.0f);
        pill.setClickingTogglesState (false);
        pill.setDownArrowVisible (true);
        pill.setUpArrowVisible (true);
        pill.setProductStateButtonsVisible (true);
        pill.setMenuToggleVisible (true);
        pill.setLabelDimmed (dimmed);
        pill.setCurrentSlot (slot);
        pill.setCopyArmed (copyArmed);
        pill.setSlotHasState (0, true);
        pill.setSlotHasState (2, true);
        pill.setEnabled (enabled);
        return &pill;
    };
    strip (40, 566, "Warm master bus", false, 0, false, true);
    strip (500, 566, "Edited preset (dimmed)", true, 2, true, true);
    auto* menuOpen = strip (40, 616, "Category menu open", false, -1, false, true);
    menuOpen->setMenuToggleState (true);
    auto* pressed = strip (500, 616, "Body pressed", false, 1, false, true);
    pressed->setState (juce::Button::buttonDown);
    strip (40, 666, "A name far too long for the strip, so it scrolls", false, 3, false, true);
    strip (500, 666, "Disabled", false, 1, false, false);

    s.section ("Captioned pill and dialog buttons", { 16, 734, 948, 150 }, false);
    auto& peak = s.make<ButtonLabelContainer> ({ 40, 776, 80, 60 }, "PEAK DETECT");
    peak.getButton().setStateTexts ("INSTANT", "WINDOW");
    // The same button once more, switched on, so that both of the texts given to setStateTexts can
    // be seen side by side.
    auto& peakOn = s.make<ButtonLabelContainer> ({ 140, 776, 80, 60 }, "PEAK DETECT");
    peakOn.getButton().setStateTexts ("INSTANT", "WINDOW");
    peakOn.getButton().setToggleState (true, juce::dontSendNotification);
    auto& smooth = s.make<ButtonLabelContainer> ({ 240, 776, 80, 60 }, "ENVELOPE SMOOTHING MODE");
    smooth.getButton().setStateTexts ("LINEAR", "LOG");

    // Static because the buttons hold only a pointer to it and are painted after this function has
    // returned. It is constructed once for the whole run while the theme changes between tests, so
    // its colours are refreshed on each build, before any button uses it.
    static DialogPillButtonLookAndFeel dialogLookAndFeel;
    dialogLookAndFeel.refreshThemeColours();
    const auto dialogButton = [&s] (juce::Rectangle<int> bounds, const juce::String& text, bool enabled)
    {
        auto& b = s.make<juce::TextButton> (bounds, text);
        b.setLookAndFeel (&dialogLookAndFeel);
        b.setEnabled (enabled);
    };
    dialogButton ({ 420, 790, 130, 34 }, "Cancel", true);
    dialogButton ({ 566, 790, 130, 34 }, "Update now", true);
    dialogButton ({ 712, 790, 130, 34 }, "Downloading", false);

    return sheet;
}

//==============================================================================
std::unique_ptr<Sheet> buildTogglesSheet()
{
    auto sheet = std::make_unique<Sheet> (980, 850);
    auto& s = *sheet;

    s.section ("Icon toggles", { 16, 16, 948, 400 }, true);
    // One line of the icon table: the label, the design style, the icon path and the inset for
    // that icon. A further style needs only a new entry, though each row takes 52 pixels of the
    // section: seven rows starting at 52 end at 364 + 36 = 400, and the card ends at 416.
    struct StyleRow
    {
        const char* name;
        ToggleIconButtonComponent::DesignStyle style;
        const char* path;
        float inset;
    };
    const StyleRow rows[] = { { "Standard", ToggleIconButtonComponent::Standard, WidgetIcons::powerPath, 5.0f },
                              { "Glass", ToggleIconButtonComponent::Glass, WidgetIcons::powerPath, 6.0f },
                              { "Card", ToggleIconButtonComponent::Card, WidgetIcons::copyPath, 8.0f },
                              { "White circle (close)", ToggleIconButtonComponent::WhiteCircle, WidgetIcons::closePath, 7.0f },
                              { "Accent", ToggleIconButtonComponent::Accent, WidgetIcons::redoPath, 6.0f },
                              { "Dark", ToggleIconButtonComponent::Dark, WidgetIcons::chevronDownPath, 7.0f },
                              { "Bare", ToggleIconButtonComponent::Bare, WidgetIcons::undoPath, 6.0f } };
    auto y = 52;

    for (const auto& row : rows)
    {
        // Capturing the row by reference works because stateRow calls the factory only while it is
        // running and does not store it.
        stateRow<ToggleIconButtonComponent> (s, row.name, y, 36, 36, [&row]
        {
            auto b = std::make_unique<ToggleIconButtonComponent>();
            b->setDesignStyle (row.style);
            b->setIconFromSvg (WidgetIcons::makeSvg (row.path));
            b->setIconInset (row.inset);
            return b;
        });
        y += 52;
    }

    s.section ("Toggle rows, padlocks, arrows", { 16, 432, 948, 404 }, true);
    y = 468;

    // Does for toggle rows what stateRow does for buttons, but the state goes to the button inside
    // the container, so the container type cannot be passed to applyState directly. A narrower
    // width stays centred in the column: 96 gives an offset of (130 - 96) / 2 = 17.
    const auto toggleRow = [&s] (const juce::String& label, int rowY, int mode, const juce::String& title, int width = 130)
    {
        s.rowLabel (label, rowY, 40);

        for (int i = 0; i < 5; ++i)
        {
            auto& row = s.make<ToggleButtonContainer> ({ Sheet::columnX (i) + (130 - width) / 2, rowY, width, 40 }, title);
            row.setLayoutMode (mode);
            applyState (row.getButton(), allStates[i]);

            // applyState has disabled only the inner button. The container is disabled as well, so
            // that whatever it draws itself can follow the disabled state.
            if (allStates[i] == State::disabled)
                row.setEnabled (false);
        }
    };
    toggleRow ("Row, icon left", y, 1, "Auto rel");
    y += 52;
    toggleRow ("Row, right aligned", y, 8, "Soft clip");
    y += 52;
    toggleRow ("Row, icon right", y, 4, "Link");
    y += 52;
    toggleRow ("Two-line title", y, 8, "Energy conservation", 96);
    y += 64;

    s.rowLabel ("Padlock", y, 26);

    for (int i = 0; i < 5; ++i)
    {
        // An offset of 52 centres a lock 26 pixels wide in the 130 usable pixels of the column, as
        // 52 + 13 = 65. The arrows below are 24 wide and use 53 for the same reason.
        auto& lock = s.make<LockButtonComponent> ({ Sheet::columnX (i) + 52, y, 26, 26 });
        applyState (lock.getButton(), allStates[i]);
    }

    y += 44;
    s.rowLabel ("Arrow (follows state)", y, 24);

    for (int i = 0; i < 5; ++i)
    {
        auto& arrow = s.make<ArrowButtonComponent> ({ Sheet::columnX (i) + 53, y, 24, 24 });
        applyState (arrow.getButton(), allStates[i]);
    }

    y += 40;
    s.rowLabel ("Arrow (fixed up / down)", y, 24);
    s.make<ArrowButtonComponent> ({ Sheet::columnX (0) + 53, y, 24, 24 }).setDirection (ArrowButtonComponent::Direction::Up);
    s.make<ArrowButtonComponent> ({ Sheet::columnX (1) + 53, y, 24, 24 }).setDirection (ArrowButtonComponent::Direction::Down);

    return sheet;
}

//==============================================================================
std::unique_ptr<Sheet> buildKnobsSheet()
{
    auto sheet = std::make_unique<Sheet> (980, 620);
    auto& s = *sheet;

    s.section ("Knobs", { 16, 16, 600, 340 }, false);

    // The settings of one sample knob. The table mixes negative ranges, a value sitting at its
    // minimum, a long title and a disabled knob.
    struct KnobSpec
    {
        const char* title;
        double min, max, value;
        int decimals;
        bool enabled;
    };
    const KnobSpec knobs[] = { { "Threshold", -24.0, 0.0, -6.5, 1, true },
                               { "Release", 1.0, 1000.0, 120.0, 0, true },
                               { "Lookahead", 0.0, 10.0, 0.0, 2, true },
                               { "Ceiling", -3.0, 0.0, -0.3, 1, true },
                               { "Energy conservation", 0.0, 1.0, 0.72, 2, true },
                               { "Soft safety type", 0.0, 3.0, 1.0, 0, false } };

    for (int i = 0; i < 6; ++i)
    {
        const auto& k = knobs[i];
        // Lays the knobs out in three columns and two rows. Knob 4 has i % 3 = 1 and i / 3 = 1, so
        // it is placed at x = 50 + 190 = 240 and y = 56 + 145 = 201.
        auto& knob = s.make<RotaryKnobContainer> ({ 50 + (i % 3) * 190, 56 + (i / 3) * 145, 110, 130 }, k.title);
        knob.setRange (k.min, k.max, 0.0);
        knob.setDecimalPlaces (k.decimals);
        knob.setValue (k.value);
        knob.dialHeight = 100;
        knob.labelHeight = 25;
        knob.setEnabled (k.enabled);
        // The bounds were already set inside make, before the two heights were assigned. The
        // heights are plain fields, so the layout has to be run again by hand for them to take
        // effect.
        knob.resized();
    }

    s.section ("Small knob (test signal)", { 16, 372, 600, 232 }, false);
    auto& carrier = s.make<RotaryKnobContainer> ({ 50, 420, 90, 120 }, "Carrier freq", 0.8f);
    carrier.setRange (20.0, 20000.0, 1.0);
    carrier.setDecimalPlaces (0);
    carrier.setValue (4000.0);
    carrier.dialHeight = 90;
    carrier.labelHeight = 25;
    carrier.resized();

    auto& autoView = s.make<ToggleButtonContainer> ({ 180, 460, 130, 40 }, "Auto view");
    autoView.getButton().setToggleState (true, juce::dontSendNotification);

    auto& column = s.make<InnerColumnComponent> ({ 640, 16, 100, 560 });
    const auto addKnob = [&column] (const char* title, const char* id, double value)
    {
        auto knob = std::make_unique<RotaryKnobContainer> (title);
        knob->setRange (0.0, 1.0, 0.0);
        knob->setDecimalPlaces (2);
        knob->setValue (value);
        column.addKnob (std::move (knob), id);
    };
    addKnob ("Attack", "attack", 0.18);
    addKnob ("Global threshold", "threshold", 0.64);
    addKnob ("Release", "release", 0.5);

    // The entries are spelled as std::tuple so that both deduce to the same type, two C strings
    // and a bool, which the braced list needs in order to be iterated.
    for (const auto& [title, id, on] : { std::tuple { "Auto atk", "auto_atk", true }, std::tuple { "Auto rel", "auto_rel", false } })
    {
        auto toggle = std::make_unique<ToggleButtonContainer> (title);
        toggle->setLayoutMode (8);
        toggle->getButton().setToggleState (on, juce::dontSendNotification);
        column.addToggle (std::move (toggle), id);
    }

    // The 560 given at creation is only a starting height. The preferred height is asked for after
    // the last knob and toggle have been added, so that it can account for all of them.
    column.setSize (100, column.getPreferredHeight());

    auto& split = s.make<InnerColumnComponent> ({ 760, 16, 201, 300 });

    for (const auto* id : { "a", "b" })
    {
        // The id is wrapped in a juce::String to compare its characters. Comparing two const char
        // pointers would compare addresses, which need not be equal for equal literals.
        auto knob = std::make_unique<RotaryKnobContainer> (juce::String (id) == "a" ? "Low" : "High");
        knob->setValue (juce::String (id) == "a" ? 0.3 : 0.8);
        split.addKnob (std::move (knob), id);
    }

    for (const auto* id : { "c", "d" })
    {
        auto toggle = std::make_unique<ToggleButtonContainer> (juce::String (id) == "c" ? "Band" : "Solo");
        toggle->setLayoutMode (1);
        toggle->getButton().setToggleState (juce::String (id) == "c", juce::dontSendNotification);
        split.addToggle (std::move (toggle), id);
    }

    // Each of the two lists names the ids of one sub-column, a toggle followed by a knob: "c" and
    // "a" in the first, "d" and "b" in the second. Ids must match those passed to addKnob and
    // addToggle. The order and the column count are set before the final setSize, so that the
    // measured height and the layout use them.
    split.rowOrder = { "c", "a" };
    split.secondRowOrder = { "d", "b" };
    split.subColumnCount = 2;
    split.setSize (201, split.getPreferredHeight());

    return sheet;
}

//==============================================================================
class PresetTableModel : public juce::TableListBoxModel
{
public:
    int getNumRows() override { return names.size(); }

    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override
    {
        // Selection takes precedence over striping, so a selected odd row gets only the rounded
        // highlight. The highlight is inset by 4 pixels at the sides and 1 at the top and bottom,
        // which leaves a gap between it and the neighbouring rows.
        if (selected)
        {
            g.setColour (TC::CorePalette::ACCENT_PINK.withAlpha (0.35f));
            g.fillRoundedRectangle (juce::Rectangle<float> (4.0f, 1.0f, (float) width - 8.0f, (float) height - 2.0f), 6.0f);
        }
        else if (row % 2 == 1)
        {
            g.setColour (TC::Text::PRIMARY.withAlpha (0.04f));
            g.fillRect (0, 0, width, height);
        }
    }

    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool) override
    {
        g.setColour (column == 1 ? TC::Browser::TEXT_PRESET : TC::Text::SECONDARY);
        g.setFont (juce::Font (13.0f, column == 1 ? juce::Font::bold : juce::Font::plain));
        // Column ids are the ones given to addColumn, 1 for the name and 2 for the category. The
        // category index wraps around: row 5 takes 5 % 4 = 1, which is "Pass 1". The 9 pixel
        // margin on the left is matched on the right by the width less 18.
        g.drawText (column == 1 ? names[row] : categories[row % categories.size()], 9, 0, width - 18, height,
                    juce::Justification::centredLeft, true);
    }

    const juce::StringArray names { "Warm master bus", "Transparent loud", "Podcast voice", "Club ready",
                                    "Gentle glue", "Streaming -14 LUFS", "Broadcast safe", "Vinyl premaster",
                                    "Dense electronic", "Acoustic air", "Trailer impact", "Lo-fi crush" };
    const juce::StringArray categories { "Full state", "Pass 1", "Global column", "Soft column" };
};

// Draws an imitation of an open menu by calling the drop-down's own look-and-feel. A real popup
// would open in a window of its own and so would not appear in a snapshot of the sheet. It keeps a
// reference to the drop-down, which therefore has to exist whenever this component is painted.
class MenuPreview : public juce::Component
{
public:
    explicit MenuPreview (RoundedDropDownContainer& dropDownToUse) : dropDown (dropDownToUse) {}

    void paint (juce::Graphics& g) override
    {
        auto& menuLookAndFeel = dropDown.getDropDownLookAndFeel();
        menuLookAndFeel.drawPopupMenuBackground (g, getWidth(), getHeight());

        struct Item
        {
            const char* text;
            bool separator, active, highlighted, ticked, subMenu;
            const char* shortcut;
        };
        const Item items[] = { { "Baseline (built-in)", false, true, false, false, false, "" },
                               { "Neutral (0 dB)", false, true, false, true, false, "" },
                               { "Personalized", false, true, true, false, false, "" },
                               { "", true, true, false, false, false, "" },
                               { "More profiles", false, true, false, false, true, "" },
                               { "Not available", false, false, false, false, false, "" } };
        auto y = 6;

        for (const auto& item : items)
        {
            // Five items of 28 and one separator of 8 add up to 148. Starting at 6, the list ends
            // at 154, which fits into the 176 pixels given to the preview.
            const auto height = item.separator ? 8 : 28;
            menuLookAndFeel.drawPopupMenuItem (g, { 4, y, getWidth() - 8, height }, item.separator, item.active, item.highlighted,
                                           item.ticked, item.subMenu, item.text, item.shortcut, nullptr, nullptr);
            y += height;
        }
    }

private:
    RoundedDropDownContainer& dropDown;
};

std::unique_ptr<Sheet> buildInputsSheet()
{
    auto sheet = std::make_unique<Sheet> (980, 680);
    auto& s = *sheet;

    s.section ("Drop-downs", { 16, 16, 460, 400 }, false);
    const juce::StringArray modes { "Baseline (built-in)", "Neutral (0 dB)", "Personalized" };

    auto& panel = s.make<RoundedDropDownContainer> ({ 40, 60, 200, 34 }, "Panel");
    panel.setItems (modes);
    panel.setSelectedItemIndex (1);
    panel.setFontHeight (13.0f);

    auto& transparent = s.make<RoundedDropDownContainer> ({ 256, 60, 200, 30 }, "Transparent");
    // The literal is split after the escape because a hex escape takes in as many hex digits as
    // follow it; the "a" of "ais" would otherwise become part of it. fromUTF8 then reads the two
    // bytes as a single character.
    transparent.setItems ({ "English", "Deutsch", juce::String::fromUTF8 ("Fran\xc3\xa7" "ais") });
    transparent.setStyle (RoundedDropDownContainer::Style::Transparent);
    transparent.setFontHeight (12.0f);

    auto& disabled = s.make<RoundedDropDownContainer> ({ 40, 110, 200, 34 }, "Disabled");
    disabled.setItems ({ "Spectrum" });
    disabled.setFontHeight (13.0f);
    disabled.setEnabled (false);

    // Uses the look-and-feel of the first drop-down. Both components are owned by the same sheet,
    // so the reference held by the preview lasts as long as the preview is painted.
    s.make<MenuPreview> ({ 40, 160, 240, 176 }, panel);

    s.section ("Table", { 492, 16, 472, 400 }, false);
    // The list box stores only a pointer to its model, and it is painted after this function has
    // returned. A static model outlives each sheet, and since its data is constant it can be
    // shared between themes.
    static PresetTableModel tableModel;
    auto& table = s.make<StylizedTableContainer> ({ 512, 52, 432, 344 });
    auto list = std::make_unique<juce::TableListBox> ("Presets", &tableModel);
    list->getHeader().addColumn ("Preset", 1, 250);
    list->getHeader().addColumn ("Category", 2, 150, 30, -1, juce::TableHeaderComponent::defaultFlags | juce::TableHeaderComponent::sortable);
    // Makes the header show column 2 as the sorted one, in ascending order. The model does not
    // react to sort changes, so the rows stay in the order of its name list.
    list->getHeader().setSortColumnId (2, true);
    list->setHeaderHeight (30);
    list->setRowHeight (28);
    list->selectRow (2);
    table.setTableListBox (std::move (list));
    table.setBorderGradient (RoundedDropDownContainer::makeBorderGradient ({ 0.0f, 0.0f, 1.0f, 1.0f }));

    s.section ("Application look-and-feel", { 16, 432, 948, 236 }, false);
    // Held in a static so that it outlives this function, because sliders, tick boxes and the
    // scroll bar keep only a pointer to it. It is replaced on each call; the test destroys one
    // sheet before the next is built, so no widget of an earlier sheet is still using the old
    // object.
    static std::unique_ptr<AppDesLookAndFeel> appLookAndFeel;
    appLookAndFeel = std::make_unique<AppDesLookAndFeel>();

    auto& controlArea = s.make<juce::Component> ({ 40, 470, 340, 190 });
    controlArea.setName ("ControlPanelColumn");

    // Creates a slider inside the given parent, with bounds relative to that parent: { 290, 0, 40,
    // 175 } in the area at (40, 470) appears at (330, 470) on the sheet. The parent does not own
    // its children, so the pointer goes to keep once the slider has been attached.
    const auto slider = [&s] (juce::Component& parent, juce::Rectangle<int> bounds, juce::Slider::SliderStyle style, double value, bool enabled)
    {
        auto owned = std::make_unique<juce::Slider> (style, juce::Slider::NoTextBox);
        owned->setRange (0.0, 1.0);
        owned->setValue (value);
        owned->setEnabled (enabled);
        owned->setLookAndFeel (appLookAndFeel.get());
        owned->setBounds (bounds);
        parent.addAndMakeVisible (*owned);
        s.keep (std::move (owned));
    };
    slider (controlArea, { 0, 0, 260, 40 }, juce::Slider::LinearHorizontal, 0.62, true);
    slider (controlArea, { 0, 50, 260, 40 }, juce::Slider::LinearHorizontal, 0.3, false);
    slider (controlArea, { 290, 0, 40, 175 }, juce::Slider::LinearVertical, 0.7, true);
    slider (controlArea, { 0, 100, 120, 90 }, juce::Slider::RotaryHorizontalVerticalDrag, 0.55, true);
    slider (controlArea, { 130, 100, 120, 90 }, juce::Slider::RotaryHorizontalVerticalDrag, 0.55, false);

    auto& compactArea = s.make<juce::Component> ({ 400, 470, 280, 180 });
    slider (compactArea, { 0, 0, 200, 30 }, juce::Slider::LinearHorizontal, 0.4, true);
    slider (compactArea, { 220, 0, 30, 170 }, juce::Slider::LinearVertical, 0.25, true);

    const auto tick = [&s] (juce::Rectangle<int> bounds, const juce::String& text, bool ticked, bool enabled)
    {
        auto& b = s.make<juce::ToggleButton> (bounds, text);
        b.setLookAndFeel (appLookAndFeel.get());
        b.setColour (juce::ToggleButton::textColourId, TC::Text::PRIMARY);
        b.setToggleState (ticked, juce::dontSendNotification);
        b.setEnabled (enabled);
    };
    tick ({ 700, 470, 200, 24 }, "Show peak hold", true, true);
    tick ({ 700, 500, 200, 24 }, "Animate background", false, true);
    tick ({ 700, 530, 200, 24 }, "Follow host tempo", true, false);

    auto& scroll = s.make<juce::ScrollBar> ({ 930, 470, 10, 180 }, true);
    scroll.setLookAndFeel (appLookAndFeel.get());
    scroll.setRangeLimits (0.0, 1000.0);
    // The arguments are a start and a size, not a start and an end. The thumb covers 200 to 320 of
    // the 0 to 1000 range, which is 12 percent of it, so it is plainly shorter than the track.
    scroll.setCurrentRange (200.0, 120.0);

    return sheet;
}

//==============================================================================
class GalleryBackdrop : public juce::Component
{
public:
    void paint (juce::Graphics& g) override
    {
        paintBackdrop (g, getLocalBounds().toFloat());
        g.setColour (TC::CorePalette::ACCENT_PINK.withAlpha (0.8f));
        g.fillEllipse (300.0f, 10.0f, 220.0f, 220.0f);
        g.setColour (TC::CorePalette::ACCENT_PURPLE);
        g.fillRoundedRectangle (520.0f, 180.0f, 340.0f, 70.0f, 20.0f);
        g.setColour (TC::Text::PRIMARY.withAlpha (0.7f));
        g.setFont (juce::Font (40.0f, juce::Font::bold));
        g.drawText ("BRISOLAN", 40, 40, 440, 60, juce::Justification::centredLeft);
        g.setColour (TC::CorePalette::ACCENT_PINK);

        for (int i = 0; i < 24; ++i)
        {
            // Bars are 36 pixels apart and share a baseline at y = 400. Their heights follow a
            // rectified sine between 20 and 80, and the last one, i = 23, runs from 868 to 886,
            // inside the 900 pixel width.
            const auto x = 40.0f + (float) i * 36.0f;
            const auto h = 20.0f + 60.0f * std::abs (std::sin ((float) i * 0.7f));
            g.fillRoundedRectangle (x, 400.0f - h, 18.0f, h, 4.0f);
        }
    }
};

// A dialog-style frosted card with nothing captured, showing its fallback fill.
class DialogCard : public juce::Component
{
public:
    void paint (juce::Graphics& g) override
    {
        // The card is painted directly into this component's graphics context and is not added as
        // a child, so its bounds have to be set here on each paint. It is drawn first because the
        // text belongs on top of it.
        card.setBounds (getLocalBounds());
        card.paint (g);
        g.setColour (TC::Text::PRIMARY);
        g.setFont (juce::Font (16.0f, juce::Font::bold));
        g.drawText ("UPDATE AVAILABLE", 20, 18, getWidth() - 40, 22, juce::Justification::centredLeft);
        g.setColour (TC::Text::SECONDARY);
        g.setFont (juce::Font (12.5f, juce::Font::plain));
        g.drawFittedText ("Version 2.4 is ready to install. Your presets and settings are kept.", 20, 48, getWidth() - 40, 40,
                          juce::Justification::topLeft, 2, 1.0f);
    }

private:
    FrostedGlassCard card;
};

// Takes the parameter state because the preset settings component needs it by reference. The state
// must outlive the returned sheet.
std::unique_ptr<Sheet> buildCardsSheet (juce::AudioProcessorValueTreeState& state)
{
    auto sheet = std::make_unique<Sheet> (980, 960);
    auto& s = *sheet;

    s.section ("Cards", { 16, 16, 948, 260 }, false);
    const auto card = [&s] (juce::Rectangle<int> bounds, const juce::String& caption, const std::function<void (RoundedPanelBase&)>& setup)
    {
        auto& c = s.make<RoundedPanelBase> (bounds);
        c.setBorderThickness (1.4f);
        // The setup runs after the default border has been set, so it can override that. The
        // caption is a separate label over the bottom 30 pixels of the card: for a card at y = 56
        // and 120 high it starts at 56 + 90 = 146.
        setup (c);
        auto& label = s.make<LabelComponent> (bounds.withTrimmedTop (bounds.getHeight() - 30), caption);
        label.setUnderline (false);
        label.setFont (juce::Font (12.0f, juce::Font::bold));
        label.setTextColour (TC::Text::SECONDARY);
        return &c;
    };
    card ({ 40, 56, 200, 120 }, "Standard", [] (RoundedPanelBase&) {});
    auto* outer = card ({ 260, 56, 200, 120 }, "Nested card", [] (RoundedPanelBase&) {});
    auto& nested = s.make<RoundedPanelBase> ({ 20, 16, 160, 60 });
    nested.setSurfaceStyle (RoundedPanelBase::nestedCard);
    nested.setBorderThickness (1.4f);
    nested.setCornerRadius (10.0f);
    // make first places the nested card on the sheet; adding it to the outer card then moves it
    // there, while the sheet goes on owning it. Its bounds keep their numbers but now count from
    // the outer card, so (20, 16) ends up at (280, 72) on the sheet.
    outer->addAndMakeVisible (nested);
    card ({ 480, 56, 200, 120 }, "Inset section", [] (RoundedPanelBase& c) { c.setSurfaceStyle (RoundedPanelBase::insetSection); });
    card ({ 700, 56, 200, 120 }, "Theme tint", [] (RoundedPanelBase& c) { c.setThemeTintFill (true, 0.8f, 0.3f); });

    auto& description = s.make<LabelComponent> ({ 40, 196, 420, 64 },
                                                "A wrapping label measures the height its text needs at a given width, so a layout can make room for a longer translation.");
    description.setUnderline (false);
    description.setFont (juce::Font (12.5f, juce::Font::plain));
    description.setJustification (juce::Justification::topLeft);
    description.setTextColour (TC::Text::LABEL);
    // Replaces the starting height of 64 with the measured one. The font is set beforehand because
    // the number of wrapped lines depends on it, and the width passed to the measurement is the
    // same 420 that the label gets.
    description.setSize (420, description.getPreferredHeightForWidth (420));

    auto& fits = s.make<ScrollingNameLabel> ({ 500, 196, 220, 24 });
    fits.setHorizontalInsets (10, 10);
    fits.setFont (juce::Font (14.0f, juce::Font::bold));
    fits.setColourProvider ([] { return TC::Browser::TEXT_PRESET; });
    fits.setText ("Warm master bus");

    // Same size, insets and font as the label before it, leaving 220 - 20 = 200 pixels for the
    // text. Only the length of the text differs, which puts a name that fits next to one that is
    // much longer.
    auto& scrolls = s.make<ScrollingNameLabel> ({ 500, 226, 220, 24 });
    scrolls.setHorizontalInsets (10, 10);
    scrolls.setFont (juce::Font (14.0f, juce::Font::bold));
    scrolls.setColourProvider ([] { return TC::Browser::TEXT_PRESET; });
    scrolls.setText ("Streaming master with extra headroom for lossy codecs");

    s.section ("Tooltip", { 16, 292, 948, 150 }, false);
    auto& tipTarget = s.make<juce::Component> ({ 60, 330, 10, 10 });
    // Shows the tooltip as an ordinary child of the sheet so that it is part of the snapshot. The
    // text is set first, and the bounds assigned in add come last, so the tooltip ends up at the
    // given position with the size measured for its text.
    const auto tip = [&s, &tipTarget] (juce::Point<int> at, const juce::String& text)
    {
        auto tooltip = std::make_unique<EventDrivenTooltip>();
        tooltip->showTooltip (text, &tipTarget);
        auto size = EventDrivenTooltip::measureWindow (text);
        s.add (std::move (tooltip), size.withPosition (at));
    };
    tip ({ 40, 336 }, "Lock parameter during preset loading");
    tip ({ 440, 336 }, "Load the next preset in the selected category. The list follows the filter and the search field of the preset browser.");

    s.section ("Frosted glass", { 16, 458, 948, 486 }, false);
    auto& backdrop = s.make<GalleryBackdrop> ({ 40, 496, 900, 430 });
    auto& settings = s.make<PresetSettingsComponent> ({ 0, 0, 440, 268 }, state);
    backdrop.addAndMakeVisible (settings);
    settings.setTopLeftPosition (420, 20);
    settings.getFrostedCard().setBounds (settings.getLocalBounds());
    // The order of these steps matters. The component must already be a child of the backdrop and
    // at its final position, since getBounds is relative to the parent and so names the area of
    // the backdrop to capture, here { 420, 20, 440, 268 }. The card needs its own bounds too, in
    // the local coordinates of the settings component.
    settings.getFrostedCard().captureBackgroundForArea (&backdrop, settings.getBounds());

    auto& fallback = s.make<DialogCard> ({ 0, 0, 300, 150 });
    backdrop.addAndMakeVisible (fallback);
    // Sets the position again now that the backdrop is the parent; the bounds given to make only
    // supplied a size and a place at the origin.
    fallback.setBounds (40, 130, 300, 150);
    return sheet;
}

//==============================================================================
juce::File galleryFolder (const juce::String& theme)
{
    return juce::File (brisolan::test::buildDirectory()).getChildFile ("gallery").getChildFile (theme);
}

// Runs the message loop before the snapshot, so that work the widgets have posted to it gets a
// chance to finish. At a scale of 1 the image has one pixel per component unit, for example 980 by
// 900 for the buttons sheet.
juce::Image renderSheet (Sheet& sheet)
{
    widgets_test::pumpMessages();
    return sheet.createComponentSnapshot (sheet.getLocalBounds(), true, 1.0f);
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // A JUCE file output stream opens an existing file at its end. Without deleting the old image
    // first, a second run would append the new PNG behind the old data.
    file.deleteFile();
    juce::FileOutputStream out (file);
    // Returns false when the file could not be opened, without trying to write. The stream is
    // destroyed on return, which flushes its buffer, so a caller can read the full file size
    // straight afterwards.
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

// How many pixels of two same-sized images differ.
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++count;

    return count;
}
} // namespace

void Sheet::keep (std::unique_ptr<juce::Component> component) { owned.push_back (std::move (component)); }

class WidgetGallery : public ::testing::TestWithParam<const char*>
{
protected:
    // Runs before each test of the suite, so the default typeface is in place before any widget is
    // created or text is measured.
    void SetUp() override { LocaleTypeface::installAsDefault(); }
};

TEST_P (WidgetGallery, PaintsEverySheetIntoPngs)
{
    const juce::String theme (GetParam());
    // Left empty for the dark theme, which is the one in force without an override. It is declared
    // before the widget tree and the sheets and so destroyed after them, which means the light
    // theme lasts for the whole life of everything built under it.
    std::optional<widgets_test::ScopedTheme> light;

    if (theme == "light")
        light.emplace (widgets_test::lightBackground);

    widgets_test::WidgetTree tree;
    const std::pair<const char*, std::function<std::unique_ptr<Sheet>()>> sheets[] = {
        { "buttons", buildButtonsSheet },
        { "toggles", buildTogglesSheet },
        { "knobs", buildKnobsSheet },
        { "inputs", buildInputsSheet },
        { "cards", [&tree] { return buildCardsSheet (tree.state); } },
    };

    for (const auto& [name, build] : sheets)
    {
        // The sheet lives for one pass of the loop only, so the widgets of one sheet are gone
        // before the next builder runs.
        auto sheet = build();
        const auto image = renderSheet (*sheet);
        // Ends the test for this theme, since there would be nothing to save. The two checks below
        // only record a failure, so the remaining sheets are still written.
        ASSERT_TRUE (image.isValid()) << name;

        const auto file = galleryFolder (theme).getChildFile (juce::String (name) + ".png");
        EXPECT_TRUE (writePng (image, file)) << file.getFullPathName();
        // A missing file has a size of 0 and fails here as well. The lower limit also catches a
        // file that was written but holds hardly any image data.
        EXPECT_GT (file.getSize(), 10000) << name;
    }
}

// Applies to every test of the suite, including the one defined below it. The strings are used as
// the folder names of the images, and "light" is also compared to choose the theme.
INSTANTIATE_TEST_SUITE_P (Themes, WidgetGallery, ::testing::Values ("dark", "light"));

// Every drawn state of a pill must look different from the idle one, in both themes; so must an icon
// toggle's, except disabled, which icon toggles do not draw differently.
TEST_P (WidgetGallery, StatesAreVisiblyDistinct)
{
    std::optional<widgets_test::ScopedTheme> light;

    if (juce::String (GetParam()) == "light")
        light.emplace (widgets_test::lightBackground);

    // Builds a new button for each picture, so no state is left over from the previous one, and
    // gives all of them the same size, which differingPixels relies on. The factory parameter is
    // generic because the two factories return different button types.
    const auto renderState = [] (auto factory, State s)
    {
        auto button = factory();
        button->setSize (120, 32);
        applyState (*button, s);
        return widgets_test::render (*button);
    };

    const auto pill = [] { return std::make_unique<HorizontalButton> ("LIMITER"); };
    // No icon is set here, so the differences measured for this button come from what it draws by
    // itself in its default style.
    const auto icon = [] { return std::make_unique<ToggleIconButtonComponent>(); };

    for (const auto s : { State::on, State::hover, State::pressed, State::disabled })
    {
        // Each picture has 120 * 32 = 3840 pixels, so a pill has to change in more than 200 of
        // them, about 5 percent, and an icon toggle below in more than 50, a little over 1
        // percent. The idle button is rendered anew for each comparison.
        EXPECT_GT (differingPixels (renderState (pill, State::off), renderState (pill, s)), 200) << stateName (s);

        if (s != State::disabled)
        {
            EXPECT_GT (differingPixels (renderState (icon, State::off), renderState (icon, s)), 50) << stateName (s);
        }
    }
}

/*
 * Lays out a set of buttons it does not own in centred rows, choosing the row count, the button
 * widths and long or short texts from the width it is given. The owner asks for the preferred
 * height at a width, sizes the bar, and resized() then repeats the same row calculation, so both
 * must keep the same margins and gaps. The collapsed flag is shared by the two: it cuts the height
 * to one row and leaves visible only the buttons that are toggled on, or a title when there are
 * none. Text, toggle or collapse changes take effect through another pass of resized().
 */
#include "ui/visualisation/graphs/GraphSelectorBar.h"
#include "platform/pacing/MessageThreadCall.h"

#include "ui/locale/LocaleManager.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/widgets/HorizontalButtonWToggle.h"

namespace
{
const char* const chevronDown = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
                                "<path d=\"M16.59 8.59L12 13.17 7.41 8.59 6 10l6 6 6-6z\"/><path d=\"M0 0h24v24H0z\" fill=\"none\"/></svg>";
const char* const chevronUp = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
                              "<path d=\"M12 8l-6 6 1.41 1.41L12 10.83l4.59 4.58L18 14z\"/><path d=\"M0 0h24v24H0z\" fill=\"none\"/></svg>";

// Rounds up, so 7 buttons in 3 columns give 3 rows. A zero divisor gives 0, which covers an empty
// bar, where the column count is 0 too.
int ceilDiv (int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

// Scales the colour's own alpha instead of replacing it: 200 at 0.48 becomes 96. The cap at 255
// comes before the narrowing cast, which would otherwise wrap.
juce::Colour selectorScaledAlpha (juce::Colour c, float factor)
{
    return c.withAlpha ((juce::uint8) std::min (255, juce::roundToInt ((float) c.getAlpha() * factor)));
}
} // namespace

GraphSelectorBar::GraphSelectorBar()
{
    setBackgroundHidden (true);
    setBorderThickness (0.0f);

    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setFont (juce::Font (12.5f, juce::Font::bold));
    titleLabel.setInterceptsMouseClicks (false, false);
    titleLabel.setColour (juce::Label::textColourId, TemplateConstantsV2::Text::PRIMARY);
    titleLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    addChildComponent (titleLabel);

    collapseButton = std::make_unique<ToggleIconButtonComponent>();
    collapseButton->setDesignStyle (ToggleIconButtonComponent::Bare);
    // The bar's own collapsed flag is the state, and the chevron only mirrors it, so the button
    // must not toggle itself.
    collapseButton->setClickingTogglesState (false);
    collapseButton->setIconFromSvg (chevronUp);
    collapseButton->onClick = [this]
    {
        collapsed = ! collapsed;
        updateChevron();
        resized();
        repaint();
        // Called last, so an owner that asks for the preferred height in the callback already gets
        // the one for the new state.
        if (onCollapsedChanged)
            onCollapsedChanged (collapsed);
    };
    addChildComponent (*collapseButton);

    LocaleManager::getInstance().addLocaleListener (this);
    refreshLocalizedText();
}

GraphSelectorBar::~GraphSelectorBar()
{
    LocaleManager::getInstance().removeLocaleListener (this);
    collapseButton->onClick = nullptr;
    collapseButton.reset();
}

// Keeps plain pointers, so the buttons must outlive their use here. Nothing is placed until the
// next resized().
void GraphSelectorBar::setButtons (const std::vector<juce::Button*>& graphButtons)
{
    buttons = graphButtons;
    for (auto* b : buttons)
        addAndMakeVisible (b);
}

void GraphSelectorBar::updateChevron()
{
    collapseButton->setIconFromSvg (collapsed ? chevronDown : chevronUp);
}

void GraphSelectorBar::setCollapsed (bool shouldCollapse)
{
    if (collapsed == shouldCollapse)
        return;
    collapsed = shouldCollapse;
    updateChevron();
    resized();
    repaint();
}

// A column takes at least 54 px plus an 8 px gap, hence 62; the added 8 makes up for the last
// column having no gap. A width of 300 gives 308 / 62 = 4 columns. The result is at least 1 unless
// there are no buttons.
int GraphSelectorBar::columnsFor (int n, int width)
{
    return std::min (n, std::max (1, (width + 8) / 62));
}

// Measures the short text if one is registered, since that is what the button can fall back to.
// The font and the 12 px of padding must match those in applyAdaptiveText(), or the two would
// disagree on what fits.
int GraphSelectorBar::labelWidth (juce::Button& button) const
{
    auto text = button.getButtonText();
    for (auto& entry : adaptiveTexts)
        if (entry.button == &button)
            text = entry.shortText;

    if (auto* t = dynamic_cast<HorizontalButtonWToggle*> (&button))
        return t->widthToShowLabel (text);
    return (int) std::ceil (juce::Font (10.5f, juce::Font::bold).getStringWidthFloat (text)) + 12;
}

namespace
{
// The width a row of buttons needs to show every label: their label widths with 8 px between them.
int rowWidthFor (const std::vector<int>& widths, size_t first, size_t count)
{
    auto total = 8 * ((int) count - 1);
    for (auto i = first; i < first + count && i < widths.size(); ++i)
        total += widths[i];
    return total;
}
} // namespace

// Starts from the most columns the width could hold and drops one at a time until no row is wider
// than the width. One column is accepted without a test, as there is nothing narrower to try.
int GraphSelectorBar::columnsShowingLabels (int width) const
{
    const auto n = (int) buttons.size();
    std::vector<int> widths;
    for (auto* b : buttons)
        widths.push_back (labelWidth (*b));

    auto cols = columnsFor (n, width);
    for (; cols > 1; --cols)
    {
        // Tests the rows as they will really be filled: 8 buttons in 7 columns need 2 rows, and
        // these are filled with 4 each, not 7 and 1.
        const auto perRow = (size_t) ceilDiv (n, ceilDiv (n, cols));
        auto fits = true;
        for (size_t first = 0; first < (size_t) n && fits; first += perRow)
            fits = rowWidthFor (widths, first, std::min (perRow, (size_t) n - first)) <= width;
        if (fits)
            break;
    }
    return cols;
}

// Decided on the width without the chevron, as the chevron shows only when this is true. Taking
// its space off here would make the answer depend on itself.
bool GraphSelectorBar::isMultiRow (int width) const
{
    const auto n = (int) buttons.size();
    if (n == 0)
        return false;
    const auto w = std::max (width, 16) - 16;
    return ceilDiv (n, columnsShowingLabels (w)) >= 2;
}

int GraphSelectorBar::rowsShown (int width) const
{
    const auto n = (int) buttons.size();
    if (n == 0)
        return 0;
    const auto multi = isMultiRow (width);
    // 16 px are the side margins, and 32 px the 24 px chevron with its 8 px gap. The narrower
    // width can push the buttons into more rows than isMultiRow() saw.
    const auto w = std::max (width, 16) - 16 - (multi ? 32 : 0);
    const auto rows = ceilDiv (n, columnsShowingLabels (w));
    return multi && collapsed ? 1 : rows;
}

int GraphSelectorBar::getPreferredHeight (int width) const
{
    if (buttons.empty())
        return 42;
    const auto r = rowsShown (width);
    // Two rows give 60 + 16 + 4 = 80 px. Less the 12 px of margins taken off in resized(), that
    // leaves 68: two 30 px rows with 8 px between them. One row gives 42, the same as an empty
    // bar.
    return 30 * r + 8 * std::max (r, 1) + 4;
}

void GraphSelectorBar::setAdaptiveText (juce::Button* button, const juce::String& longText, const juce::String& shortText)
{
    for (auto& entry : adaptiveTexts)
    {
        if (entry.button == button)
        {
            entry.longText = longText;
            entry.shortText = shortText;
            // Forces the texts to be set again even if the choice between long and short stays the
            // same; otherwise the button would keep its old wording.
            entry.applied = false;
            resized();
            return;
        }
    }
    adaptiveTexts.push_back ({ button, longText, shortText, false, false });
    resized();
}

// Reads the button's current width, so it must run after setBounds(). Buttons without a registered
// text are left alone.
void GraphSelectorBar::applyAdaptiveText (juce::Button& button)
{
    for (auto& entry : adaptiveTexts)
    {
        if (entry.button != &button)
            continue;
        const auto needed = (int) std::ceil (juce::Font (10.5f, juce::Font::bold).getStringWidthFloat (entry.longText)) + 12;
        const auto useShort = button.getWidth() < needed;
        if (entry.applied && useShort == entry.useShort)
            return;
        const auto& text = useShort ? entry.shortText : entry.longText;
        if (auto* h = dynamic_cast<HorizontalButton*> (&button))
            h->setStateTexts (text, text);
        else if (auto* t = dynamic_cast<HorizontalButtonWToggle*> (&button))
            t->setStateTexts (text, text);
        else if (button.getButtonText() != text)
            button.setButtonText (text);
        entry.applied = true;
        entry.useShort = useShort;
        return;
    }
}

// Takes availW as the width between the margins, and k as the number of buttons. Equal widths are
// held between 54 and 120 px: four buttons in 300 px get (300 - 24) / 4 = 69 each.
void GraphSelectorBar::placeRow (const std::vector<juce::Button*>& row, int top, int height, int availW)
{
    const auto k = (int) row.size();
    if (k == 0)
        return;
    auto bw = (availW - 8 * (k - 1)) / k;
    bw = std::min (bw, 120);
    if (bw < 55)
        bw = 54;

    // Equal widths unless one would cut a label; then each button takes its label's width and an equal
    // share of what is left, as long as the row holds them all.
    std::vector<int> widths;
    for (auto* b : row)
        widths.push_back (b != nullptr ? labelWidth (*b) : 0);
    const auto needed = rowWidthFor (widths, 0, widths.size());
    if (*std::max_element (widths.begin(), widths.end()) > bw && needed <= availW)
    {
        // With labels of 40, 90 and 50 px in 220 px, the equal width of 68 would cut the second.
        // They need 196 with gaps, so each gains 24 / 3 = 8 and becomes 48, 98 and 58. The 120 px
        // cap limits only this growth; a label that is wider keeps its full width.
        const auto share = (availW - needed) / k;
        for (auto& w : widths)
            w = std::max (w, std::min (w + share, 120));
    }
    else
    {
        std::fill (widths.begin(), widths.end(), bw);
    }

    // Splits the unused width evenly to centre the row. A row too wide for the space gives a
    // negative value, which is held at 0 so that it starts at the left margin.
    const auto free = juce::jlimit (0, availW, (availW - rowWidthFor (widths, 0, widths.size())) / 2);
    auto x = 8 + free;
    auto remaining = availW - free;
    for (size_t i = 0; i < row.size(); ++i)
    {
        auto* b = row[i];
        // Clips what does not fit instead of running under the chevron. Four buttons of 54 px in
        // 200 px come out as 54, 54, 54 and 14; any after the space runs out get width 0 and keep
        // their text.
        const auto width = std::max (std::min (widths[i], remaining), 0);
        if (b != nullptr)
        {
            b->setBounds (x, top, width, height);
            if (width > 0)
                applyAdaptiveText (*b);
        }
        x += width;
        remaining -= width;
        const auto gap = std::max (std::min (remaining, 8), 0);
        x += gap;
        remaining -= gap;
    }
}

void GraphSelectorBar::resized()
{
    const auto W = getWidth(), H = getHeight();
    if (W <= 0 || H <= 0)
        return;

    auto availW = std::max (W, 16) - 16;
    const auto availH = std::max (H, 12) - 12;
    const auto multi = isMultiRow (W);

    if (multi)
    {
        const auto s = std::min (availW, 24);
        // Takes off the same 32 px as rowsShown(), but in steps, so that a very narrow bar ends at
        // 0 and not below.
        availW -= s + std::min (availW - s, 8);
        collapseButton->setBounds (std::max (W, 16) - 8 - (s + (24 - s) / 2), (std::max (H, 12) - 36) / 2 + 6, 24, 24);
        collapseButton->setVisible (true);
    }
    else
    {
        collapseButton->setVisible (false);
    }

    if (multi && collapsed)
    {
        collapsedButtons.clear();
        for (auto* b : buttons)
        {
            // Visibility follows the toggle states as they are now, so a later toggle shows only
            // after another layout pass. The expanded layout below makes each button it places
            // visible again.
            b->setVisible (b->getToggleState());
            if (b->getToggleState())
                collapsedButtons.push_back (b);
        }
        if (! collapsedButtons.empty())
        {
            titleLabel.setVisible (false);
            const auto rowHeight = std::min (std::max (availH, 0), 30);
            placeRow (collapsedButtons, std::max ((availH - rowHeight) / 2, 0) + 6, rowHeight, availW);
        }
        else
        {
            titleLabel.setVisible (true);
            titleLabel.setBounds (8, 6, availW, availH);
        }
        return;
    }

    titleLabel.setVisible (false);
    const auto n = (int) buttons.size();
    if (n == 0)
        return;
    const auto rows = std::max (rowsShown (W), 1);
    // The same split that columnsShowingLabels() tested, with the last row taking the remainder: 7
    // buttons in 2 rows go 4 and 3.
    const auto perRow = ceilDiv (n, rows);
    auto top = 6, remainingHeight = availH;
    size_t next = 0;
    for (int r = 0; r < rows && next < buttons.size(); ++r)
    {
        // A bar lower than its preferred height squeezes the lower rows: at 60 px the first row
        // gets 30 and the second 48 - 30 - 8 = 10.
        const auto rowHeight = std::max (std::min (remainingHeight, 30), 0);
        std::vector<juce::Button*> row;
        for (int i = 0; i < perRow && next < buttons.size(); ++i)
        {
            buttons[next]->setVisible (true);
            row.push_back (buttons[next++]);
        }
        placeRow (row, top, rowHeight, availW);
        remainingHeight -= rowHeight;
        const auto gap = std::max (std::min (remainingHeight, 8), 0);
        top += rowHeight + gap;
        remainingHeight -= gap;
    }
}

void GraphSelectorBar::paintContent (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    if (w < 2.0f || h < 2.0f)
        return;
    const auto r = std::min (std::min (w, h) * 0.5f, 15.0f);
    using namespace TemplateConstantsV2::RoundedPanel;

    juce::ColourGradient fill (selectorScaledAlpha (BG_GRADIENT_1, 0.48f), 0.0f, 0.0f, selectorScaledAlpha (BG_GRADIENT_2, 0.48f), w, h, false);
    g.setGradientFill (fill);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, r);

    juce::ColourGradient border (selectorScaledAlpha (BORDER_GRADIENT_1, 0.72f), 0.0f, 0.0f, selectorScaledAlpha (BORDER_GRADIENT_4, 0.72f), w, h, false);
    border.addColour (0.08, selectorScaledAlpha (BORDER_GRADIENT_2, 0.72f));
    border.addColour (0.87, selectorScaledAlpha (BORDER_GRADIENT_3, 0.72f));
    g.setGradientFill (border);
    // Inset by half a pixel so that most of the 1.4 px stroke stays inside the bounds.
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f), r, 1.4f);
}

void GraphSelectorBar::refreshThemeColours()
{
    // The label holds its own copy of the colour, so it must be set again, while paintContent()
    // reads the theme colours on each paint and needs only the repaint.
    titleLabel.setColour (juce::Label::textColourId, TemplateConstantsV2::Text::PRIMARY);
    titleLabel.repaint();
    collapseButton->refreshThemeColours();
    repaint();
}

void GraphSelectorBar::refreshLocalizedText()
{
    titleLabel.setText (LocaleManager::getInstance().getString ("graphselectorbar_title"), juce::dontSendNotification);
}

void GraphSelectorBar::localeChanged()
{
    // The bar is handed to the lambda as an argument, so the lambda captures nothing. No new
    // layout is needed, as the title's bounds do not depend on its text.
    MessageThreadCall::run (*this, [] (GraphSelectorBar& bar) { bar.refreshLocalizedText(); });
}

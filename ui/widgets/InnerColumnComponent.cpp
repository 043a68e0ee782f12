/*
 * Stacks rows upwards from the bottom edge, spending a shrinking count of free pixels. resized
 * picks the list or lists to lay out, findRow turns an identifier into a kind and index, and
 * placeRow takes the row's height off the count and positions the component. The height queries
 * add up the same row constants without moving anything. Identifiers sit in vectors parallel to
 * their components, so an index found in one is used directly in the other.
 */
#include "ui/widgets/InnerColumnComponent.h"

namespace
{
// Takes at most what is left and never a negative amount, so remaining can't be pushed below zero.
// With 30 left and 100 wanted it returns 30 and leaves 0.
int take (int& remaining, int amount)
{
    const auto taken = std::max (0, std::min (remaining, amount));
    remaining -= taken;
    return taken;
}

template <typename Ids>
std::optional<size_t> firstIndexOf (const Ids& ids, const juce::String& identifier)
{
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == identifier)
            return i;

    return std::nullopt;
}
} // namespace

InnerColumnComponent::InnerColumnComponent()
{
    setBorderThickness (1.4f);
}

InnerColumnComponent::~InnerColumnComponent()
{
    // Removes the children last-added first while this object is still whole, because a
    // juce::Component detaches itself from its parent as it is destroyed. Custom components aren't
    // owned and are not deleted here.
    while (! knobs.empty())
        knobs.pop_back();

    while (! toggles.empty())
        toggles.pop_back();
}

void InnerColumnComponent::addKnob (std::unique_ptr<RotaryKnobContainer> knob, const juce::String& identifier)
{
    // A null knob is dropped before either vector grows, which keeps knobs and knobIds in step.
    if (knob == nullptr)
        return;

    addAndMakeVisible (*knob);
    knobs.push_back (std::move (knob));
    knobIds.push_back (identifier);
    // Adding a child doesn't lay out the parent by itself, so the new row gets its bounds here.
    resized();
}

void InnerColumnComponent::addToggle (std::unique_ptr<ToggleButtonContainer> toggle, const juce::String& identifier)
{
    if (toggle == nullptr)
        return;

    addAndMakeVisible (*toggle);
    toggles.push_back (std::move (toggle));
    toggleIds.push_back (identifier);
    resized();
}

// Stores a reference only. The caller keeps ownership, and the component must stay alive as long
// as this column may lay out.
void InnerColumnComponent::addCustomComponent (juce::Component& component, const juce::String& identifier, int height)
{
    addAndMakeVisible (component);
    customComponents.push_back (component);
    customIds.push_back (identifier);
    customHeights.push_back (height);
    resized();
}

// On a duplicate identifier a knob wins over a toggle and a toggle over a custom row; within one
// kind the first added wins. The later ones can't be reached by identifier.
std::optional<InnerColumnComponent::Row> InnerColumnComponent::findRow (const juce::String& identifier) const
{
    if (const auto i = firstIndexOf (knobIds, identifier))
        return Row { Row::knob, *i };

    if (const auto i = firstIndexOf (toggleIds, identifier))
        return Row { Row::toggle, *i };

    if (const auto i = firstIndexOf (customIds, identifier))
        return Row { Row::custom, *i };

    return std::nullopt;
}

// Returns 0 for an unknown identifier, which the height sums treat as a row to leave out.
int InnerColumnComponent::getHeightForParameterId (const juce::String& identifier) const
{
    const auto row = findRow (identifier);

    if (! row)
        return 0;

    switch (row->kind)
    {
        case Row::knob:   return knobRowHeight;
        case Row::toggle: return toggleRowHeight;
        case Row::custom: return customHeights[row->index];
    }

    return 0;
}

void InnerColumnComponent::placeRow (const Row& row, int x, int width, int& remaining, int top)
{
    const auto wanted = row.kind == Row::knob ? knobRowHeight
                      : row.kind == Row::toggle ? toggleRowHeight
                                                : customHeights[row.index];
    const auto reserved = take (remaining, wanted);
    // After the take, remaining is the free space above this row, so it is also the row's offset
    // from top. With top 5 and 151 free, a toggle takes 40 and lands at y = 5 + 111 = 116.
    const auto y = top + remaining;

    switch (row.kind)
    {
        case Row::knob:
        {
            auto& knob = *knobs[row.index];
            // The box is never below 100, even when less was reserved. At 100 the dial is 70 high
            // and the container 70 wide, set at the left edge instead of filling the width.
            const auto box = reserved <= 100 ? 100 : reserved;
            // The two heights are set before setBounds, which calls resized at once when the size
            // changes.
            knob.dialHeight = box - 30;
            knob.labelHeight = 25;
            knob.setBounds (x, y, box - 30, box);
            break;
        }

        case Row::toggle:
        {
            auto& toggle = *toggles[row.index];
            toggle.setBounds (x, y, width, 40);
            // Forces a redraw even when setBounds finds the bounds unchanged.
            toggle.repaint();
            break;
        }

        case Row::custom:
            customComponents[row.index].get().setBounds (x, y, width, reserved);
            break;
    }
}

void InnerColumnComponent::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto innerWidth = std::max (0, w - 2 * margin);
    const auto innerHeight = std::max (0, h - 2 * margin);

    // With no order list, all rows show: knobs on top, then toggles, then custom rows, each kind
    // in the order added. The lists are walked backwards because the bottom row is placed first. A
    // second list has no effect while the first is empty.
    if (rowOrder.empty())
    {
        auto remaining = innerHeight - std::min (innerHeight, margin);
        std::vector<Row> bottomUp;

        for (auto i = customIds.size(); i-- > 0;)
            bottomUp.push_back ({ Row::custom, i });

        for (auto i = toggles.size(); i-- > 0;)
            bottomUp.push_back ({ Row::toggle, i });

        for (auto i = knobs.size(); i-- > 0;)
            bottomUp.push_back ({ Row::knob, i });

        for (size_t i = 0; i < bottomUp.size(); ++i)
        {
            placeRow (bottomUp[i], margin, innerWidth, remaining, margin);

            if (i + 1 < bottomUp.size())
                take (remaining, rowGap);
        }

        return;
    }

    if (secondRowOrder.empty())
    {
        layoutOrderedComponents (rowOrder, { margin, margin, innerWidth, innerHeight });
        return;
    }

    // Left and gap are both capped, so a narrow column yields zero widths, not negative ones. An
    // inner width of 200 gives 99, a gap of 1 and 100: the right side gets the odd pixel.
    const auto leftWidth = std::min (innerWidth, (innerWidth - subColumnGap) / 2);
    const auto gap = std::min (innerWidth - leftWidth, subColumnGap);
    layoutOrderedComponents (rowOrder, { margin, margin, leftWidth, innerHeight });
    layoutOrderedComponents (secondRowOrder, { margin + leftWidth + gap, margin, innerWidth - leftWidth - gap, innerHeight });
}

// The first identifier ends up at the bottom and later ones go above it. An identifier without a
// row is skipped and uses no gap. One listed twice takes its space twice and stays at the later,
// higher place.
void InnerColumnComponent::layoutOrderedComponents (const std::vector<juce::String>& identifiers, juce::Rectangle<int> area)
{
    if (identifiers.empty())
        return;

    // Holds back one more margin at the bottom, on top of the one already outside the area.
    auto remaining = area.getHeight() - std::min (margin, area.getHeight());

    for (size_t i = 0; i < identifiers.size(); ++i)
    {
        const auto row = findRow (identifiers[i]);

        if (! row)
            continue;

        placeRow (*row, area.getX(), area.getWidth(), remaining, area.getY());

        if (i + 1 < identifiers.size())
            take (remaining, identifiers[i] == "global_label" ? 2 * rowGap : rowGap);
    }
}

int InnerColumnComponent::getHeightForOrderedRows() const
{
    // As layoutOrderedComponents: a margin above, two below, and a gap after every row but the list's last.
    auto total = 3 * margin;

    for (size_t i = 0; i < rowOrder.size(); ++i)
    {
        const auto height = getHeightForParameterId (rowOrder[i]);

        if (height <= 0)
            continue;

        // For a knob, then a "global_label" row 25 high, then a toggle: 15 + 100 + 6 + 25 + 12 +
        // 40 = 198.
        total += height;

        if (i + 1 < rowOrder.size())
            total += rowOrder[i] == "global_label" ? 2 * rowGap : rowGap;
    }

    return total;
}

int InnerColumnComponent::getPreferredHeight() const
{
    auto result = 0;

    if (secondRowOrder.empty())
    {
        const auto rows = (int) (knobs.size() + toggles.size() + customIds.size());
        // The check on rows stops an empty column from subtracting a gap.
        result = 2 * margin + (int) knobs.size() * knobRowHeight + (int) toggles.size() * toggleRowHeight
               + (int) customIds.size() * customRowHeight + (rows > 0 ? (rows - 1) * rowGap : 0);
    }
    else
    {
        const auto sum = [this] (const std::vector<juce::String>& ids)
        {
            auto total = 2 * margin;
            auto counted = false;

            for (const auto& id : ids)
            {
                if (const auto height = getHeightForParameterId (id); height > 0)
                {
                    // The gap is added before each counted row except the first, so identifiers
                    // without a row leave no stray gap.
                    total += (counted ? rowGap : 0) + height;
                    counted = true;
                }
            }

            return total;
        };

        // The sub-columns stand side by side, so the taller one decides.
        result = std::max (sum (rowOrder), sum (secondRowOrder));
    }

    return std::max (result, minimumHeight);
}

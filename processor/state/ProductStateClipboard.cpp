#include "processor/state/ProductStateClipboard.h"

#include "platform/text/BoundedXml.h"
#include "platform/text/OutsideText.h"
#include "processor/state/StateBlob.h"

#include <array>
#include <utility>

namespace ProductState
{
namespace
{
constexpr const char* clipboardType = "IXENProductStateClipboard";
constexpr int formatVersion = 1;

std::array<std::pair<const char*, juce::ValueTree Row::*>, 4> stateChildren()
{
    return { { { "MainState", &Row::mainState },
               { "ConvolutionState", &Row::convolutionState },
               { "CrossfeedState", &Row::crossfeedState },
               { "PostDSPEQState", &Row::postDspEqState } } };
}

ClipboardRead refused (const juce::String& why)
{
    return { std::nullopt, juce::Result::fail (why) };
}
} // namespace

juce::ValueTree rowToClipboardValueTree (const Row& row, const juce::String& productName)
{
    juce::ValueTree tree (clipboardType);
    tree.setProperty ("formatVersion", formatVersion, nullptr);
    tree.setProperty ("productName", productName, nullptr);
    tree.setProperty ("label", row.label, nullptr);
    tree.setProperty ("timestampMillis", juce::String (row.timestampMillis), nullptr);
    tree.setProperty ("macroRouterBlob", row.macroRouterBlob, nullptr);

    for (const auto& [name, member] : stateChildren())
    {
        juce::ValueTree holder (name);

        if ((row.*member).isValid())
            holder.appendChild ((row.*member).createCopy(), nullptr);

        tree.appendChild (holder, nullptr);
    }

    return tree;
}

juce::String rowToClipboardText (const Row& row, const juce::String& productName)
{
    return rowToClipboardValueTree (row, productName).toXmlString();
}

ClipboardRead rowFromClipboardText (const juce::String& text, const StateBlob::EntryRepair& repair)
{
    const auto document = OutsideText::isValid (text) ? BoundedXml::parse (text) : nullptr;

    if (document == nullptr || ! document->hasTagName (clipboardType))
        return refused ("The clipboard holds no product state.");

    if (document->getIntAttribute ("formatVersion") != formatVersion)
        return refused ("The clipboard's product state has an unknown format.");

    const auto tree = juce::ValueTree::fromXml (*document);
    Row row;

    for (const auto& [name, member] : stateChildren())
    {
        const auto holder = tree.getChildWithName (name);

        if (holder.getNumChildren() > 0)
            row.*member = holder.getChild (0).createCopy();
    }

    row.mainState = StateBlob::toParametersState (row.mainState, repair);

    if (! row.isPresent())
        return refused ("The clipboard's product state holds no parameters.");

    row.label = tree["label"].toString();
    row.timestampMillis = tree["timestampMillis"].toString().getLargeIntValue();
    row.macroRouterBlob = tree["macroRouterBlob"].toString();
    return { std::move (row), juce::Result::ok() };
}
} // namespace ProductState

#include "processor/state/StateBlob.h"

#include "platform/text/BoundedXml.h"
#include "platform/text/OutsideText.h"
#include "processor/state/ValueTreeStreamCheck.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>

namespace
{
constexpr uint32_t wrappedXmlMagic = 0x21324356;   // "VC2!" read as a little-endian integer

// A finite number, or nothing. A text must be one number whole ("-", ".", "e", "--5" and "1-2" are damage,
// not numbers), read by the standard library's strict parse.
std::optional<double> finiteNumberOf (const juce::var& value)
{
    if (value.isString())
    {
        const auto text = value.toString().trim().toStdString();
        const auto* begin = text.data();
        const auto* end = begin + text.size();

        if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-' && begin[1] != '+')
            ++begin;

        if (begin == end || text.find_first_not_of ("0123456789+-.eE") != std::string::npos)
            return std::nullopt;

        double number = 0.0;
        const auto [stop, error] = std::from_chars (begin, end, number, std::chars_format::general);

        if (error != std::errc() || stop != end || ! std::isfinite (number))
            return std::nullopt;

        return number;
    }

    if (! (value.isDouble() || value.isInt() || value.isInt64() || value.isBool()) || ! std::isfinite ((double) value))
        return std::nullopt;

    return (double) value;
}

// The XML text of a wrapped blob, or nothing when the data does not carry the wrapper.
std::optional<juce::String> wrappedText (const char* data, int size)
{
    if (size < 9 || juce::ByteOrder::littleEndianInt (data) != wrappedXmlMagic)
        return std::nullopt;

    const auto length = (int) juce::ByteOrder::littleEndianInt (data + 4);

    if (length < 1)
        return std::nullopt;

    const auto* text = data + 8;
    const auto available = juce::jmin (length, size - 8);
    const auto* end = static_cast<const char*> (std::memchr (text, 0, (size_t) available));
    const auto numBytes = end != nullptr ? (int) (end - text) : available;

    return OutsideText::fromBytes (text, (size_t) numBytes).value_or (juce::String());
}

StateBlob::Loaded refused (const juce::String& why)
{
    return { {}, juce::Result::fail (why) };
}

StateBlob::Loaded fromDocument (const juce::XmlElement& document, const StateBlob::EntryRepair& repair)
{
    const juce::XmlElement* stateElement = &document;

    if (document.hasTagName (StateBlob::rootTag))
    {
        stateElement = nullptr;

        for (auto* child : document.getChildIterator())
        {
            if (child->getTagName().equalsIgnoreCase (StateBlob::stateType))
            {
                stateElement = child;
                break;
            }
        }

        if (stateElement == nullptr)
            return refused ("The saved state holds no parameters.");
    }

    auto state = StateBlob::toParametersState (juce::ValueTree::fromXml (*stateElement), repair);

    if (! state.isValid())
        return refused ("The saved state is not a state of this processor (root \"" + document.getTagName() + "\").");

    return { state, juce::Result::ok() };
}

// Removes the properties and children whose names the reader would refuse in the XML the state is saved as:
// none is a name of the product's, and one of them would make the next save unreadable as a whole.
void dropEntriesXmlCannotName (juce::ValueTree& tree, std::map<juce::String, bool>& checked)
{
    const auto isName = [&checked] (const juce::String& name)
    {
        const auto known = checked.find (name);
        return known != checked.end() ? known->second : (checked[name] = BoundedXml::isName (name));
    };

    for (auto i = tree.getNumProperties(); --i >= 0;)
        if (const auto name = tree.getPropertyName (i); ! isName (name.toString()))
            tree.removeProperty (name, nullptr);

    for (auto i = tree.getNumChildren(); --i >= 0;)
    {
        auto child = tree.getChild (i);

        if (isName (child.getType().toString()))
            dropEntriesXmlCannotName (child, checked);
        else
            tree.removeChild (i, nullptr);
    }
}

// The tree as the next save and load will give it back: values the XML form cannot hold as they are (a
// control character, a binary block) come out as the reader reads their saved form.
juce::ValueTree asSavedAndLoaded (const juce::ValueTree& tree)
{
    const auto xml = BoundedXml::parse (tree.toXmlString());
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}

StateBlob::Loaded fromValueTreeStream (const void* data, int size, const StateBlob::EntryRepair& repair)
{
    if (size <= 0 || ! ValueTreeStreamCheck::isWellFormed (data, (size_t) size))
        return refused ("The saved state is unreadable.");

    auto tree = juce::ValueTree::readFromData (data, (size_t) size);

    if (! tree.getType().toString().equalsIgnoreCase (StateBlob::stateType))
        return refused ("The saved state is not a state of this processor (type \"" + tree.getType().toString() + "\").");

    std::map<juce::String, bool> checkedNames;
    dropEntriesXmlCannotName (tree, checkedNames);
    const auto asSaved = asSavedAndLoaded (tree);

    if (! asSaved.isValid())
        return refused ("The saved state is unreadable.");

    auto state = StateBlob::toParametersState (asSaved, repair);

    if (! state.isValid())
        return refused ("The saved state is not a state of this processor (type \"" + tree.getType().toString() + "\").");

    return { state, juce::Result::ok() };
}
} // namespace

void StateBlob::write (const juce::ValueTree& state, juce::MemoryBlock& dest)
{
    juce::XmlElement root (rootTag);

    if (state.isValid())
        if (auto xml = state.createXml())
            root.addChildElement (xml.release());

    juce::AudioProcessor::copyXmlToBinary (root, dest);
}

void StateBlob::stripUnpersistedDeviceSelection (juce::ValueTree& state)
{
    if (! (bool) state.getProperty ("persist_device_selection", false))
    {
        state.removeProperty ("selected_device_uuid", nullptr);
        state.removeProperty ("selected_device_name", nullptr);
    }
}

StateBlob::Loaded StateBlob::read (const void* data, int sizeInBytes, const EntryRepair& repair)
{
    if (data == nullptr || sizeInBytes <= 0)
        return refused ("The saved state is empty.");

    if (const auto text = wrappedText (static_cast<const char*> (data), sizeInBytes))
        if (const auto document = BoundedXml::parse (*text))
            return fromDocument (*document, repair);

    return fromValueTreeStream (data, sizeInBytes, repair);
}

juce::ValueTree StateBlob::toParametersState (const juce::ValueTree& tree, const EntryRepair& repair)
{
    if (! tree.isValid() || ! tree.getType().toString().equalsIgnoreCase (stateType))
        return {};

    juce::ValueTree state (stateType);
    state.copyPropertiesAndChildrenFrom (tree, nullptr);
    repairEntries (state, repair);
    return state;
}

void StateBlob::repairEntries (juce::ValueTree& state, const EntryRepair& repair)
{
    for (auto child : state)
    {
        if (! child.hasProperty ("id") || ! child.hasProperty ("value"))
            continue;

        const auto& saved = child.getProperty ("value");
        const auto finite = finiteNumberOf (saved);
        const auto value = repair != nullptr ? repair (child["id"].toString(), finite)
                                             : (finite.has_value() ? juce::var (*finite) : juce::var());

        if (value.isVoid())
        {
            child.removeProperty ("value", nullptr);
            continue;
        }

        // A value the repair keeps stays as it was saved, text and all, so that it saves again the same.
        if (finite.has_value() && finiteNumberOf (value) == finite)
            continue;

        child.setProperty ("value", value, nullptr);
    }
}

#include "ui/widgets/ValueFieldLabel.h"

#include <memory>

juce::TextEditor* ValueFieldLabel::createEditorComponent()
{
    // The framework's editor, with the label's font and colours, is the pattern the field's own copies.
    const std::unique_ptr<juce::TextEditor> pattern (juce::Label::createEditorComponent());
    auto* typed = new Editor (getName());
    pattern->copyAllExplicitColoursTo (*typed);
    typed->applyFontToAllText (pattern->getFont());
    return typed;
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The label of a value the user may type over. Its editor opens with the whole value selected, and a
// double-click in it selects the whole value again: the framework's editor takes a double-click as a
// word, which ends at the decimal mark, so typing over "169.70" gave "5.70".
class ValueFieldLabel : public juce::Label
{
public:
    using juce::Label::Label;

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    class Editor : public juce::TextEditor
    {
    public:
        using juce::TextEditor::TextEditor;
        void mouseDoubleClick (const juce::MouseEvent&) override { selectAll(); }
    };
};

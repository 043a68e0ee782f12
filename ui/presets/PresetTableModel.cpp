/*
 * Feeds one JUCE table of the preset browser from a row list it only reads: the table number and
 * the row's kind together decide a cell's colour, font and text. Texts are painted straight into
 * their cells, except preset names, which live in label components that the table passes back for
 * reuse. The current choice, the blanking of texts and the group names are asked of the owner at
 * paint time, and clicks go back to it with the table number, so the model keeps no selection of
 * its own.
 */
#include "ui/presets/PresetTableModel.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/text/FontHeightFitting.h"
#include "ui/text/TitleFitting.h"
#include "ui/widgets/ScrollingNameLabel.h"

namespace TC = TemplateConstantsV2;
namespace Browser = TemplateConstantsV2::Browser;
using Kind = PresetTableModel::TableRow::Kind;

namespace
{
// A text too wide for its cell takes a smaller face, as the graph buttons' labels do, or, in a row with room
// for two lines, breaks between words into two lines, whichever shows it at the larger face.
void drawCellText (juce::Graphics& g, const juce::String& text, juce::Colour colour, juce::Font font, int x, int reduction, int width, int height)
{
    const juce::Rectangle<int> box (x, 0, std::max (width - reduction, 0), height);
    const auto available = (float) box.getWidth();
    const auto widthAt = [] (const juce::String& t, float size) { return juce::Font (size, juce::Font::bold).getStringWidthFloat (t); };
    // Measured in bold even when the passed font is plain. The result stops at 9, which may still
    // be too wide, so the next line checks the width again.
    const auto oneLine = fitFontHeight (text, font.getHeight(), available);
    const auto fitsOneLine = widthAt (text, oneLine) <= available;
    g.setColour (colour);

    // Leading spaces show the row's depth. They come off for the split and go back before both
    // lines, so the second line is indented like the first.
    const auto indent = text.substring (0, text.length() - text.trimStart().length());
    const auto [line1, line2] = TitleFitting::splitIntoTwoLines (text.trimStart());
    const auto twoLineRoom = (float) height / 2.0f - 1.0f;
    // Two lines need a break in the text and half a row of at least 9 after one pixel is taken
    // off: height 30 gives 14, while height 18 gives 8 and stays on one line.
    if ((! fitsOneLine || oneLine < font.getHeight()) && line1.isNotEmpty() && twoLineRoom >= 9.0f)
    {
        const auto wider = indent + (widthAt (line1, oneLine) >= widthAt (line2, oneLine) ? line1 : line2);
        const auto twoLine = fitFontHeight (wider, std::min (font.getHeight(), twoLineRoom), available);
        // Two lines win when the wider one fits and either gains size or saves a text that one
        // line would cut. With 11.5 on one line and 13 on two, two are drawn; at equal fitting
        // sizes the text stays on one.
        if (widthAt (wider, twoLine) <= available && (! fitsOneLine || twoLine > oneLine))
        {
            g.setFont (font.withHeight (twoLine));
            auto area = box;
            g.drawText (indent + line1, area.removeFromTop (height / 2), juce::Justification::bottomLeft, true);
            g.drawText (indent + line2, area, juce::Justification::topLeft, true);
            return;
        }
    }

    g.setFont (font.withHeight (oneLine));
    // A text still too wide at the smallest face ends in an ellipsis.
    g.drawText (text, box, juce::Justification::centredLeft, true);
}
} // namespace

// The list is held by reference and must outlive the model. Rows changed in place are seen at the
// next call, but the table has to be told to update its contents when their number changes.
PresetTableModel::PresetTableModel (Owner& panel, int tableNumber, const std::vector<TableRow>& rowList)
    : owner (panel), table (tableNumber), rows (rowList)
{
}

int PresetTableModel::getNumRows()
{
    return (int) rows.size();
}

void PresetTableModel::paintRowBackground (juce::Graphics& g, int rowNumber, int width, int height, bool rowIsSelected)
{
    // JUCE may ask for rows past the end of the list to fill the visible area; those stay
    // unpainted.
    if (! isValid (rowNumber))
        return;

    const auto& row = rows[(size_t) rowNumber];
    auto colour = rowNumber % 2 == 1 ? Browser::ROW_ODD : Browser::ROW_EVEN;

    // Tables 1 and 2 mark the row whose id equals the owner's choice and ignore the table's own
    // selection; the later tables follow rowIsSelected. In the pass tables the header test comes
    // before the selection test, so a selected header keeps its band colour.
    if (table == 1 && row.kind == Kind::Category && row.label == owner.getSelectedCategory())
        colour = Browser::ROW_SELECTED;
    else if (table == 2 && row.kind == Kind::Header && row.label == owner.getSelectedSubcategory())
        colour = Browser::ROW_SELECTED;
    else if (table == 3 && rowIsSelected)
        colour = Browser::ROW_SELECTED;
    else if (table >= 4 && row.kind == Kind::Header)
        colour = Browser::ROW_CATEGORY_BG;
    else if (table >= 4 && rowIsSelected)
        colour = Browser::ROW_SELECTED;

    g.fillAll (colour);

    if (table >= 4 && row.kind == Kind::Header)
    {
        g.setColour (Browser::ROW_CATEGORY_BORDER);
        g.drawLine (0.0f, (float) height - 1.0f, (float) width, (float) height - 1.0f);
    }
}

namespace
{
juce::String browserText (const char* key)
{
    return LocaleManager::getInstance().getString (key);
}

} // namespace

// Rows are compared by id and only the shown text is localised, so a change of language leaves
// selection intact. An id outside the list is returned unchanged.
juce::String PresetTableModel::rowIdText (const juce::String& id)
{
    static const std::pair<const char*, const char*> keys[] = {
        { "LIMITER", "presetpanel_category_limiter" },     { "GRAPHS", "presetpanel_category_graphs" },
        { "COLOR", "presetpanel_category_color" },         { "LIMITER PASS 1", "presetpanel_limiter_pass1" },
        { "LIMITER PASS 2", "presetpanel_limiter_pass2" }, { "Reset", "presetpanel_factory_reset_button" },
    };

    for (const auto& [rowId, key] : keys)
        if (id == rowId)
            return browserText (key);

    return id;
}

void PresetTableModel::paintCell (juce::Graphics& g, int rowNumber, int columnId, int width, int height, bool)
{
    // Blanking hides the texts only; the row backgrounds are still painted.
    if (! isValid (rowNumber) || owner.areTableTextsBlanked())
        return;

    const auto& row = rows[(size_t) rowNumber];

    if (table == 1 && row.kind == Kind::Category && columnId == 1)
    {
        const auto selected = row.label == owner.getSelectedCategory();
        drawCellText (g, rowIdText (row.label), selected ? TC::Text::PRIMARY : Browser::TEXT_PRODUCT, juce::Font (16.0f, juce::Font::bold), 10, 15, width,
                      height);
    }
    else if (table == 2 && row.kind == Kind::Header && columnId == 1)
    {
        const auto selected = row.label == owner.getSelectedSubcategory();
        drawCellText (g, owner.getDisplayNameForParameterGroup (row.label), selected ? TC::Text::PRIMARY : Browser::TEXT_CATEGORY,
                      juce::Font (14.0f, selected ? juce::Font::bold : juce::Font::plain), 10, 15, width, height);
    }
    else if (table == 3 && row.kind == Kind::Preset && columnId == 2)
    {
        const auto factory = row.info.isFactory;
        drawCellText (g, browserText (factory ? "presetpanel_source_factory" : "presetpanel_source_user"),
                      factory ? Browser::TEXT_SOURCE_FACTORY : Browser::TEXT_SOURCE_USER, juce::Font (12.0f, juce::Font::plain), 10, 20, width,
                      height);
    }
    else if (table == 3 && row.kind == Kind::Reset)
    {
        // A Reset row gets no name component, so its first column is painted here as well.
        if (columnId == 1)
            drawCellText (g, row.label, TC::Status::WARNING, juce::Font (13.0f, juce::Font::bold), 10, 20, width, height);
        else
            drawCellText (g, rowIdText ("Reset"), TC::Text::HINT, juce::Font (10.0f, juce::Font::bold), 4, 8, width, height);
    }
    else if (table >= 4 && columnId == 1)
    {
        // Two leading spaces for a group and six for a preset give the depth, which drawCellText
        // keeps when it breaks a line. The preset's name is in column 2, shown by a component.
        if (row.kind == Kind::Category)
            drawCellText (g, rowIdText (row.label), Browser::TEXT_PRODUCT, juce::Font (16.0f, juce::Font::bold), 10, 20, width, height);
        else if (row.kind == Kind::Header)
            drawCellText (g, "  " + owner.getDisplayNameForParameterGroup (row.label), Browser::TEXT_CATEGORY, juce::Font (13.0f, juce::Font::bold), 10, 20, width, height);
        else if (row.kind == Kind::Preset)
            drawCellText (g, "      " + owner.getDisplayNameForParameterGroup (row.info.category), Browser::TEXT_PRESET, juce::Font (14.0f, juce::Font::plain), 10, 20, width, height);
    }
}

// The row number is not checked here, so callers must pass a valid one, as refreshComponentForCell
// does.
juce::String PresetTableModel::nameCellText (int rowNumber) const
{
    const auto& info = rows[(size_t) rowNumber].info;

    // The pass tables name the empty category in the row's first column already.
    if (table >= 4 && info.name.startsWithChar ('['))
        return browserText ("presetpanel_no_presets_available");

    auto result = info.name;

    if (info.isFactory || info.profileLabel.isEmpty())
        return result;

    // The count includes this row, so 2 means that one other preset row, user or factory, has the
    // name. The whole list is scanned for each name cell that gets this far.
    const auto sameName = std::count_if (rows.begin(), rows.end(), [&info] (const TableRow& r) { return r.kind == Kind::Preset && r.info.name == info.name; });

    if (sameName > 1)
    {
        result << juce::String (juce::CharPointer_UTF8 ("  \xc2\xb7  ")) << info.profileLabel;

        if (info.dateText.isNotEmpty())
            result << juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 ")) << info.dateText;
    }

    return result;
}

juce::Component* PresetTableModel::refreshComponentForCell (int rowNumber, int columnId, bool, juce::Component* existing)
{
    const auto nameColumn = table == 3 ? 1 : 2;

    if (! isValid (rowNumber) || table < 3 || columnId != nameColumn || rows[(size_t) rowNumber].kind != Kind::Preset)
    {
        // The table hands over ownership of the existing component with this call: it must be
        // returned or deleted here, or it leaks. Deleting null does nothing.
        delete existing;
        return nullptr;
    }

    auto* label = dynamic_cast<ScrollingNameLabel*> (existing);

    if (label == nullptr)
    {
        delete existing;
        label = new ScrollingNameLabel();
        label->setHorizontalInsets (10, 10);
        label->setJustification (juce::Justification::centredLeft);
        label->setFont (owner.getCellFont());
        // The provider asks the owner each time it is called, so blanking needs no new label. It
        // holds the owner by reference, so the owner must outlive the label.
        label->setColourProvider ([&panel = owner] { return panel.areTableTextsBlanked() ? juce::Colours::transparentBlack : Browser::TEXT_PRESET; });
    }

    // Set on every call, because a reused label may have shown another row.
    label->setText (nameCellText (rowNumber));
    return label;
}

void PresetTableModel::cellClicked (int rowNumber, int, const juce::MouseEvent&)
{
    if (isValid (rowNumber))
        owner.cellClickedForTable (table, rowNumber);
}

void PresetTableModel::cellDoubleClicked (int rowNumber, int, const juce::MouseEvent&)
{
    if (isValid (rowNumber))
        owner.cellDoubleClickedForTable (table, rowNumber);
}

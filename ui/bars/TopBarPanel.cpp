/*
 * Runs the top bar: it shows the current preset and category in the pill, steps and picks presets,
 * handles undo, redo, copy and the state slots, and in the standalone application adds the mute
 * indicator and audio-settings button. The shown category lives in categoryDropdown's selected
 * row, and categoryIds gives that row its meaning. The rest is read from the parameter tree's
 * properties and the processor's product state. Listener callbacks go through
 * MessageThreadCall::run to an apply or handle method, which updates the selection first and the
 * pill's text after it. Sizes and visibility come from TopBarLayout in resized().
 */
#include "ui/bars/TopBarPanel.h"
#include "platform/pacing/MessageThreadCall.h"

#include "platform/files/PathConstants.h"
#include "presets/library/PresetDirectoryManager.h"
#include "presets/library/PresetFiles.h"
#include "presets/library/PresetLoader.h"
#include "presets/library/PresetTracking.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/bars/BarIcons.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/locale/TooltipStrings.h"
#include "ui/presets/PresetLoadHooks.h"
#include "ui/widgets/WidgetIcons.h"

#include <algorithm>

namespace TC = TemplateConstantsV2;

namespace
{
using SafeBar = juce::Component::SafePointer<TopBarPanel>;

// The category the user chose in the menu, kept in the parameter tree. It is separate from
// PresetTracking::category, which the bar compares with the shown category before it shows a
// preset name.
const juce::Identifier selectedPresetCategory { "selectedPresetCategory" };

constexpr int logoArtworkWidth = 1189, logoArtworkHeight = 249;

// The bar's wordmark: only its alpha is used, tinted with the text colour. Drawn once per process and kept
// in the image cache.
juce::Image logoArtwork()
{
    // The image cache is shared by the whole process, so no other image may use this key.
    constexpr juce::int64 cacheKey = 0x42726973'6c6f676fLL;

    if (auto cached = juce::ImageCache::getFromHashCode (cacheKey); cached.isValid())
        return cached;

    juce::Image image (juce::Image::ARGB, logoArtworkWidth, logoArtworkHeight, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);

    // A ceiling line over a peak that it flattens: the limiter's job in one mark.
    juce::Path mark;
    mark.startNewSubPath (12.0f, 190.0f);
    mark.lineTo (70.0f, 190.0f);
    mark.lineTo (105.0f, 60.0f);
    mark.lineTo (140.0f, 60.0f);
    mark.lineTo (175.0f, 190.0f);
    mark.lineTo (228.0f, 190.0f);
    g.strokePath (mark, juce::PathStrokeType (22.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.fillRoundedRectangle (20.0f, 22.0f, 200.0f, 16.0f, 8.0f);

    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 170.0f, juce::Font::bold));
    g.drawFittedText ("BRISOLAN", 262, 20, logoArtworkWidth - 270, 210, juce::Justification::centredLeft, 1, 1.0f);

    juce::ImageCache::addImageToCache (image, cacheKey);
    return image;
}

juce::String svg (const char* path)
{
    return WidgetIcons::makeSvg (path);
}

// One row per category: either table (translated) or fixedText (the same in all languages) is set
// and the other is null. The ids are upper case because toTitleCaseCategory() compares them with
// an upper-cased id.
struct CategoryText
{
    const char* id;
    const char* const* table;
    const char* fixedText;
};

const CategoryText categoryTexts[] = {
    { "META_PRESET", LocaleStrings::presetcategory_meta_preset, nullptr },
    { "TESK_FULL_PRESET", LocaleStrings::presetcategory_tesk_full_preset, nullptr },
    { "MACRO_PRESET", LocaleStrings::presetcategory_macro_preset, nullptr },
    { "MOOD_PRESET", LocaleStrings::presetcategory_mood_preset, nullptr },
    { "CROSSFEED", nullptr, "Crossfeed Preset" },
    { "POSTDSPEQ", nullptr, "PostDSPEQ Preset" },
    { "GRAPHS_FULL", LocaleStrings::presetcategory_graphs_full, nullptr },
    { "GRAPHS_SPLIT", LocaleStrings::presetcategory_graphs_split, nullptr },
    { "COLOR", LocaleStrings::presetcategory_color, nullptr },
    { "FULL_STATE", LocaleStrings::presetcategory_limiter_full_state, nullptr },
    { "IXEN_PASS1_L1", LocaleStrings::presetcategory_ixen_pass1_l1, nullptr },
    { "IXEN_PASS1_L2", LocaleStrings::presetcategory_ixen_pass1_l2, nullptr },
    { "SIMPLE_L1", LocaleStrings::presetcategory_simple_l1, nullptr },
    { "SIMPLE_L2", LocaleStrings::presetcategory_simple_l2, nullptr },
    { "STANDARD_L1", LocaleStrings::presetcategory_standard_l1, nullptr },
    { "STANDARD_L2", LocaleStrings::presetcategory_standard_l2, nullptr },
    { "ENHANCED_L1", LocaleStrings::presetcategory_enhanced_l1, nullptr },
    { "ENHANCED_L2", LocaleStrings::presetcategory_enhanced_l2, nullptr },
    { "GLOBAL_COLUMN", LocaleStrings::presetcategory_global_column, nullptr },
    { "MULTIBAND_COLUMN", LocaleStrings::presetcategory_multiband_column, nullptr },
    { "SOFT_COLUMN", LocaleStrings::presetcategory_soft_column, nullptr },
    { "OUTPUT_COLUMN", LocaleStrings::presetcategory_soft_column, nullptr },
    { "SOFT_LEGACY", LocaleStrings::presetcategory_soft_legacy, nullptr },
    { "SOFT_MVP2", LocaleStrings::presetcategory_soft_mvp2, nullptr },
    { "SAFETY_COLUMN", LocaleStrings::presetcategory_safety_column, nullptr },
    { "METER_CONTAINER", LocaleStrings::presetcategory_meter_container, nullptr },
    { "DRIVE_REDUCTION", LocaleStrings::presetcategory_drive_reduction, nullptr },
    { "ADAPT_IN", LocaleStrings::presetcategory_adapt_in, nullptr },
    { "EQ_FULL", LocaleStrings::presetcategory_eq_full, nullptr },
    { "HC_BASE", LocaleStrings::presetcategory_hc_base, nullptr },
    { "PROFILE", LocaleStrings::presetcategory_profile, nullptr },
    { "MBE_REF", LocaleStrings::presetcategory_mbe_ref, nullptr },
    { "MBE_HTB", LocaleStrings::presetcategory_mbe_htb, nullptr },
    { "MBE_MSM", LocaleStrings::presetcategory_mbe_msm, nullptr },
    { "MBE_MSS", LocaleStrings::presetcategory_mbe_mss, nullptr },
    { "MBE_MS", LocaleStrings::presetcategory_mbe_ms, nullptr },
    { "MBE_LRP", LocaleStrings::presetcategory_mbe_lrp, nullptr },
    { "MBE_LRL", LocaleStrings::presetcategory_mbe_lrl, nullptr },
    { "MBE_LRR", LocaleStrings::presetcategory_mbe_lrr, nullptr },
    { "MBE_CR", LocaleStrings::presetcategory_mbe_cr, nullptr },
};
} // namespace

//==============================================================================
TopBarPanel::TopBarPanel (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& processorToUse)
    : parameterTree (state),
      processor (processorToUse),
      standalone (processorToUse.wrapperType == juce::AudioProcessor::wrapperType_Standalone),
      loadHooks (PresetLoadHooks::forProcessor (processorToUse))
{
    LocaleManager::getInstance().addLocaleListener (this);

    logoImage = std::make_unique<juce::DrawableImage>();
    refreshLogoImage();
    addAndMakeVisible (*logoImage);

    addAndMakeVisible (titleLabel);
    titleLabel.setText (LocaleManager::getInstance().getString ("topbarpanel_plugin_title"), juce::dontSendNotification);
    titleLabel.setFont (juce::Font (TopBarLayout::titleFontHeight, juce::Font::bold));
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setColour (juce::Label::textColourId, TC::Text::PRIMARY);

    bypassButton = std::make_unique<ToggleIconButtonComponent>();
    addAndMakeVisible (*bypassButton);
    bypassButton->setName ("BYPASS");
    bypassButton->setIconFromSvg (svg (BarIcons::blockPath));
    bypassButton->setIconInset (6.0f);
    bypassButton->setClickingTogglesState (true);

    // Without a "bypass" parameter the button is still shown but stays unattached.
    if (state.getParameter ("bypass") != nullptr)
        bypassAttachment = std::make_unique<RelayedButtonAttachment> (state, "bypass", *bypassButton);

    setBorderThickness (1.4f);

    // Not added as a child here: it holds the selected category, while the user picks from the
    // popup menu built in showPresetCategoryPopupMenu().
    categoryDropdown = std::make_unique<RoundedDropDownContainer> ("presetCategory");
    categoryDropdown->setFontHeight (14.0f);

    categoryMenuLookAndFeel = std::make_unique<PresetCategoryMenuLookAndFeel>();
    PresetCategoryMenuLookAndFeel::applyMenuColours (*categoryMenuLookAndFeel);

    setupPresetCategoryDropdown();

    presetPill = std::make_unique<HorizontalButtonWDualToggle> (LocaleManager::getInstance().getString ("topbarpanel_preset"));
    presetPill->setLabelFontHeight (16.0f);
    // A click on the pill's body is an action, not a state: it reaches buttonClicked(), which asks
    // for the preset library.
    presetPill->setClickingTogglesState (false);
    presetPill->setUpArrowVisible (true);
    presetPill->setDownArrowVisible (true);
    presetPill->setMenuToggleVisible (true);
    presetPill->setProductStateButtonsVisible (true);
    presetPill->refreshThemeColours();
    addAndMakeVisible (*presetPill);
    presetPill->addListener (this);

    // The pill's callbacks hold a safe pointer, which turns null when the bar is deleted, so a
    // late call does nothing.
    SafeBar safeThis (this);
    presetPill->onUpArrowToggle = [safeThis] (bool on)
    {
        if (safeThis != nullptr)
            safeThis->onStepArrow (on, -1);
    };
    presetPill->onDownArrowToggle = [safeThis] (bool on)
    {
        if (safeThis != nullptr)
            safeThis->onStepArrow (on, +1);
    };
    presetPill->onMenuToggle = [safeThis] (bool on)
    {
        if (safeThis != nullptr)
            safeThis->onCategoryArrow (on);
    };
    presetPill->onProductStateAction = [safeThis] (HorizontalButtonWDualToggle::ProductStateActionButton action)
    {
        if (safeThis != nullptr)
            safeThis->handleProductStateAction ((int) action);
    };

    followStateTree();
    processor.addProductStateActionListener (this);

    updatePresetButtonText();
    updateProductStateActionButtonStates();

    if (standalone)
        buildStandaloneItems();

    // Runs after the optional standalone items exist, so that applyLocale() can name them as well;
    // it also needs the pill, the bypass button and the drop-down.
    localeChanged();
}

TopBarPanel::~TopBarPanel()
{
    // The bar leaves every listener list it joined before its members go, since a notification
    // after that would reach a dead object.
    processor.removeProductStateActionListener (this);
    LocaleManager::getInstance().removeLocaleListener (this);

    if (inputMute != nullptr)
        inputMute->removeMuteInputListener (this);

    watchedState.removeListener (this);

    presetPill->onUpArrowToggle = nullptr;
    presetPill->onDownArrowToggle = nullptr;
    presetPill->onMenuToggle = nullptr;
    presetPill->onProductStateAction = nullptr;
    onAudioSettingsOpen = nullptr;
    onAudioSettingsClose = nullptr;

    // The attachment was given a reference to bypassButton, so it is released while the button
    // still exists.
    bypassAttachment.reset();
}

// A missing property reads as an empty string, which the callers treat as "not set".
juce::String TopBarPanel::stateText (const juce::Identifier& property) const
{
    return parameterTree.state.getProperty (property).toString();
}

//==============================================================================
void TopBarPanel::paint (juce::Graphics& g)
{
    RoundedPanelBase::paint (g);
}

void TopBarPanel::resized()
{
    TopBarLayout::Input in;
    in.width = getWidth();
    in.height = getHeight();

    const auto muteText = muteIndicatorLabel.getText();
    // The text, not the visibility, tells whether the input is muted: the layout may hide the
    // label on a narrow bar, and the text left in it brings it back when the bar grows.
    in.hasMute = standalone && muteText.isNotEmpty();
    in.muteTextWidth = in.hasMute ? muteIndicatorLabel.getFont().getStringWidthFloat (muteText) : 0.0f;
    in.hasAudioButton = audioSettingsButton != nullptr;

    if (logoImage != nullptr)
    {
        const auto& image = logoImage->getImage();
        in.logoImageWidth = image.isValid() ? image.getWidth() : 0;
        in.logoImageHeight = image.isValid() ? image.getHeight() : 0;
    }

    // Measured at the full 24 pt and not in the label's present font. A font shrunk by an earlier
    // layout would give too small a width, and the scaling in TopBarLayout would start from the
    // wrong size.
    in.titleTextWidth = juce::Font (TopBarLayout::titleFontHeight, juce::Font::bold).getStringWidthFloat (titleLabel.getText());

    const auto layout = TopBarLayout::compute (in);

    const auto place = [] (juce::Component& component, const TopBarLayout::Item& item)
    {
        // A hidden component keeps its old bounds; they are set again when it is next shown.
        component.setVisible (item.visible);

        if (item.visible)
            component.setBounds (item.bounds);
    };

    if (logoImage != nullptr)
    {
        logoImage->setVisible (layout.logo.visible);

        // The image is scaled to fit with its proportions kept, at the left and centred in height.
        if (layout.logo.visible)
            logoImage->setTransformToFit (layout.logo.bounds.toFloat(), juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid);
    }

    place (titleLabel, layout.title);

    if (layout.title.visible)
    {
        const juce::Font font (layout.titleFontHeight, juce::Font::bold);

        if (titleLabel.getFont() != font)
            titleLabel.setFont (font);
    }

    place (*presetPill, layout.pill);
    place (*bypassButton, layout.bypass);

    if (standalone)
        place (muteIndicatorLabel, layout.mute);

    if (audioSettingsButton != nullptr)
    {
        place (*audioSettingsButton, layout.audioButton);

        // With the button gone the user could no longer close the drawer from the bar, so an open
        // drawer is closed along with it.
        if (! layout.audioButton.visible)
            closeAudioSettingsPanelIfUnavailable();
    }
}

//==============================================================================
void TopBarPanel::refreshLogoImage()
{
    if (logoImage == nullptr)
        return;

    // The artwork comes from the cache and is shared, so the tint goes into a new image and the
    // source is only read.
    const auto source = logoArtwork();
    juce::Image tinted;

    if (source.isValid())
    {
        tinted = juce::Image (juce::Image::ARGB, source.getWidth(), source.getHeight(), true);
        const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData out (tinted, juce::Image::BitmapData::writeOnly);
        const auto text = TC::Text::PRIMARY;

        for (int y = 0; y < source.getHeight(); ++y)
            for (int x = 0; x < source.getWidth(); ++x)
            {
                const auto alpha = source.hasAlphaChannel() ? in.getPixelColour (x, y).getAlpha() : (juce::uint8) 255;
                // Keeps the source's alpha and replaces its colour: a half-covered edge pixel with
                // alpha 128 becomes the text colour at alpha 128, so edges stay smooth in any
                // theme.
                out.setPixelColour (x, y, alpha == 0 ? juce::Colours::transparentBlack : text.withAlpha (alpha));
            }
    }

    // If there was no usable artwork this sets a null image; resized() then passes a size of 0 and
    // the layout leaves the logo out.
    logoImage->setImage (tinted);
    repaint();
}

void TopBarPanel::localeChanged()
{
    MessageThreadCall::run (*this, [] (TopBarPanel& bar) { bar.applyLocale(); });
}

void TopBarPanel::applyLocale()
{
    auto& locale = LocaleManager::getInstance();
    titleLabel.setText (locale.getString ("topbarpanel_plugin_title"), juce::dontSendNotification);
    bypassButton->setName (LocaleStrings::getLocalizedText (LocaleStrings::topbarpanel_bypass_name, parameterTree));

    if (audioSettingsButton != nullptr)
    {
        const auto text = locale.getString ("top_bar_audio_settings_button1");
        audioSettingsButton->setName (text);
        audioSettingsButton->setTooltip (text);
    }

    if (standalone && muteIndicatorLabel.isVisible())
        muteIndicatorLabel.setText (locale.getString ("mute_input_indicator"), juce::dontSendNotification);

    presetPill->setName (LocaleStrings::getLocalizedText (LocaleStrings::topbarpanel_preset_name, parameterTree));

    const auto tip = [this] (const char* const* table) { return TooltipStrings::getTooltipText (table, parameterTree); };
    bypassButton->setTooltip (tip (TooltipStrings::topbar_bypass));
    presetPill->setTooltip (tip (TooltipStrings::topbar_preset));
    presetPill->menuToggleTooltip = tip (TooltipStrings::topbar_preset_category);
    presetPill->upArrowTooltip = tip (TooltipStrings::topbar_preset_previous);
    presetPill->downArrowTooltip = tip (TooltipStrings::topbar_preset_next);
    presetPill->productStateTooltips[HorizontalButtonWDualToggle::Undo] = tip (TooltipStrings::topbar_product_state_undo);
    presetPill->productStateTooltips[HorizontalButtonWDualToggle::Redo] = tip (TooltipStrings::topbar_product_state_redo);
    presetPill->productStateTooltips[HorizontalButtonWDualToggle::Copy] = tip (TooltipStrings::topbar_product_state_copy);
    presetPill->productStateTooltips[HorizontalButtonWDualToggle::SlotA] = tip (TooltipStrings::topbar_product_state_slot_a);
    presetPill->productStateTooltips[HorizontalButtonWDualToggle::SlotB] = tip (TooltipStrings::topbar_product_state_slot_b);
    presetPill->productStateTooltips[HorizontalButtonWDualToggle::SlotC] = tip (TooltipStrings::topbar_product_state_slot_c);
    presetPill->productStateTooltips[HorizontalButtonWDualToggle::SlotD] = tip (TooltipStrings::topbar_product_state_slot_d);
    categoryDropdown->setTooltip (tip (TooltipStrings::topbar_preset_category));

    // The list holds translated labels, so it is rebuilt before the pill's text is made. resized()
    // follows because a title of another length changes the layout.
    setupPresetCategoryDropdown();
    updatePresetButtonText();
    resized();
    repaint();
}

void TopBarPanel::refreshThemeColours()
{
    if (titleLabel.findColour (juce::Label::textColourId) != TC::Text::PRIMARY)
        titleLabel.setColour (juce::Label::textColourId, TC::Text::PRIMARY);

    muteIndicatorLabel.setColour (juce::Label::textColourId, TC::Status::ATTENTION);
    PresetCategoryMenuLookAndFeel::applyMenuColours (*categoryMenuLookAndFeel);
    categoryDropdown->refreshThemeColours();
    presetPill->refreshThemeColours();
    bypassButton->refreshThemeColours();

    if (audioSettingsButton != nullptr)
        audioSettingsButton->refreshThemeColours();

    // The tint is baked into the logo's pixels, so a new text colour needs a new image.
    refreshLogoImage();
    repaint();
}

//==============================================================================
void TopBarPanel::buttonClicked (juce::Button* button)
{
    if (button == presetPill.get())
        openPresetOverlay();
}

// A ValueTree listener also hears changes in child trees, so many unrelated properties arrive
// here; handleStateProperty() ignores all but four. The identifier is captured by value, so the
// work does not depend on the caller's reference.
void TopBarPanel::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    MessageThreadCall::run (*this, [property] (TopBarPanel& bar) { bar.handleStateProperty (property); });
}

// A state load or a restored slot replaces the parameter tree's state object; the bar then listens to the
// new one (the processor tells its product-state listeners after every such replacement).
void TopBarPanel::followStateTree()
{
    // Comparing two ValueTrees asks whether they refer to the same underlying object, not whether
    // their contents match. A replaced state is therefore noticed even if it holds equal values.
    if (watchedState == parameterTree.state)
        return;

    // Has to come before the assignment, which would make watchedState refer to the new tree and
    // leave the bar without a handle to the old one.
    watchedState.removeListener (this);
    watchedState = parameterTree.state;
    watchedState.addListener (this);
}

void TopBarPanel::handleStateProperty (const juce::Identifier& property)
{
    if (property == PresetTracking::name || property == PresetTracking::dirty)
    {
        updatePresetButtonText();
    }
    else if (property == PresetTracking::category || property == selectedPresetCategory)
    {
        // Reads the property that changed, so whichever of the two category properties was written
        // last decides the selection. The pill's text follows because it is built from the
        // selected row.
        selectCategoryIfListed (stateText (property).toUpperCase());
        updatePresetButtonText();
    }
}

// Only a category row is ever selected: an id that is not listed, or a header, leaves the selection alone.
void TopBarPanel::selectCategoryIfListed (const juce::String& upperCaseId)
{
    for (int i = 0; i < categoryIds.size(); ++i)
        if (categoryIds[i].toUpperCase() == upperCaseId && ! isHeaderId (categoryIds[i]))
        {
            selectCategoryRow (categoryIds[i]);
            return;
        }
}

// The index in categoryIds is used directly as the drop-down's row, so both lists must have the
// same order and include the headers. The id is matched exactly here, while
// selectCategoryIfListed() ignores case before calling this.
void TopBarPanel::selectCategoryRow (const juce::String& id)
{
    const auto index = categoryIds.indexOf (id);

    if (index < 0)
        return;

    categoryDropdown->setSelectedItemIndex (index);
    categoryDropdown->syncComboThemeColours();
    categoryDropdown->scheduleAsyncComboThemeSync();
}

//==============================================================================
juce::String TopBarPanel::getSelectedCategoryText() const
{
    if (categoryDropdown != nullptr)
    {
        const auto index = categoryDropdown->getComboBox().getSelectedItemIndex();

        // Guards against no selection (-1), a row outside the list and a header. In those cases
        // the full-state category below stands in, so callers always get an id to work with.
        if (index >= 0 && index < categoryIds.size() && ! isHeaderId (categoryIds[index]))
            return categoryIds[index].toUpperCase();
    }

    return "FULL_STATE";
}

// An id without a row in categoryTexts gives an empty string. A category added to the directory
// manager's list therefore needs a row there to have a label.
juce::String TopBarPanel::toTitleCaseCategory (const juce::String& groupId) const
{
    const auto id = groupId.toUpperCase();

    for (const auto& entry : categoryTexts)
        if (id == entry.id)
            return entry.table != nullptr ? LocaleStrings::getLocalizedText (entry.table, parameterTree) : juce::String (entry.fixedText);

    return {};
}

void TopBarPanel::setupPresetCategoryDropdown()
{
    if (categoryDropdown == nullptr)
        return;

    // Must be read before categoryIds is cleared, because the selected row is translated through
    // that list.
    const auto previous = getSelectedCategoryText();
    auto current = stateText (PresetTracking::category).toUpperCase();

    categoryIds.clear();
    juce::StringArray labels;

    categoryIds.add ("--LIMITER--");
    labels.add ("-- LIMITER --");

    // Ids and labels are added in pairs, which keeps row numbers equal in both lists;
    // showPresetCategoryPopupMenu() and selectCategoryRow() rely on it.
    for (const auto& id : PresetDirectoryManager::getAllCategories())
    {
        categoryIds.add (id);
        labels.add (toTitleCaseCategory (id));
    }

    categoryIds.add ("--GRAPHS--");
    labels.add ("-- GRAPHS --");

    for (const auto* id : { "GRAPHS_FULL", "GRAPHS_SPLIT" })
    {
        categoryIds.add (id);
        labels.add (toTitleCaseCategory (id));
    }

    categoryLabels = labels;
    categoryDropdown->setItems (categoryLabels);

    // The drop-down selects its first row, a header, when given items: move to a real category at once.
    selectCategoryRow ("FULL_STATE");
    // The last match wins: the category stored in the state beats the earlier selection, which
    // beats FULL_STATE. If the state names no listed category, the user's earlier row survives the
    // rebuild.
    selectCategoryIfListed (previous);
    selectCategoryIfListed (current);
}

void TopBarPanel::updatePresetButtonText()
{
    const auto category = getSelectedCategoryText();
    const auto label = toTitleCaseCategory (category) + ":";
    juce::String name;

    // The name is shown only if the loaded preset belongs to the category on display and its file
    // is one that category would list. Otherwise the pill shows the category label and a colon
    // alone, as after browsing to another category without loading anything.
    if (stateText (PresetTracking::category).toUpperCase() == category && currentPresetIsListed (category))
        name = stateText (PresetTracking::name);

    const auto text = name.isNotEmpty() ? label + " " + name : label;

    if (presetPill == nullptr)
        return;

    if (presetPill->getButtonText() != text)
    {
        presetPill->setButtonText (text);
        presetPill->repaint();
    }

    // Unsaved changes dim the label. A missing property counts as unchanged.
    presetPill->setLabelDimmed ((bool) parameterTree.state.getProperty (PresetTracking::dirty, false));
}

// The current preset's own file answers for the category's list, so the pill never lists a library (the
// bar is built at every start and follows every load, with a library of any size). A name without its file
// (a load sets the name before the file) has nothing to be checked against and is shown as it is.
bool TopBarPanel::currentPresetIsListed (const juce::String& category)
{
    const auto path = stateText (PresetTracking::filePath);

    if (path.isEmpty())
        return true;

    // juce::File expects an absolute path, so other strings are turned away before a File is made
    // from them.
    if (! juce::File::isAbsolutePath (path))
        return false;

    const juce::File file (path);

    if (! file.hasFileExtension ("xml") || ! PresetFiles::isRegularFile (file))
        return false;

    const auto passes = foldersOfCategory (category);
    // Compares the file's direct parent with at most two folders, so a preset in a subfolder does
    // not match. The source filter counts too: with factory presets filtered out, a loaded factory
    // preset loses its name in the pill.
    return std::any_of (passes.begin(), passes.end(), [&file] (const auto& pass) { return file.getParentDirectory() == pass.folder; });
}

std::vector<PresetFolderListing::Folder> TopBarPanel::foldersOfCategory (const juce::String& categoryToList)
{
    auto& folders = PresetDirectoryManager::getInstance();
    folders.ensureDirectoriesExist();

    // A filter of 1 leaves the factory folder, 2 leaves the user folder, and any other value,
    // including the 0 used without a callback, gives both with the factory folder first.
    const auto filter = presetSourceFilter ? presetSourceFilter() : 0;
    const auto category = categoryToList.toUpperCase();
    std::vector<PresetFolderListing::Folder> passes;

    for (const auto isFactory : { true, false })
    {
        if ((isFactory && filter == 2) || (! isFactory && filter == 1))
            continue;

        juce::File folder;

        // Graph and colour presets live in shared folders with their own paths; other categories
        // ask the directory manager for the group's folder.
        if (category == "GRAPHS_FULL" || category == "GRAPHS_SPLIT")
        {
            PathConstants::ensureSharedGraphsDirectoryExists();
            const auto* mode = category == "GRAPHS_FULL" ? "FULL" : "SPLIT";
            folder = isFactory ? PathConstants::getSharedGraphsFactoryDirectory (mode) : PathConstants::getSharedGraphsUserDirectory (mode);
        }
        else if (category.equalsIgnoreCase ("COLOR"))
        {
            PathConstants::ensureSharedColorDirectoryExists();
            folder = isFactory ? PathConstants::getSharedColorFactoryDirectory() : PathConstants::getSharedColorUserDirectory();
        }
        else
        {
            folder = folders.getDirectoryForGroup (category, isFactory);
        }

        passes.push_back ({ folder, isFactory });
    }

    return passes;
}

std::vector<TopBarPanel::PresetEntry> TopBarPanel::collectPresetsForCategory (const juce::String& category)
{
    return presetListing.list (foldersOfCategory (category), category.toUpperCase() == "FULL_STATE");
}

void TopBarPanel::openPresetOverlay()
{
    // The library drawer and the browser belong to the editor, which always sets this toggle.
    if (onPresetLibraryToggle)
        onPresetLibraryToggle();
}

//==============================================================================
void TopBarPanel::onStepArrow (bool on, int direction)
{
    // The arrow works as a push button although it reports on and off: switching on makes the
    // step, and off is ignored so that the reset below cannot cause a second one.
    if (! on)
        return;

    stepPreset (direction);

    if (presetPill == nullptr)
        return;

    // Checked after the step, and touched only if still on, so the arrow does not stay lit.
    if (direction < 0 ? presetPill->getUpArrowState() : presetPill->getDownArrowState())
    {
        if (direction < 0)
            presetPill->setUpArrowState (false);
        else
            presetPill->setDownArrowState (false);

        presetPill->repaint();
    }
}

void TopBarPanel::stepPreset (int direction)
{
    const auto category = getSelectedCategoryText();
    const auto entries = collectPresetsForCategory (category);

    if (entries.empty())
    {
        // An arrow with nothing to step to says so in the pill for a moment.
        if (presetPill != nullptr)
        {
            presetPill->setButtonText (toTitleCaseCategory (category) + ": "
                                       + LocaleManager::getInstance().getString ("presetpanel_no_presets_available"));
            presetPill->repaint();
            presetTextReturn.start (2500);
        }
        return;
    }

    const auto name = stateText (PresetTracking::name);
    const auto path = stateText (PresetTracking::filePath);
    const auto n = (int) entries.size();
    auto current = -1;

    // The path is tried first because it names one file, while a factory and a user preset may
    // share a display name. The name is the fallback when the path is empty or no longer in the
    // list.
    if (path.isNotEmpty())
        for (int i = 0; i < n && current < 0; ++i)
            if (entries[(size_t) i].file.getFullPathName() == path)
                current = i;

    if (current < 0)
        for (int i = 0; i < n && current < 0; ++i)
            if (entries[(size_t) i].displayName == name)
                current = i;

    auto position = current < 0 ? 0 : current;

    // Tries at most n entries, so the search ends even if none of them loads.
    for (int attempt = 0; attempt < n; ++attempt)
    {
        // Wraps at both ends. The second + n is needed because % keeps the sign in C++: from 0
        // upwards with n = 5, -1 % 5 is -1, and (-1 + 5) % 5 gives 4.
        const auto candidate = ((position + direction) % n + n) % n;
        const auto& entry = entries[(size_t) candidate];

        // Skips the preset already loaded, except where it is the only one, which is then loaded
        // again. An entry that fails to load is passed over and the search goes on from it in the
        // same direction.
        if ((entry.file.getFullPathName() != path || n == 1) && loadPresetForCategory (entry, category))
        {
            updatePresetButtonText();
            return;
        }

        position = candidate;
    }
}

bool TopBarPanel::loadPresetForCategory (const PresetEntry& entry, const juce::String& category)
{
    // The strip lists no colour presets: a step never recolours the editor.
    if (category.equalsIgnoreCase ("COLOR"))
        return false;

    // The result tells stepPreset() whether to stop here or try the next entry.
    return PresetLoader::load ({ entry.file, category, entry.displayName, true }, parameterTree, loadHooks).success;
}

//==============================================================================
void TopBarPanel::onCategoryArrow (bool on)
{
    if (! on)
        return;

    if (categoryMenuOpen)
    {
        // The menu is shown asynchronously, so a second press can come while it is still open;
        // that press closes it instead of opening another.
        juce::PopupMenu::dismissAllActiveMenus();
        categoryMenuOpen = false;
    }
    else
    {
        categoryMenuOpen = true;
        showPresetCategoryPopupMenu();
    }

    if (presetPill != nullptr && presetPill->getMenuToggleState())
    {
        // Turned off again after each press, so the next press reports on once more. Whether the
        // menu is open is kept in categoryMenuOpen, not in the button.
        presetPill->setMenuToggleState (false);
        presetPill->repaint();
    }
}

void TopBarPanel::showPresetCategoryPopupMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (categoryMenuLookAndFeel.get());
    const auto current = getSelectedCategoryText();
    // Holds the selectable rows without the headers, so its indices differ from those of
    // categoryIds.
    juce::StringArray itemIds;

    for (int i = 0; i < categoryIds.size(); ++i)
    {
        const auto label = i < categoryLabels.size() ? categoryLabels[i] : toTitleCaseCategory (categoryIds[i]);

        if (isHeaderId (categoryIds[i]))
        {
            menu.addSectionHeader (label);
            continue;
        }

        const auto id = categoryIds[i].toUpperCase();
        // Item ids start at 1 because JUCE reports 0 for a menu closed without a choice. The first
        // category gets id 1 and is found again as itemIds[0].
        menu.addItem (itemIds.size() + 1, label, true, id == current);
        itemIds.add (id);
    }

    const auto pillBounds = presetPill->getScreenBounds();
    auto* top = getTopLevelComponent();

    // The target is a 1 px strip along the pill's lower edge, so the menu lines up with the pill
    // and opens next to that edge. The top-level component becomes the parent unless that is the
    // bar itself, which would put the menu inside the bar.
    const auto options = juce::PopupMenu::Options()
                             .withTargetScreenArea ({ pillBounds.getX(), pillBounds.getBottom(), pillBounds.getWidth(), 1 })
                             .withParentComponent (top != this ? top : nullptr)
                             .withMinimumWidth (180)
                             .withMaximumNumColumns (1);

    // The callback runs after this method has returned: the ids are copied into it, and the bar is
    // held by a safe pointer because it may be deleted while the menu is open.
    menu.showMenuAsync (options, [safeThis = SafeBar (this), itemIds] (int result)
    {
        if (safeThis == nullptr)
            return;

        // Cleared for every outcome, a dismissal included, or the next press of the arrow would
        // only try to close a menu that is gone.
        safeThis->categoryMenuOpen = false;

        if (result >= 1 && result <= itemIds.size())
            safeThis->chooseCategoryFromMenu (itemIds[result - 1]);
    });
}

void TopBarPanel::chooseCategoryFromMenu (const juce::String& upperCaseId)
{
    // Written without an undo manager, so browsing categories adds no undo step there. A changed
    // value also comes back through valueTreePropertyChanged().
    parameterTree.state.setProperty (selectedPresetCategory, upperCaseId, nullptr);

    // The property may already hold this id (and so notify nobody) while the strip shows another category
    // after a preset load: the choice must take effect all the same.
    selectCategoryIfListed (upperCaseId);
    updatePresetButtonText();
}

//==============================================================================
void TopBarPanel::handleProductStateAction (int action)
{
    // Actions 0 to 3 double as slot indices. A slot press normally switches to that slot; after
    // Copy has armed the bar, it pastes the copied state into the slot instead and disarms, so one
    // copy serves one paste.
    if (action >= 0 && action <= 3)
    {
        if (productStateCopyArmed)
        {
            if (processor.getProductState().getInternalClipboard().isPresent())
                processor.pasteInternalClipboardIntoProductStateSlot (action);

            productStateCopyArmed = false;
        }
        else
        {
            processor.selectProductStateSlot (action);
        }
    }
    else if (action == HorizontalButtonWDualToggle::Copy)
    {
        // A second press of Copy cancels the pending paste.
        if (productStateCopyArmed)
        {
            productStateCopyArmed = false;
        }
        else
        {
            // Arms only if the internal copy succeeded, since the paste reads from that clipboard.
            // The system clipboard gets the state as well, but its outcome does not affect arming.
            productStateCopyArmed = processor.copyLiveProductStateToInternalClipboard ("Top bar copy");
            processor.copyLiveProductStateToSystemClipboard ("Top bar copy");
        }
    }
    else if (action == HorizontalButtonWDualToggle::Undo)
    {
        processor.undoProductState();
    }
    else if (action == HorizontalButtonWDualToggle::Redo)
    {
        processor.redoProductState();
    }

    updateProductStateActionButtonStates();
}

void TopBarPanel::updateProductStateActionButtonStates()
{
    if (presetPill == nullptr)
        return;

    const auto& store = processor.getProductState();

    // The pushed values remember what the pill was last told, so that only differences are sent.
    // They stay true as long as nothing else sets these states on the pill; until displayPushed is
    // set, everything is sent once.
    if (! displayPushed || pushedCopyArmed != productStateCopyArmed)
    {
        presetPill->setCopyArmed (productStateCopyArmed);
        pushedCopyArmed = productStateCopyArmed;
    }

    if (! displayPushed || pushedActiveSlot != store.getActiveSlot())
    {
        presetPill->setCurrentSlot (store.getActiveSlot());
        pushedActiveSlot = store.getActiveSlot();
    }

    for (int slot = 0; slot < 4; ++slot)
    {
        const auto filled = store.getSlot (slot).isPresent();

        if (! displayPushed || pushedSlotFilled[(size_t) slot] != filled)
        {
            presetPill->setSlotHasState (slot, filled);
            pushedSlotFilled[(size_t) slot] = filled;
        }
    }

    displayPushed = true;
}

void TopBarPanel::productStateActionStateChanged()
{
    MessageThreadCall::run (*this, [] (TopBarPanel& bar) { bar.applyProductState(); });
}

// The tree has to be followed first, because an action may have put a new state object in place
// and the bar would otherwise miss its later changes. The category the user chose goes before the
// loaded preset's, which is used when no choice is stored. The selection is set before the pill's
// text, which depends on it.
void TopBarPanel::applyProductState()
{
    followStateTree();

    auto category = stateText ("selectedPresetCategory").toUpperCase();

    if (category.isEmpty())
        category = stateText (PresetTracking::category).toUpperCase();

    if (category.isNotEmpty())
        selectCategoryIfListed (category);

    updatePresetButtonText();
    updateProductStateActionButtonStates();
}

//==============================================================================
void TopBarPanel::buildStandaloneItems()
{
    auto& locale = LocaleManager::getInstance();

    audioSettingsButton = std::make_unique<ToggleIconButtonComponent>();
    audioSettingsButton->setName (locale.getString ("top_bar_audio_settings_button1"));
    audioSettingsButton->setClickingTogglesState (true);
    audioSettingsButton->setIconFromSvg (svg (BarIcons::settingsPath));
    audioSettingsButton->setIconInset (6.0f);
    audioSettingsButton->setTooltip (locale.getString ("top_bar_audio_settings_button1"));
    audioSettingsButton->onClick = [safeThis = SafeBar (this)]
    {
        if (safeThis == nullptr)
            return;

        auto& bar = *safeThis;

        // JUCE flips the toggle before it calls onClick, so the state read here is the new one: on
        // means the user has just asked for the drawer.
        if (bar.audioSettingsButton->getToggleState())
        {
            // Without a drawer to open, the button must not claim one is open.
            if (bar.onAudioSettingsOpen)
                bar.onAudioSettingsOpen();
            else
                bar.setAudioSettingsButtonToggled (false);
        }
        else
        {
            bar.setAudioSettingsButtonToggled (false);

            if (bar.onAudioSettingsClose)
                bar.onAudioSettingsClose();
        }
    };
    addAndMakeVisible (*audioSettingsButton);

    muteIndicatorLabel.setFont (juce::Font (12.0f, juce::Font::plain));
    muteIndicatorLabel.setJustificationType (juce::Justification::centredRight);
    muteIndicatorLabel.setBorderSize ({ 0, 0, 0, 0 });
    muteIndicatorLabel.setColour (juce::Label::textColourId, TC::Status::ATTENTION);
    addAndMakeVisible (muteIndicatorLabel);
    muteIndicatorLabel.toBack();
    // Stays hidden until setInputMute() or a mute change reports a muted input.
    muteIndicatorLabel.setVisible (false);
}

void TopBarPanel::setInputMute (InputMuteSwitch* mute)
{
    // Plug-in instances ignore the call. Passing the present switch again does nothing, so the bar
    // is not registered twice.
    if (! standalone || mute == inputMute)
        return;

    if (inputMute != nullptr)
        inputMute->removeMuteInputListener (this);

    // A plain pointer that the bar does not own. The switch has to stay alive while it is set
    // here, since this method and the destructor call it to unregister; passing null detaches it.
    inputMute = mute;

    if (inputMute != nullptr)
        inputMute->addMuteInputListener (this);

    // A listener hears changes only, so the present state is fetched once by hand. With no switch
    // the input counts as not muted, which clears the indicator.
    applyMuteState (inputMute != nullptr && inputMute->isInputMuted());
    resized();
}

void TopBarPanel::applyMuteState (bool muted)
{
    // The text is emptied, not just hidden, because resized() takes a non-empty text as the sign
    // that the indicator needs room.
    muteIndicatorLabel.setText (muted ? LocaleManager::getInstance().getString ("mute_input_indicator") : juce::String(),
                                juce::dontSendNotification);
    muteIndicatorLabel.setVisible (muted);

    if (audioSettingsButton != nullptr)
        audioSettingsButton->setRippleEnabled (muted);
}

void TopBarPanel::muteInputStateChanged (bool isMuted)
{
    MessageThreadCall::run (*this, [isMuted] (TopBarPanel& bar)
    {
        bar.applyMuteState (isMuted);
        // Muting changes the width reserved at the right edge, so the pill and title may have to
        // move.
        bar.resized();
    });
}

void TopBarPanel::setAudioSettingsButtonToggled (bool on)
{
    MessageThreadCall::run (*this, [on] (TopBarPanel& bar)
    {
        // Sent without notification, so onClick does not run and the drawer callbacks are not
        // called. The editor can thus bring the button in line with a drawer that closed by other
        // means.
        if (bar.audioSettingsButton != nullptr)
            bar.audioSettingsButton->setToggleState (on, juce::dontSendNotification);
    });
}

void TopBarPanel::closeAudioSettingsPanelIfUnavailable()
{
    // A button that is off has no open drawer to close, so repeated layouts of a narrow bar do not
    // call onAudioSettingsClose again.
    if (audioSettingsButton == nullptr || ! audioSettingsButton->getToggleState())
        return;

    if (audioSettingsButton->isVisible() && audioSettingsButton->isEnabled())
        return;

    setAudioSettingsButtonToggled (false);

    if (onAudioSettingsClose)
        onAudioSettingsClose();
}

/*
 * Shows a panel that explains cloud and local sync, and slides it in and out sideways.
 * startShowing and startHiding set the direction, and slideStepped turns the progress into a
 * position left of shownBounds and hides the panel once a slide out has ended. setTexts splits the
 * leading symbol off two of the titles, and paintOverChildren draws it in space that the label's
 * border leaves free. Texts and colours are set by separate methods, so a theme change leaves the
 * texts alone.
 */
#include "ui/account/SyncModeInfoPanel.h"

#include "platform/pacing/MessageThreadCall.h"
#include "ui/dialogs/DialogCard.h"
#include "ui/account/LeadingSymbol.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"

namespace
{
namespace C = TemplateConstantsV2;

juce::String syncInfoText (const char* key)
{
    return LocaleManager::getInstance().getString (key);
}

// The name is the key by which getLabel finds the label. The text stays empty until setTexts fills
// it, and the scale of 1.0 stops JUCE from squeezing it sideways.
std::unique_ptr<juce::Label> makeLabel (const char* name, const juce::Font& font, juce::Justification justification)
{
    auto label = std::make_unique<juce::Label> (name, juce::String());
    label->setFont (font);
    label->setJustificationType (justification);
    label->setMinimumHorizontalScale (1.0f);
    return label;
}

// Takes n pixels off the top of what is left, never more than is left.
juce::Rectangle<int> take (juce::Rectangle<int>& area, int n)
{
    return area.removeFromTop (juce::jlimit (0, area.getHeight(), n));
}
// The rectangle reduced on each side, its size never below 0.
juce::Rectangle<int> inset (juce::Rectangle<int> r, int dx, int dy)
{
    return { r.getX() + dx, r.getY() + dy, juce::jmax (0, r.getWidth() - 2 * dx), juce::jmax (0, r.getHeight() - 2 * dy) };
}
} // namespace

SyncModeInfoPanel::SyncModeInfoPanel()
{
    const auto centredLeft = juce::Justification::centredLeft;
    titleLabel = makeLabel ("title", juce::Font (24.0f, juce::Font::bold), juce::Justification::centred);
    addAndMakeVisible (*titleLabel);

    closeButton = std::make_unique<juce::DrawableButton> ("close", juce::DrawableButton::ImageOnButtonBackground);
    closeIcon = std::make_unique<juce::DrawablePath>();
    juce::Path cross;
    cross.addEllipse (0.0f, 0.0f, 24.0f, 24.0f);
    cross.startNewSubPath (7.0f, 7.0f);
    cross.lineTo (17.0f, 17.0f);
    cross.startNewSubPath (17.0f, 7.0f);
    cross.lineTo (7.0f, 17.0f);
    // The same path is filled and stroked. The two lines enclose no area, so the fill gives the
    // disc and the stroke gives its rim and the cross.
    closeIcon->setPath (cross);
    closeButton->onClick = [this]
    {
        // isShowing is the panel's own flag, not the Component function of that name. A press also
        // counts while the panel is still partly out; a fully hidden one ignores it.
        if (isShowing || getProgress() > 0.0f)
            startHiding();
    };
    addAndMakeVisible (*closeButton);

    cloudTitle = makeLabel ("cloudTitle", juce::Font (18.0f, juce::Font::bold), centredLeft);
    cloudDesc = makeLabel ("cloudDesc", juce::Font (16.0f, juce::Font::plain), juce::Justification::topLeft);
    localTitle = makeLabel ("localTitle", juce::Font (18.0f, juce::Font::bold), centredLeft);
    localDesc = makeLabel ("localDesc", juce::Font (16.0f, juce::Font::plain), juce::Justification::topLeft);
    migrationTitle = makeLabel ("migrationTitle", juce::Font (16.0f, juce::Font::bold), centredLeft);
    migrationDesc = makeLabel ("migrationDesc", juce::Font (16.0f, juce::Font::plain), juce::Justification::topLeft);
    warning = makeLabel ("warning", juce::Font (16.0f, juce::Font::italic), juce::Justification::centred);

    // The left border must use the same slotWidth as paintOverChildren, or the symbol would run
    // into the words; the 2 is a small gap between them.
    for (auto* label : { cloudTitle.get(), localTitle.get() })
        label->setBorderSize ({ 1, LeadingSymbol::slotWidth (label->getFont()) + 2, 1, 5 });

    for (auto* label : { cloudTitle.get(), cloudDesc.get(), localTitle.get(), localDesc.get(), migrationTitle.get(), migrationDesc.get(), warning.get() })
        addAndMakeVisible (*label);

    setTexts();
    setOpaque (false);
    setInterceptsMouseClicks (true, true);
    applyThemeColours();
    LocaleManager::getInstance().addLocaleListener (this);
}

SyncModeInfoPanel::~SyncModeInfoPanel()
{
    LocaleManager::getInstance().removeLocaleListener (this);
    slide.stop();
}

juce::Label& SyncModeInfoPanel::getLabel (const juce::String& name)
{
    for (auto* label : { titleLabel.get(), cloudTitle.get(), cloudDesc.get(), localTitle.get(), localDesc.get(), migrationTitle.get(), migrationDesc.get(), warning.get() })
        if (label->getName() == name)
            return *label;
    // An unknown name asserts in a debug build; the title is returned so that the caller still
    // gets a valid reference.
    jassertfalse;
    return *titleLabel;
}

void SyncModeInfoPanel::setTexts()
{
    // The titles start with a pictograph: it is drawn in a slot of its own so the words never move.
    const auto cloud = LeadingSymbol::split (syncInfoText ("sync_info_cloud_title"));
    const auto local = LeadingSymbol::split (syncInfoText ("sync_info_local_title"));
    cloudSymbol = cloud.symbol;
    localSymbol = local.symbol;

    titleLabel->setText (syncInfoText ("sync_info_title"), juce::dontSendNotification);
    cloudTitle->setText (cloud.words, juce::dontSendNotification);
    cloudDesc->setText (syncInfoText ("sync_info_cloud_desc"), juce::dontSendNotification);
    localTitle->setText (local.words, juce::dontSendNotification);
    localDesc->setText (syncInfoText ("sync_info_local_desc"), juce::dontSendNotification);
    migrationTitle->setText (syncInfoText ("sync_info_migration_title"), juce::dontSendNotification);
    migrationDesc->setText (syncInfoText ("sync_info_migration_desc"), juce::dontSendNotification);
    warning->setText (syncInfoText ("sync_info_warning"), juce::dontSendNotification);
    // The symbols are painted by the panel and not by the labels, so a changed one needs the panel
    // repainted.
    repaint();
}

void SyncModeInfoPanel::updateCloseIcon()
{
    closeIcon->setFill (juce::FillType (C::Text::COMBOBOX_BACKGROUND));
    closeIcon->setStrokeFill (juce::FillType (C::Text::PRIMARY.withAlpha ((juce::uint8) 178)));
    closeIcon->setStrokeThickness (2.0f);
    // DrawableButton keeps its own copies of the images, so new colours on closeIcon show only
    // after setImages is called again.
    closeButton->setImages (closeIcon.get());
}

void SyncModeInfoPanel::applyThemeColours()
{
    const auto primary = C::Text::PRIMARY;
    titleLabel->setColour (juce::Label::textColourId, C::DialogOverlay::TITLE);
    cloudTitle->setColour (juce::Label::textColourId, C::Status::CLOUD_SYNC_GREEN);
    cloudDesc->setColour (juce::Label::textColourId, primary.withAlpha ((juce::uint8) 217));
    localTitle->setColour (juce::Label::textColourId, C::Status::PROFILE_ERROR);
    localDesc->setColour (juce::Label::textColourId, primary.withAlpha ((juce::uint8) 217));
    migrationTitle->setColour (juce::Label::textColourId, C::Status::LINK_BLUE);
    migrationDesc->setColour (juce::Label::textColourId, primary.withAlpha ((juce::uint8) 178));
    warning->setColour (juce::Label::textColourId, C::Status::WARNING_ORANGE);
    updateCloseIcon();
}

void SyncModeInfoPanel::startShowing()
{
    isShowing = true;
    setVisible (true);
    slide.slideIn();
}

void SyncModeInfoPanel::startHiding()
{
    isShowing = false;
    slide.slideOut();
}

void SyncModeInfoPanel::slideStepped (bool finished)
{
    // A finished slide in must leave the panel visible, so the direction is checked as well.
    if (finished && ! slide.isSlidingIn())
        setVisible (false);

    // With progress 0.25 and a width of 400 the panel sits 300 pixels left of its place; at 1 it
    // is exactly there and at 0 a full width away.
    setBounds (shownBounds.getX() - (int) ((1.0f - getProgress()) * (float) shownBounds.getWidth()),
               shownBounds.getY(), shownBounds.getWidth(), shownBounds.getHeight());
    repaint();
}

void SyncModeInfoPanel::paint (juce::Graphics& g)
{
    if (getProgress() <= 0.0f)
        return;

    DialogCard::paint (g, getWidth(), getHeight(), DialogCard::Shape::glowing);
}

void SyncModeInfoPanel::paintOverChildren (juce::Graphics& g)
{
    // Label bounds are in the panel's coordinates, so the slot can be drawn directly. A label that
    // resized has squeezed to no height is skipped, or its symbol would appear without its words.
    auto drawSymbol = [&g] (const juce::String& symbol, juce::Label& label)
    {
        if (symbol.isEmpty() || label.getHeight() <= 0)
            return;
        const auto slot = label.getBounds().withWidth (LeadingSymbol::slotWidth (label.getFont()));
        g.setColour (label.findColour (juce::Label::textColourId));
        LeadingSymbol::drawInSlot (g, symbol, label.getFont(), slot);
    };
    drawSymbol (cloudSymbol, *cloudTitle);
    drawSymbol (localSymbol, *localTitle);
}

void SyncModeInfoPanel::resized()
{
    auto area = getLocalBounds();
    // The header row is 50 high after the inset. The button takes 32 of its width, less 2 on each
    // side, so it becomes 28 by 46, and the title is centred in what remains rather than in the
    // whole panel.
    auto header = inset (take (area, 70), 16, 10);
    auto closeBox = header.removeFromRight (juce::jmin (32, header.getWidth()));
    closeButton->setBounds (inset (closeBox, 2, 2));
    titleLabel->setBounds (header);

    // The rows and gaps below add up to 448. With 32 of inset and 70 of header the panel needs a
    // height of 550 to show them in full; with less, the rows are cut from the bottom up.
    auto body = inset (area, 24, 16);
    cloudTitle->setBounds (take (body, 26));
    take (body, 8);
    cloudDesc->setBounds (take (body, 100));
    take (body, 20);
    localTitle->setBounds (take (body, 26));
    take (body, 8);
    localDesc->setBounds (take (body, 100));
    take (body, 20);
    migrationTitle->setBounds (take (body, 22));
    take (body, 4);
    migrationDesc->setBounds (take (body, 50));
    take (body, 16);
    warning->setBounds (take (body, 48));
}

void SyncModeInfoPanel::refreshThemeColours()
{
    applyThemeColours();
    repaint();
}

void SyncModeInfoPanel::localeChanged()
{
    // The rows have fixed heights and the symbol slot is computed from the font alone, so new
    // texts need no new layout.
    MessageThreadCall::post (*this, [] (SyncModeInfoPanel& self)
    {
        self.setTexts();
        self.applyThemeColours();
    });
}

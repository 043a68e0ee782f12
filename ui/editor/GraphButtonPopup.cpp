/*
 * Lays out eight toggle buttons and opens or closes a detached graph window for each. A click, or
 * a parameter change arriving through a button's attachment, marks the button's index and requests
 * a coalesced pass; applyPillWindows then acts on the marked buttons by the toggle state they have
 * at that time. The index ties the parts together: pillSpecs, attachments, pillChanged and getPill
 * use one order, with the loudness button last. That button also has a nested toggle, which a
 * parameter relay keeps in step with loudnessMeterEnabled.
 */
#include "ui/editor/GraphButtonPopup.h"

#include "platform/ChildWindowHelper.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/locale/TooltipStrings.h"
#include "ui/visualisation/windows/DetachedWindows.h"
#include "platform/pacing/MessageThreadCall.h"

#include <algorithm>

namespace
{
// One row per button. Null texts and tables mark the row whose strings come from the locale
// manager by key.
struct PillSpec
{
    const char* name;
    const char* initialText;
    const char* const* localeTable;
    const char* const* tooltipTable;
    GraphKind kind;
};

// A row's position is its button's index. The first seven rows belong to the pills array and the
// eighth to loudnessPill; resized puts the first five on the left and the last three on the right.
// Moving a row therefore moves its button, and the loudness row has to stay last to match getPill.
const PillSpec pillSpecs[] = {
    { "Vectorscope", "VECTORSCOPE", LocaleStrings::windowbuttonpanel_vectorscope, TooltipStrings::window_vectorscope, GraphKind::vectorscope },
    { "PolarSample", "POLAR SAMPLE", LocaleStrings::windowbuttonpanel_polar_sample, TooltipStrings::window_polar_sample, GraphKind::polar_sample },
    { "PolarLevel", "POLAR LEVEL", LocaleStrings::windowbuttonpanel_polar_level, TooltipStrings::window_polar_level, GraphKind::polar_level },
    { "FFT", "SPECTRUM", LocaleStrings::windowbuttonpanel_spectrum, TooltipStrings::window_spectrum, GraphKind::spectrum },
    { nullptr, nullptr, nullptr, nullptr, GraphKind::spectrogram },
    { "Waveform", "WAVEFORM", LocaleStrings::windowbuttonpanel_waveform, TooltipStrings::window_waveform, GraphKind::waveform },
    { "Metering", "METERING", LocaleStrings::windowbuttonpanel_metering, TooltipStrings::window_metering, GraphKind::metering },
    { "Loudness", "LOUD", LocaleStrings::windowbuttonpanel_loudness, TooltipStrings::window_loudness, GraphKind::loudness },
};
} // namespace

GraphButtonPopup::GraphButtonPopup (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& owner)
    : apvts (state), processor (owner)
{
    auto& lm = LocaleManager::getInstance();
    lm.addLocaleListener (this);

    addAndMakeVisible (backingA);
    addAndMakeVisible (backingB);

    closeButton = std::make_unique<HorizontalButton> ("CloseButton");
    closeButton->setStateTexts (juce::String::fromUTF8 ("\xe2\x9c\x95"), juce::String::fromUTF8 ("\xe2\x9c\x95"));
    // The close button keeps no on state; it only reports a click.
    closeButton->setClickingTogglesState (false);
    closeButton->setSubtleStyle (true);
    closeButton->addListener (this);
    addAndMakeVisible (*closeButton);

    for (size_t i = 0; i < pills.size(); ++i)
    {
        const auto& spec = pillSpecs[i];
        // This row's name and text are null, so both strings are fetched from the locale manager
        // instead.
        const auto isSpectrogram = spec.kind == GraphKind::spectrogram;
        pills[i] = std::make_unique<HorizontalButton> (isSpectrogram ? lm.getString ("spectrogram_title") : juce::String (spec.name));
        addAndMakeVisible (*pills[i]);
        const auto text = isSpectrogram ? lm.getString ("windowbuttonpanel_spectrogram") : juce::String (spec.initialText);
        pills[i]->setStateTexts (text, text);
        pills[i]->setClickingTogglesState (true);
    }

    // The eighth button has its own type because of the nested toggle, so it is held apart from
    // the array and reached through getPill.
    loudnessPill = std::make_unique<HorizontalButtonWToggle> ("Loudness");
    loudnessPill->setStateTexts ("LOUD", "LOUD");
    loudnessPill->setClickingTogglesState (true);
    loudnessPill->setNestedToggleEnabled (true);
    addAndMakeVisible (*loudnessPill);
    // The nested toggle takes its stored state before onNestedToggle is assigned, so this cannot
    // write the parameter back.
    if (auto* p = apvts.getRawParameterValue ("loudnessMeterEnabled"))
        loudnessPill->setNestedToggleState (p->load() > 0.5f);
    loudnessPill->onNestedToggle = [this] (bool on)
    {
        if (auto* p = apvts.getParameter ("loudnessMeterEnabled"))
            p->setValueNotifyingHost (on ? 1.0f : 0.0f);
    };

    // The buttons have to exist by now, as each attachment is given a reference to its own. The
    // row's kind picks the parameter.
    for (int i = 0; i < numPills; ++i)
        attachments[(size_t) i] = std::make_unique<RelayedButtonAttachment> (
            apvts, DetachedWindows::buttonParameterFor (pillSpecs[i].kind), getPill (i));

    // Listening only now: the attachments' initial states open no window.
    for (int i = 0; i < numPills; ++i)
        getPill (i).addListener (this);

    setBorderThickness (1.4f);
    repaint();
    setLookAndFeel (&lookAndFeel);
    // Made after the loudness button, which the relay's callback uses without a null check.
    parameterRelay = std::make_unique<ParameterChangeRelay> (apvts, juce::StringArray { "loudnessMeterEnabled" },
                                                             [this] (const juce::String& id, float value) { parameterChanged (id, value); });
    refreshThemeColours();
}

GraphButtonPopup::~GraphButtonPopup()
{
    // The relay goes first, so that no parameter change reaches the buttons while they are being
    // taken apart.
    parameterRelay.reset();
    LocaleManager::getInstance().removeLocaleListener (this);
    for (int i = 0; i < numPills; ++i)
        getPill (i).removeListener (this);
    closeButton->removeListener (this);
    loudnessPill->onNestedToggle = nullptr;
    // The attachments are released while the buttons they refer to still exist.
    for (auto& a : attachments)
        a.reset();
    // The look and feel is a member and is destroyed before the component base class, so the
    // component has to let go of it here.
    setLookAndFeel (nullptr);
}

juce::Button& GraphButtonPopup::getPill (int index) const
{
    // Indices 0 to 6 are the plain pills. Any other index gives the loudness button, so 7 reaches
    // it and an index out of range still returns a valid reference.
    if (index >= 0 && index < (int) pills.size())
        return *pills[(size_t) index];
    return *loudnessPill;
}

void GraphButtonPopup::resized()
{
    // Eight pixels of padding, a 24 pixel header and a 6 pixel gap put the first row at y = 38.
    auto content = getLocalBounds().reduced (8);
    auto header = content.removeFromTop (24);
    content.removeFromTop (std::min (6, content.getHeight()));
    closeButton->setBounds (getWidth() - 32, 8, 24, 24);
    juce::ignoreUnused (header);

    // Two equal columns with 8 pixels between them: a popup 316 wide has 300 inside, which gives
    // 146 + 8 + 146.
    const auto leftWidth = std::min (content.getWidth(), (content.getWidth() - 8) / 2);
    auto left = content.removeFromLeft (leftWidth);
    content.removeFromLeft (std::min (8, content.getWidth()));
    auto right = content;

    std::array<juce::Rectangle<int>, 5> rows;
    for (auto& row : rows)
    {
        // Rows are 30 high and start 38 apart. In a popup that is too short the last rows shrink,
        // down to no height, and do not run past the bottom.
        row = left.removeFromTop (std::min (30, left.getHeight()));
        left.removeFromTop (std::min (8, left.getHeight()));
    }
    for (int i = 0; i < 5; ++i)
        getPill (i).setBounds (rows[(size_t) i]);
    // The right column takes its y and height from the left column's first three rows, so the
    // buttons line up across the popup.
    for (int i = 0; i < 3; ++i)
        getPill (5 + i).setBounds (right.getX(), rows[(size_t) i].getY(), right.getWidth(), rows[(size_t) i].getHeight());

    backingA.setBounds (getLocalBounds());
    backingB.setBounds (getLocalBounds());
    // The backing sent back last ends up lowest, so backingA lies under backingB and both lie
    // under the buttons.
    backingB.toBack();
    backingA.toBack();
}

void GraphButtonPopup::buttonClicked (juce::Button* button)
{
    if (button == closeButton.get())
    {
        if (onCloseRequested)
            onCloseRequested();
        return;
    }

    for (int i = 0; i < numPills; ++i)
    {
        if (button != &getPill (i))
            continue;
        // The click only leaves a mark. The window work waits for the coalesced pass, so several
        // clicks on one pill before it lead to a single opening or closing.
        pillChanged[(size_t) i] = true;
        windowChanges.request();
        return;
    }
}

// Closing is cheap; an opening builds and paints a whole window, so one opens per pace and the rest wait.
void GraphButtonPopup::applyPillWindows()
{
    // Set once this pass has opened a window; further pills that are on keep their marks.
    bool opened = false;
    for (int i = 0; i < numPills; ++i)
    {
        if (! pillChanged[(size_t) i])
            continue;
        const auto kind = pillSpecs[i].kind;
        // The state is read now and not at the click: a pill switched on and off again before the
        // pass ends up closed.
        if (! getPill (i).getToggleState())
        {
            pillChanged[(size_t) i] = false;
            DetachedWindows::close (processor, kind);
        }
        else if (! opened)
        {
            // The mark is cleared before the window is opened, so a change made during the opening
            // can set it again.
            pillChanged[(size_t) i] = false;
            opened = true;
            // The opening may return no window, and then there is nothing to order.
            if (auto* window = DetachedWindows::open (processor, kind, this))
                ChildWindowHelper::orderWindowAboveParent (window, getTopLevelComponent(),
                                                           fallbackWindowParent != nullptr ? fallbackWindowParent() : nullptr);
        }
    }
    // Marks that are left ask for another pass: three pills switched on together take three
    // passes, one window in each.
    if (std::find (pillChanged.begin(), pillChanged.end(), true) != pillChanged.end())
        windowChanges.request();
}

void GraphButtonPopup::parameterChanged (const juce::String& id, float value)
{
    // A value the button already shows is skipped, as after a click on the nested toggle itself.
    if (id == "loudnessMeterEnabled" && loudnessPill->getNestedToggleState() != (value > 0.5f))
    {
        loudnessPill->setNestedToggleState (value > 0.5f);
        loudnessPill->repaint();
    }
}

void GraphButtonPopup::localeChanged()
{
    // The popup comes back as the lambda's argument, so the lambda captures no pointer to it.
    MessageThreadCall::run (*this, [] (GraphButtonPopup& self) { self.applyLocale(); });
}

void GraphButtonPopup::applyLocale()
{
    auto& lm = LocaleManager::getInstance();
    for (size_t i = 0; i < pills.size(); ++i)
    {
        const auto& spec = pillSpecs[i];
        // A null table again picks the locale manager's own key, here and for the tooltip.
        const auto text = spec.localeTable != nullptr ? LocaleStrings::getLocalizedText (spec.localeTable, apvts)
                                                      : lm.getString ("windowbuttonpanel_spectrogram");
        addAndMakeVisible (*pills[i]);
        pills[i]->setStateTexts (text, text);
        pills[i]->setClickingTogglesState (true);
        pills[i]->setTooltip (spec.tooltipTable != nullptr ? TooltipStrings::getTooltipText (spec.tooltipTable, apvts)
                                                          : lm.getString ("tooltip_window_spectrogram"));
    }
    // The loudness button is not in the array, so the loop has not reached it.
    const auto loud = LocaleStrings::getLocalizedText (LocaleStrings::windowbuttonpanel_loudness, apvts);
    loudnessPill->setStateTexts (loud, loud);
    loudnessPill->setTooltip (TooltipStrings::getTooltipText (TooltipStrings::window_loudness, apvts));
    repaint();
}

void GraphButtonPopup::refreshThemeColours()
{
    closeButton->refreshThemeColours();
    for (auto& p : pills)
        p->refreshThemeColours();
    loudnessPill->refreshThemeColours();
    repaint();
}

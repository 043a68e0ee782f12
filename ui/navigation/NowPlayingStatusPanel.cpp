/*
 * Turns the processor's now-playing metadata into one line of text and puts it in a label, on a
 * 500 ms poll. A refresh builds the finished line first and stops if it equals what is on screen,
 * so hasMediaShown and shownText must describe what trackLabel shows. A locale change rewrites the
 * no-media text through that same state, and a theme change recolours from it.
 */
#include "ui/navigation/NowPlayingStatusPanel.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"

namespace TC = TemplateConstantsV2;

NowPlayingStatusPanel::NowPlayingStatusPanel (IXENLimiterAudioProcessor& processorToUse)
    : processor (processorToUse)
{
    // Holds the record by reference, so the processor has to outlive this function's use. It is
    // set before the first refresh below needs it.
    readMetadata = [&nowPlaying = processor.getNowPlaying()] { return nowPlaying.getCurrent(); };

    setBorderThickness (1.4f);
    repaint();
    LocaleManager::getInstance().addLocaleListener (this);

    captionLabel.setFont (juce::Font (10.0f, juce::Font::bold));
    captionLabel.setJustificationType (juce::Justification::centredLeft);
    captionLabel.setInterceptsMouseClicks (false, false);
    trackLabel.setFont (juce::Font (12.0f, juce::Font::bold));
    trackLabel.setJustificationType (juce::Justification::centredLeft);
    trackLabel.setMinimumHorizontalScale (0.7f);
    trackLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (captionLabel);
    addAndMakeVisible (trackLabel);

    applyLabelColours();
    // Runs before the refresh: with hasMediaShown still false it stores the no-media text in
    // shownText, so a first refresh that finds nothing playing returns early and displayChanges
    // stays 0.
    localeChanged();
    refreshNowPlaying();
    poll.start (500);
}

NowPlayingStatusPanel::~NowPlayingStatusPanel()
{
    LocaleManager::getInstance().removeLocaleListener (this);
    poll.stop();
}

juce::String NowPlayingStatusPanel::describeTrack (const juce::String& title, const juce::String& artist)
{
    const auto t = title.trim(), a = artist.trim();

    // " Song " and "Band" give "Band - Song"; if one is blank, the other stands alone without the
    // dash.
    if (t.isNotEmpty() && a.isNotEmpty())
        return a + " - " + t;

    return a.isNotEmpty() ? a : t;
}

void NowPlayingStatusPanel::refreshNowPlaying()
{
    const auto metadata = readMetadata ? readMetadata() : NowPlayingInfo::Metadata();
    const auto text = describeTrack (metadata.title, metadata.artist);
    const auto media = text.isNotEmpty();
    const auto display = media ? juce::String::charToString ((juce::juce_wchar) 0x266B) + "  " + text
                               : LocaleManager::getInstance().getString ("nowplaying_no_media");

    if (media == hasMediaShown && display == shownText)
        return;

    hasMediaShown = media;
    shownText = display;
    ++displayChanges;
    trackLabel.setText (display, juce::dontSendNotification);
    applyLabelColours();
    repaint();
}

void NowPlayingStatusPanel::applyLabelColours()
{
    captionLabel.setColour (juce::Label::textColourId, TC::Text::DISABLED);
    trackLabel.setColour (juce::Label::textColourId, hasMediaShown ? TC::Text::PRIMARY : TC::Text::DISABLED);
}

void NowPlayingStatusPanel::refreshThemeColours()
{
    applyLabelColours();
    repaint();
}

void NowPlayingStatusPanel::localeChanged()
{
    auto& locale = LocaleManager::getInstance();
    captionLabel.setText (locale.getString ("dsppage_home_now_playing_caps"), juce::dontSendNotification);

    // A track line holds nothing translated and stays. shownText changes with the label, or the
    // next poll would count a change that is already on screen.
    if (! hasMediaShown)
    {
        shownText = locale.getString ("nowplaying_no_media");
        trackLabel.setText (shownText, juce::dontSendNotification);
    }
}

void NowPlayingStatusPanel::resized()
{
    const auto innerWidth = std::max (getWidth() - 16, 0);
    const auto innerHeight = std::max (getHeight() - 10, 0);
    const auto captionHeight = std::min (innerHeight, 13);
    captionLabel.setBounds (8, 5, innerWidth, captionHeight);
    trackLabel.setBounds (8, 5 + captionHeight, innerWidth, innerHeight - captionHeight);
}

void NowPlayingStatusPanel::paintContent (juce::Graphics& g)
{
    g.setColour (TC::Text::PRIMARY.withAlpha ((juce::uint8) 31));
    g.fillRect (8, 18, std::max (getWidth() - 16, 0), 1);
}

#pragma once

#include "account/TaskDispatcher.h"
#include "ui/backgrounds/BackgroundStyleBase.h"

#include <atomic>
#include <memory>

// Background style "Crossfeed": three full-size layers of embedded artwork over the base colour, always
// still. After a theme change it recolours the base and middle layers to the theme's two accents on its
// own worker thread and swaps them in on the message thread; the layers are flattened into one cached
// image at the component's size. The worker is owned: deleting the style cancels and joins it.
class CrossfeedImageBackground : public BackgroundStyleBase, private juce::ChangeListener
{
public:
    struct Artwork
    {
        juce::Image base, middle, top;
    };

    CrossfeedImageBackground();
    explicit CrossfeedImageBackground (Artwork artwork);
    ~CrossfeedImageBackground() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // A copy with every pixel's brightness multiplied and, for images with alpha, its opacity scaled.
    static juce::Image adjustImage (const juce::Image& image, float brightness, float opacity);

    // The three embedded layers, decoded once and shared through the framework's image cache.
    static Artwork embeddedArtwork();

    // Starts one recolour job with the current accent colours.
    void refreshRemappedBackground();

    bool isRemapInFlight() const noexcept { return remapInFlight; }
    bool hasRemappedLayers() const noexcept { return remappedBase.isValid(); }

private:
    struct Result;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void deliver (const Result& result);
    void rebuildComposite();

    juce::Image sourceBase, sourceMiddle, sourceTop;
    juce::Image adjustedBase, adjustedMiddle, adjustedTop;
    juce::Image remappedBase, remappedMiddle;
    juce::Image compositeImage;
    juce::Rectangle<int> compositeBounds;
    bool remapRequested = false, remapDirty = false, remapInFlight = false, compositeDirty = true;

    std::shared_ptr<std::atomic<bool>> cancelJobs = std::make_shared<std::atomic<bool>> (false);
    std::unique_ptr<TaskDispatcher> worker;

    JUCE_DECLARE_WEAK_REFERENCEABLE (CrossfeedImageBackground)
};

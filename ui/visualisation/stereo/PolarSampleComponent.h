#pragma once

#include "platform/pacing/FrameBudget.h"
#include "platform/pacing/Tick.h"
#include "ui/locale/LocaleListener.h"
#include "ui/parameters/RelayedButtonAttachment.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/visualisation/stereo/PlotLayerFrame.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The recent frames as points on a half disc: the angle atan2(L + R, R - L) puts mono straight up and
// anti-phase along the diameter, the distance grows with the level; frames below the diameter are turned
// into the upper half and drawn in the accent colour. A party mode adds particles, a second mode shows
// the frames on a 3D hemisphere whose view follows four parameters.
class PolarSampleComponent : public juce::Component,
                             private juce::Button::Listener,
                             public Theme::ThemeRefreshable,
                             public LocaleListener
{
public:
    static constexpr int ringSize = 2048;

    struct PointSlot
    {
        float x = 0.0f, y = 0.0f, heightHint = 0.0f;
        uint32_t seq = 0;
    };

    struct CachedPoint
    {
        float x = 0.0f, y = 0.0f, radiusPx = 0.0f;
        bool lowerHalf = false;
        int32_t age = 0;
    };

    struct Particle
    {
        juce::Point<float> position, velocity;
        float life = 1.0f;
        bool lowerHalf = false;
    };

    // Camera of the 3D view: rotation, distance and the fit of the unit hemisphere into the component.
    struct ProjectionContext
    {
        float originX = 0.0f, originY = 0.0f, scale = 1.0f, cameraDistance = 1.0f;
        float cosYaw = 1.0f, sinYaw = 0.0f, cosPitch = 1.0f, sinPitch = 0.0f, cosRoll = 1.0f, sinRoll = 0.0f;

        // Screen point of a scene point (x right, y up, z into the screen); perspectiveFactor gets s.
        juce::Point<float> project (float x, float y, float z, float* perspectiveFactor = nullptr) const noexcept;
    };
    static ProjectionContext makeProjectionContext (int width, int height, float yawDeg, float pitchDeg, float rollDeg,
                                                    float perspectiveStrength) noexcept;

    // Angle of a frame in the upper half plane; lowerHalf tells whether it was turned by 180°.
    static float frameAngle (float left, float right, bool& lowerHalf) noexcept;

    PolarSampleComponent();
    ~PolarSampleComponent() override;

    void pushSample (float left, float right, float ignored = 0.0f);
    void setActive (bool on);
    bool isActive() const noexcept { return active; }
    void connectToParameters (juce::AudioProcessorValueTreeState& state);

    void resized() override;
    void paint (juce::Graphics&) override;
    void refreshThemeColours() override;
    void localeChanged() override;

    // Rebuilds the 3D stems and dots; true when they differ from the ones before.
    bool update3DCache();
    void setViewValues (float newYaw, float newPitch, float newRoll, float newPerspective);

    // The perspective card's fade step for a given hover state (the tick passes the real pointer state).
    void update3DPerspectiveControlVisibility();
    void stepPerspectiveCard (bool hovered);
    juce::Component* getPerspectivePanel() const noexcept { return perspectivePanel.get(); }
    float getPanelFade() const noexcept { return panelFade; }
    float getYaw() const noexcept { return yaw; }
    float getPitch() const noexcept { return pitch; }

    int getViewMode() const noexcept { return viewMode; }
    float getHeightGain() const noexcept { return heightGain; }
    const std::array<PointSlot, ringSize>& getPointRing() const noexcept { return pointRing; }
    const std::vector<CachedPoint>& getCachedPoints() const noexcept { return cachedPoints; }
    const std::vector<Particle>& getParticles() const noexcept { return particles; }
    juce::TextButton& getParticlesButton() noexcept { return particlesButton; }
    juce::TextButton& getThreeDButton() noexcept { return threeDButton; }
    int countDots3D() const;
    const PlotLayerFrame& getFlatLayers() const noexcept { return flatLayers; }
    // What the flat view's last tick repainted: where its points and particles were and are.
    juce::Rectangle<int> getLastRepaintArea() const noexcept { return lastRepaintArea; }

private:
    class PillButtonLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    };

    // The 16 ms tick. It repaints only when the picture changed: a dot, in party mode a particle or the
    // fade of a link or halo, in 3D any stem or dot.
    void advanceFrame();
    void buttonClicked (juce::Button*) override;
    void applyViewMode (int mode);
    void tickFlat();
    // Brings the ages of the listed points up to date; false when the list no longer matches the ring.
    bool refreshAges();
    void paintFlat (juce::Graphics&);
    void paint3D (juce::Graphics&);
    void paintParticles (juce::Graphics&, float r);
    void repaintTraces();
    void rebuildHemisphere (float scale, int iw, int ih);
    void setButtonColours();
    void setup3DPerspectiveControls();

    std::array<PointSlot, ringSize> pointRing {};
    int writeIndex = 0;
    uint32_t keptCount = 0, tickedKeptCount = 0;
    // Kept frames that changed a dot or the point list; as of the last repaint and of the last list.
    uint32_t changeCount = 0, shownCount = ~0u, listedCount = ~0u;
    bool youngLinks = false;
    int decimationCounter = 0;
    juce::CriticalSection dataLock;
    bool active = false;
    std::vector<CachedPoint> cachedPoints;
    float plotCentreX = 0.0f, plotBaselineY = 0.0f, plotRadius = 0.0f;
    std::array<juce::Path, 24> stemPaths, dotPaths, previousStemPaths, previousDotPaths;
    juce::Image hemisphereCache;
    uint32_t hemisphereColourKey = 0;
    int viewMode = 0;
    float yaw = 0.0f, pitch = 18.0f, roll = 0.0f, perspective = 1.15f;
    float heightGain = 0.0f;
    float panelFade = 0.0f;
    bool panelInteractive = false;
    std::unique_ptr<juce::Component> perspectivePanel;
    PlotLayerFrame flatLayers;
    juce::Rectangle<int> shownTraceArea, lastRepaintArea;
    std::array<std::vector<juce::Point<float>>, 2> dotCentres;
    std::vector<Particle> particles;
    int maxParticles = 100;
    PillButtonLookAndFeel pillLookAndFeel;
    juce::String pillFaceName;   // family and style of the face the pills were given
    juce::TextButton particlesButton, threeDButton;
    std::unique_ptr<RelayedButtonAttachment> threeDAttachment;
    bool particlesEnabled = false;
    // A whole paint of a large view is slow: after a frame that cost c the next waits c.
    FrameBudget frameBudget { 0.5 };
    Tick frames { *this, [this] { advanceFrame(); } };
};

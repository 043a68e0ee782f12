#pragma once

#include "account/TempSession.h"
#include "platform/files/PathConstants.h"
#include "fakes/FakeAccountServer.h"
#include "support/MessagePump.h"
#include "support/Screenshots.h"
#include "support/TreeProcessor.h"
#include "ui/account/AuthLandingOverlay.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleTypeface.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace account_test
{
using brisolan::test::pumpFor;
using brisolan::test::pumpMessages;
using brisolan::test::pumpUntil;
using brisolan::test::saveScreenshot;
using brisolan::test::screenshotFolder;

// A desktop window on the test display: clicks sent to it go through the framework's hit-testing, so a
// component covered by another cannot be clicked.
class Window : public juce::Component
{
public:
    explicit Window (juce::Rectangle<int> bounds)
    {
        setBounds (bounds);
        setOpaque (true);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
        pumpMessages();
    }

    ~Window() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};

// A left click at a point of the component, sent to its window as the display would send it; what the
// click posts is left in the queue.
inline void pressAndRelease (juce::Component& component, juce::Point<int> local)
{
    auto* peer = component.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto position = peer->globalToLocal (component.localPointToGlobal (local).toFloat());
    const auto time = juce::Time::currentTimeMillis();
    using Source = juce::MouseInputSource;
    peer->handleMouseEvent (Source::InputSourceType::mouse, position, {}, Source::defaultPressure, Source::defaultOrientation, time);
    peer->handleMouseEvent (Source::InputSourceType::mouse, position, juce::ModifierKeys::leftButtonModifier, Source::defaultPressure,
                            Source::defaultOrientation, time + 1);
    peer->handleMouseEvent (Source::InputSourceType::mouse, position, {}, Source::defaultPressure, Source::defaultOrientation, time + 2);
}

// A left click at the centre of the component (or at a point of it), and the messages it posts handled.
inline void click (juce::Component& component, juce::Point<int> local)
{
    pressAndRelease (component, local);
    pumpMessages();
}

inline void click (juce::Component& component)
{
    click (component, component.getLocalBounds().getCentre());
}

// Clicks into a field and types the text at its caret.
inline void type (juce::TextEditor& field, const juce::String& text)
{
    click (field);
    field.moveCaretToEnd();
    field.insertTextAtCaret (text);
    pumpMessages();
}

// The processor's parameter tree, with the language parameter the overlay reads.
class ParameterTree
{
public:
    ParameterTree() : state (processor, nullptr, "PARAMS", makeLayout()) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "current_language", 1 }, "Language", 0, 6, 0));
        layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "backgroundStyle", 1 }, "Background", 0, 26, 0));
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "bgAnimationPaused", 1 }, "Animation paused", true));
        return layout;
    }

    brisolan::test::TreeProcessor processor;
    juce::AudioProcessorValueTreeState state;
};

// The sign-in overlay in a window, against a fake account server, starting with no session and no token
// file; a test opens the overlay with openOverlay() or openLogIn().
class OverlayFlowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocaleTypeface::installAsDefault();
        LocaleManager::getInstance().loadLocale ("en");
        ASSERT_TRUE (server.isRunning());
        PathConstants::getPaidTokenDataFile().deleteFile();
        TempSession::setToken ({});
    }

    void TearDown() override
    {
        overlay.reset();
        pumpMessages();
    }

    // The overlay over the whole window; seed, when given, sets up the session it starts with.
    void openOverlay (std::function<void (LoginUtilities&)> seed = {})
    {
        overlay = seed ? std::make_unique<AuthLandingOverlay> (tree.state, false, std::move (seed))
                       : std::make_unique<AuthLandingOverlay> (tree.state, false);
        overlay->onAuthenticated = [this] { ++authenticated; };
        window.addAndMakeVisible (*overlay);
        overlay->setBounds (window.getLocalBounds());
    }

    // The overlay's log-in view, the terms already accepted.
    void openLogIn()
    {
        openOverlay();
        overlay->getLoginUtilities().termsAccepted = true;
        overlay->setView (AuthLandingOverlay::View::logIn);
    }

    AuthSignupDialog& form() { return *overlay->getSignupDialog(); }

    brisolan::test::FakeAccountServer server;
    ParameterTree tree;
    Window window { { 0, 0, 1200, 800 } };
    std::unique_ptr<AuthLandingOverlay> overlay;
    int authenticated = 0;
};
} // namespace account_test

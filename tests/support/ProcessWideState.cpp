#include "support/ProcessWideState.h"

#include "account/AppState.h"
#include "account/ServerAddress.h"
#include "account/TaskManager.h"
#include "account/TempSession.h"
#include "platform/ExternalOpener.h"
#include "platform/SharedBridgeState.h"
#include "platform/SystemVolumeControl.h"
#include "platform/WebViewLibraries.h"
#include "presets/library/PresetDirectoryManager.h"
#include "presets/library/PresetFileCache.h"
#include "platform/pacing/CostPacer.h"
#include "ui/locale/LocaleManager.h"
#include "ui/presets/FilterMenuLookAndFeel.h"
#include "ui/theme/ThemeManager.h"
#include "ui/visualisation/graphs/GraphContentFactory.h"
#include "ui/dialogs/NoticeWindow.h"
#include "update/RetiringWebViews.h"

namespace brisolan::test::ProcessWideState
{
namespace
{
// The language whose table a suite's global environment loaded; empty when none was.
juce::String& startLanguage()
{
    static juce::String language;
    return language;
}
} // namespace

void takeStartState()
{
    auto& locale = LocaleManager::getInstance();
    const juce::String probe ("copyright_notice");
    startLanguage() = locale.getString (probe) != "[" + probe + "]" ? locale.getCurrentLanguage() : juce::String();
}

void beforeTest()
{
    PresetDirectoryManager::resetInstance();
}

void afterTest()
{
    AppState::getInstance().exchangeLoggedIn (false);
    TempSession::setToken ({});
    ServerAddress::setBaseUrlOverride ({});
    ExternalOpener::setLauncher ({});
    WebViewLibraries::setAvailableForTests ({});
    SystemVolumeControl::setBackend (nullptr);
    SystemVolumeControl::setTargetDeviceName ({});

    // A reference a test kept is let go; the pools are built again by the next one that asks.
    do
        TaskManager::release();
    while (TaskManager::getInstance().getReferenceCount() > 0);

    // Started at most once in a process (those tests run alone): only the record it reported goes.
    SharedBridgeState::instance().clear();

    RetiringWebViews::deleteInstance();
    NoticeWindow::closeAll();
    PresetFileCache::shared().clear();
    Theme::ThemeManager::getInstance().reset();
    FilterMenuLookAndFeel::getInstance().reset();
    LocaleManager::getInstance().reset (startLanguage());

    // The built-in view of every graph kind (an editor registers the waveform's).
    for (int kind = 0; kind < GraphLayout::numPlaceableKinds; ++kind)
        GraphContentFactory::setBuilder ((GraphKind) kind, {});

    // Last, once nothing of the test's runs on: the message thread's clock is the real one again, owing
    // no idle time for the test's work.
    CostPacer::messageThread().setClock ([] { return juce::Time::getMillisecondCounterHiRes(); });
}
} // namespace brisolan::test::ProcessWideState

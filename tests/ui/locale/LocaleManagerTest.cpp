/*
 * Exercises the text lookup of LocaleManager: loading tables, falling back to an English file,
 * notifying listeners and reading from a second thread. Each test gets a fresh manager from the
 * fixture, loads a table by code or feeds its own JSON through the access struct, then compares
 * getString and getCurrentLanguage. Notifications arrive through the message queue, so a test must
 * call pumpMessages before it can count them. The fixtures also pump before and after each test,
 * so that one test's messages do not run during another.
 */
#include "ui/locale/LocaleManager.h"

#include "support/TestEnvironment.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// Reaches the manager's private construction and loading steps, so each test works on a fresh
// instance and can feed it tables of its own.
struct LocaleManagerTestAccess
{
    // Uses new directly because std::make_unique could not reach a private constructor.
    static std::unique_ptr<LocaleManager> makeFresh() { return std::unique_ptr<LocaleManager> (new LocaleManager()); }

    static void initialize (LocaleManager& manager, const juce::String& code, const juce::File& fallbackFolder)
    {
        manager.initializeWithFallbackFolder (code, fallbackFolder);
    }

    // The size passed on excludes the terminating null, and the UTF-8 pointer belongs to json,
    // which outlives the call. The result tells whether the table was accepted.
    static bool loadText (LocaleManager& manager, const juce::String& code, const juce::String& json)
    {
        return manager.loadTable (code, json.toRawUTF8(), (int) json.getNumBytesAsUTF8());
    }

    // Passes raw bytes so that a test can supply an encoding other than UTF-8.
    static bool loadBytes (LocaleManager& manager, const juce::String& code, const juce::MemoryBlock& bytes)
    {
        return manager.loadTable (code, static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
    }
};

namespace
{
// Counts first and then runs the optional hook, so the call is recorded whatever the hook does to
// the listener list.
struct CountingListener : LocaleListener
{
    void localeChanged() override
    {
        ++calls;
        if (onChange)
            onChange();
    }

    int calls = 0;
    std::function<void()> onChange;
};

class LocaleManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { brisolan::test::pumpMessages(); }
    void TearDown() override { brisolan::test::pumpMessages(); }

    std::unique_ptr<LocaleManager> manager = LocaleManagerTestAccess::makeFresh();
};

// The reported language is already "en" although no table is loaded, so the code alone does not
// show that texts are available.
TEST_F (LocaleManagerTest, BeforeAnyLoadEveryKeyShowsBracketed)
{
    EXPECT_EQ (manager->getString ("presetpanel_title"), "[presetpanel_title]");
    EXPECT_EQ (manager->getCurrentLanguage(), "en");
}

TEST_F (LocaleManagerTest, LoadsTheEmbeddedTableOfEachCode)
{
    struct Case { const char* code; const char* expected; };
    for (const auto& c : { Case { "en", "PRESETS" }, Case { "ru", "ПРЕСЕТЫ" }, Case { "jp", "プリセット" },
                           Case { "pt", "PREDEFINIÇÕES" }, Case { "fr", "PRÉRÉGLAGES" } })
    {
        manager->loadLocale (c.code);
        EXPECT_EQ (manager->getString ("presetpanel_title"), juce::String::fromUTF8 (c.expected)) << c.code;
        EXPECT_EQ (manager->getCurrentLanguage(), c.code);
    }
}

// The table is found without regard to case, but the code is stored as given: "Jp" loads the
// Japanese texts and is reported back as "Jp".
TEST_F (LocaleManagerTest, CodesCompareIgnoringCaseButKeepTheCallersCase)
{
    manager->loadLocale ("Jp");
    EXPECT_EQ (manager->getString ("presetpanel_title"), juce::String::fromUTF8 ("プリセット"));
    EXPECT_EQ (manager->getCurrentLanguage(), "Jp");

    manager->loadLocale ("De");
    EXPECT_EQ (manager->getCurrentLanguage(), "De");
    EXPECT_EQ (manager->getString ("presetpanel_saved_title"), "Preset gespeichert");
}

TEST_F (LocaleManagerTest, UnknownCodeChangesNothingAndTellsNobody)
{
    manager->loadLocale ("fr");
    // Delivers the notification of the "fr" load before the listener registers, so a count above
    // zero could come only from the loads below.
    brisolan::test::pumpMessages();
    CountingListener listener;
    manager->addLocaleListener (&listener);

    manager->loadLocale ("xx");
    // The Japanese table goes by "jp", so "ja" is as unknown as "xx".
    manager->loadLocale ("ja");
    manager->loadLocale ({});
    brisolan::test::pumpMessages();

    EXPECT_EQ (manager->getCurrentLanguage(), "fr");
    EXPECT_EQ (manager->getString ("presetpanel_title"), juce::String::fromUTF8 ("PRÉRÉGLAGES"));
    EXPECT_EQ (listener.calls, 0);
    // The listener is a local while the fixture's manager lives on, so it must be removed before
    // it goes out of scope.
    manager->removeLocaleListener (&listener);
}

TEST_F (LocaleManagerTest, MissingKeyShowsBracketedAndAnEmptyTextIsFound)
{
    ASSERT_TRUE (LocaleManagerTestAccess::loadText (*manager, "en", R"({ "blank": "", "word": "Word" })"));

    // A key that is absent is shown in brackets, while a key with an empty text counts as found
    // and gives that text. Keys are case-sensitive, unlike language codes: "Word" misses although
    // "word" exists.
    EXPECT_EQ (manager->getString ("no_such_key"), "[no_such_key]");
    EXPECT_EQ (manager->getString ("blank"), "");
    EXPECT_EQ (manager->getString ("Word"), "[Word]");
    EXPECT_EQ (manager->getString ("word"), "Word");
}

TEST_F (LocaleManagerTest, TableRulesForMembers)
{
    // In the raw literal the \n stays two characters, so it is the JSON parser that turns it into
    // a line break.
    const auto json = juce::String (R"({ "_comment": "note", "_version": "1.0.0", "twice": "first", "number": 3,
                                         "flag": true, "nothing": null, "list": ["a"], "nested": { "inner": "x" },
                                         "twice": "second", "multi": "one\ntwo" })");
    ASSERT_TRUE (LocaleManagerTestAccess::loadText (*manager, "en", json));

    // Only string members become texts. A leading underscore has no special meaning, the last of
    // two equal keys wins, and a nested object is skipped whole, so "inner" is not reachable
    // either.
    EXPECT_EQ (manager->getString ("_comment"), "note");
    EXPECT_EQ (manager->getString ("twice"), "second");
    for (const auto* skipped : { "number", "flag", "nothing", "list", "nested", "inner" })
        EXPECT_EQ (manager->getString (skipped), "[" + juce::String (skipped) + "]");
    EXPECT_EQ (manager->getString ("multi"), "one\ntwo");
}

TEST_F (LocaleManagerTest, RefusedTableKeepsThePreviousLanguageSilently)
{
    manager->loadLocale ("es");
    brisolan::test::pumpMessages();
    CountingListener listener;
    manager->addLocaleListener (&listener);

    // Besides broken input, this covers valid JSON whose root is an array, a number or a string:
    // the root must be an object. A refusal leaves language and texts as they were and queues no
    // notification.
    for (const auto* bad : { "", "not json", "[\"a\"]", "42", "\"text\"", "{ \"a\": " })
        EXPECT_FALSE (LocaleManagerTestAccess::loadText (*manager, "de", bad)) << bad;
    brisolan::test::pumpMessages();

    EXPECT_EQ (manager->getCurrentLanguage(), "es");
    EXPECT_EQ (manager->getString ("presetpanel_saved_title"), "Preset guardado");
    EXPECT_EQ (listener.calls, 0);
    manager->removeLocaleListener (&listener);
}

// A load replaces the table and does not merge into it: after "{}" the English title is gone. No
// fallback steps in, because this manager was never initialized with a fallback folder.
TEST_F (LocaleManagerTest, EmptyObjectLoadsAndEmptiesTheTexts)
{
    manager->loadLocale ("en");
    ASSERT_TRUE (LocaleManagerTestAccess::loadText (*manager, "de", "{}"));

    EXPECT_EQ (manager->getCurrentLanguage(), "de");
    EXPECT_EQ (manager->getString ("presetpanel_title"), "[presetpanel_title]");
}

TEST_F (LocaleManagerTest, AcceptsUtf16WithByteOrderMark)
{
    juce::MemoryOutputStream out;
    // The two flags ask for UTF-16 and a byte order mark; the null line ending leaves the text's
    // own line breaks alone.
    out.writeText (juce::String::fromUTF8 (R"({ "title": "Пресеты" })"), true, true, nullptr);

    ASSERT_TRUE (LocaleManagerTestAccess::loadBytes (*manager, "ru", out.getMemoryBlock()));
    EXPECT_EQ (manager->getString ("title"), juce::String::fromUTF8 ("Пресеты"));
}

TEST_F (LocaleManagerTest, CopyrightTextIgnoresItsArgument)
{
    manager->loadLocale ("de");
    const auto copyright = manager->getString ("copyright_notice");

    // Proves that the key exists in the German table; otherwise the comparisons below could pass
    // on the bracketed placeholder.
    EXPECT_FALSE (copyright.startsWith ("["));
    for (const auto* argument : { "editor_copyright", "", "copyright_notice", "anything" })
        EXPECT_EQ (manager->getProductCopyrightString (argument), copyright);
}

// Adds a temporary folder that starts without a fallback file; a test that needs one writes
// en.json before it initializes the manager.
class LocaleManagerFallbackTest : public LocaleManagerTest
{
protected:
    void SetUp() override
    {
        LocaleManagerTest::SetUp();
        folder = brisolan::test::makeTemporaryFolder ("locales");
    }

    void writeFallback (const juce::String& text) { folder.getChildFile ("en.json").replaceWithText (text); }

    juce::File folder;
};

// The lookup order is current table, fallback file, bracketed key. The German table has its own
// title, "PRESETS", so the "FILE TITLE" of the file is not used.
TEST_F (LocaleManagerFallbackTest, FallbackFileFillsKeysTheCurrentTableLacks)
{
    writeFallback (R"({ "only_in_fallback": "From file", "presetpanel_title": "FILE TITLE" })");

    LocaleManagerTestAccess::initialize (*manager, "de", folder);

    EXPECT_EQ (manager->getString ("only_in_fallback"), "From file");
    EXPECT_EQ (manager->getString ("presetpanel_title"), "PRESETS");
    EXPECT_EQ (manager->getString ("still_missing"), "[still_missing]");
}

// The file is read while initializing with "ru" and is kept across later loads. The check that
// skips it compares the code exactly: "en" skips it, whereas "EN" loads the same language but
// still consults it.
TEST_F (LocaleManagerFallbackTest, FallbackIsNotConsultedWhileExactlyEnglishIsLoaded)
{
    writeFallback (R"({ "only_in_fallback": "From file" })");
    LocaleManagerTestAccess::initialize (*manager, "ru", folder);

    manager->loadLocale ("en");
    EXPECT_EQ (manager->getString ("only_in_fallback"), "[only_in_fallback]");

    manager->loadLocale ("EN");
    EXPECT_EQ (manager->getString ("only_in_fallback"), "From file");
}

// Starting with "en" leaves the fallback empty, and a later loadLocale does not make up for it, so
// even under "fr" the key stays bracketed.
TEST_F (LocaleManagerFallbackTest, InitializingWithEnglishDoesNotReadTheFile)
{
    writeFallback (R"({ "only_in_fallback": "From file" })");

    LocaleManagerTestAccess::initialize (*manager, "en", folder);
    manager->loadLocale ("fr");

    EXPECT_EQ (manager->getString ("only_in_fallback"), "[only_in_fallback]");
}

TEST_F (LocaleManagerFallbackTest, MissingOrBrokenFileIsIgnored)
{
    LocaleManagerTestAccess::initialize (*manager, "pt", folder);
    EXPECT_EQ (manager->getCurrentLanguage(), "pt");
    EXPECT_EQ (manager->getString ("only_in_fallback"), "[only_in_fallback]");

    // A good file is read first, so that the broken one has something to spoil: the language still
    // moves to "es", while the earlier fallback texts stay in use.
    writeFallback (R"({ "only_in_fallback": "Good" })");
    LocaleManagerTestAccess::initialize (*manager, "pt", folder);
    writeFallback ("{ broken");
    LocaleManagerTestAccess::initialize (*manager, "es", folder);

    EXPECT_EQ (manager->getCurrentLanguage(), "es");
    EXPECT_EQ (manager->getString ("only_in_fallback"), "Good");
}

class LocaleManagerListenerTest : public LocaleManagerTest
{
protected:
    // Listeners go first, because the base TearDown pumps messages and the derived members are
    // destroyed before the base's manager. The null check serves the test that destroys the
    // manager itself, and removing a listener that was not registered is harmless.
    void TearDown() override
    {
        if (manager != nullptr)
            for (auto* listener : { &first, &second, &third })
                manager->removeLocaleListener (listener);
        LocaleManagerTest::TearDown();
    }

    CountingListener first, second, third;
};

TEST_F (LocaleManagerListenerTest, EachLoadReachesEveryListenerOnceOnALaterTurn)
{
    manager->addLocaleListener (&first);
    manager->addLocaleListener (&second);
    juce::String textSeenByListener;
    // Reading the text inside the callback shows that the new table is already in place when
    // listeners are told.
    first.onChange = [&] { textSeenByListener = manager->getString ("presetpanel_title"); };

    manager->loadLocale ("ru");
    EXPECT_EQ (first.calls, 0);
    EXPECT_EQ (second.calls, 0);

    brisolan::test::pumpMessages();
    EXPECT_EQ (first.calls, 1);
    EXPECT_EQ (second.calls, 1);
    EXPECT_EQ (textSeenByListener, juce::String::fromUTF8 ("ПРЕСЕТЫ"));

    // Queued notifications are not merged, and loading the current language again counts as a
    // load, so two loads before one pump raise the count from 1 to 3.
    manager->loadLocale ("ru");
    manager->loadLocale ("de");
    brisolan::test::pumpMessages();
    EXPECT_EQ (first.calls, 3);
    EXPECT_EQ (second.calls, 3);
}

// Adding the same listener twice registers it once, so one load gives one call and one removal is
// enough.
TEST_F (LocaleManagerListenerTest, RegistrationIgnoresNullDuplicatesAndStrangers)
{
    manager->addLocaleListener (nullptr);
    manager->addLocaleListener (&first);
    manager->addLocaleListener (&first);
    manager->removeLocaleListener (&second);

    manager->loadLocale ("es");
    brisolan::test::pumpMessages();
    EXPECT_EQ (first.calls, 1);

    manager->removeLocaleListener (&first);
    manager->loadLocale ("fr");
    brisolan::test::pumpMessages();
    EXPECT_EQ (first.calls, 1);
}

TEST_F (LocaleManagerListenerTest, ListenersMayChangeTheListFromTheirCallback)
{
    manager->addLocaleListener (&first);
    manager->addLocaleListener (&second);
    // The first listener changes the list while the manager is walking it. A listener removed
    // before its turn must not be called, and one added during the walk waits for the next load.
    first.onChange = [&]
    {
        manager->removeLocaleListener (&first);
        manager->removeLocaleListener (&second);
        manager->addLocaleListener (&third);
    };

    manager->loadLocale ("pt");
    brisolan::test::pumpMessages();
    EXPECT_EQ (first.calls, 1);
    EXPECT_EQ (second.calls, 0) << "removed before its turn came";
    EXPECT_EQ (third.calls, 0) << "added during the walk";

    manager->loadLocale ("jp");
    brisolan::test::pumpMessages();
    EXPECT_EQ (first.calls, 1);
    EXPECT_EQ (third.calls, 1);
}

// The queued message outlives the manager, so its delivery must neither touch the destroyed object
// nor call the listener.
TEST_F (LocaleManagerListenerTest, PendingNotificationOfADestroyedManagerDoesNothing)
{
    manager->addLocaleListener (&first);
    manager->loadLocale ("fr");
    manager.reset();

    brisolan::test::pumpMessages();
    EXPECT_EQ (first.calls, 0);
}

TEST_F (LocaleManagerTest, LookupsFromOtherThreadsSeeWholeTables)
{
    std::atomic<bool> stop { false };
    std::atomic<int> torn { 0 };
    const auto english = juce::String ("PRESETS");
    const auto german = juce::String ("PRESETS");
    const auto russian = juce::String::fromUTF8 ("ПРЕСЕТЫ");
    // Loaded before the reader starts, since a lookup with no table would give the bracketed key
    // and count as torn.
    manager->loadLocale ("en");

    std::thread reader ([&]
    {
        while (! stop)
        {
            const auto text = manager->getString ("presetpanel_title");
            if (text != english && text != german && text != russian)
                ++torn;
        }
    });

    // Swaps tables 200 times while the reader runs. Each lookup must match one of the known
    // titles; English and German share theirs, so only the switch to and from Russian shows.
    for (int i = 0; i < 200; ++i)
        manager->loadLocale (i % 2 == 0 ? "ru" : "de");

    stop = true;
    // The thread uses locals by reference, so it must be joined before they go out of scope and
    // before the final count is read.
    reader.join();
    EXPECT_EQ (torn.load(), 0);
}
} // namespace

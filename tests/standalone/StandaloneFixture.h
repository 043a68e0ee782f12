/*
 * Runs a plugin holder on fakes and lets a test plant or read its state files. The folder is
 * emptied only before a test starts, so a second holder in one test can meet files left by the
 * first.
 */
#pragma once

#include "fakes/FakeAudioDevice.h"
#include "fakes/FakeProcessor.h"
#include "support/MessagePump.h"

#include "platform/files/PathConstants.h"
#include "standalone/CustomStandalonePluginHolder.h"

#include <gtest/gtest.h>

// Builds holders over a fake processor and fake devices, in an empty product folder.
class StandaloneFixture : public ::testing::Test
{
protected:
    void SetUp() override { PathConstants::getProductDirectory().deleteRecursively(); }

    CustomStandalonePluginHolder::Options options()
    {
        // Both lambdas read the members when called, so a journal swapped by startNewRun reaches
        // only processors created afterwards. They capture the fixture itself and must not be
        // called after it is gone.
        return { [this] { return std::make_unique<FakeProcessor> (journal); },
                 [this] (juce::AudioDeviceManager& manager) { manager.addAudioDeviceType (std::make_unique<FakeAudioDeviceType> (devices)); } };
    }

    std::unique_ptr<CustomStandalonePluginHolder> makeHolder()
    {
        auto holder = std::make_unique<CustomStandalonePluginHolder> (options());
        // Messages posted during construction are delivered here, before the caller sees the
        // holder.
        brisolan::test::pumpMessages();
        return holder;
    }

    // A later run of the application: a new processor with its own journal.
    void startNewRun() { journal = std::make_shared<FakeProcessor::Journal>(); }

    static FakeAudioDevice* deviceOf (CustomStandalonePluginHolder& holder)
    {
        // Null when no device is open or the current one is not a fake.
        return dynamic_cast<FakeAudioDevice*> (holder.getDeviceManager().getCurrentAudioDevice());
    }

    static bool isMuted (CustomStandalonePluginHolder& holder) { return (bool) holder.getShouldMuteInput().getValue(); }

    static void writeStateFile (const juce::String& name, const juce::String& content)
    {
        PathConstants::ensureStateDirectoryExists();
        // A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_TRUE (PathConstants::getStateDirectory().getChildFile (name).replaceWithText (content));
    }

    static std::unique_ptr<juce::XmlElement> readStateXml (const juce::String& name)
    {
        // Null if the file is missing or does not parse.
        return juce::parseXML (PathConstants::getStateDirectory().getChildFile (name));
    }

    std::shared_ptr<FakeProcessor::Journal> journal = std::make_shared<FakeProcessor::Journal>();
    std::vector<FakeDeviceSpec> devices { { "Fake Stereo", 2, 2 }, { "Fake Other", 2, 2 } };
};

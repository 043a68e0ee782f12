#include "ui/visualisation/graphs/GraphLayoutStore.h"

#include "platform/files/KeptFileLock.h"
#include "platform/files/KeptFiles.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/PathConstants.h"
#include "platform/files/QueuedFileWriter.h"
#include "platform/files/WholeFileWriter.h"
#include "platform/text/BoundedXml.h"
#include "ui/visualisation/graphs/GraphLayoutText.h"
#include "platform/pacing/MessageThreadCall.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace GraphLayout::Store
{
namespace
{
// Far beyond a file of every key with a layout of every graph.
constexpr size_t maxSettingsBytes = 1024 * 1024;
// How soon a write that found another process holding the lock tries again.
constexpr int lockedWriteRetryMs = 200;
// How long the end of the process tries the lock for what is still owed: 25 tries 20 ms apart.
constexpr int flushLockAttempts = 25;
constexpr int flushLockPauseMs = 20;

// Counted on the kept files' writer as well as on the callers' threads.
struct
{
    std::atomic<int> reads { 0 };
    std::atomic<int> lockAttempts { 0 };
} settingsFileActivity;

// Serialises the read-modify-write of the settings file between instances: the mutex between those in
// one process (a host's plug-ins share it, and a file lock does not separate threads of one process),
// the inter-process lock between processes. The lock is only ever tried, never waited for: a host's
// dispatch call must not wait on another process.
std::mutex& inProcessLock()
{
    static std::mutex mutex;
    return mutex;
}

struct SettingsFileLock
{
    explicit SettingsFileLock (const juce::File& file) : lock ((++settingsFileActivity.lockAttempts, file)) {}

    KeptFileLock lock;
    bool held = lock.isHeld();
};

// One version of the settings file, looked at without the lock: every write replaces the file whole (a new
// file under its name), and any other writer changes its size or modification time.
struct SettingsFileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};

    static SettingsFileStamp of (const juce::File& file)
    {
        struct stat info {};
        if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
            return {};
        return { true, info.st_dev, info.st_ino, info.st_size, info.st_mtim };
    }

    bool operator== (const SettingsFileStamp& other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

// The settings file's keys and values. It keeps the form the framework's properties files have
// (<PROPERTIES><VALUE name="..." val="..."/></PROPERTIES>; older builds put a value that is XML in as the
// VALUE's child element), read by the bounded reader since any program may have written it.
struct Settings
{
    juce::StringPairArray values { false };
    bool writable = true;   // false: the file is there, could not be read and could not be set aside
    bool unreadable = false;   // the file is there and could not be read; not set aside yet


    static juce::String rootTag()
    {
        return KeptFiles::entry (KeptFiles::Id::graphLayoutSettings).rootTag;
    }

    // A file that cannot be read is set aside only by a caller holding the lock, since another process may
    // be replacing it meanwhile.
    static Settings read (const juce::File& file, bool maySetAside)
    {
        Settings settings;
        ++settingsFileActivity.reads;
        auto bytes = OutsideFile::read (file, maxSettingsBytes);

        if (bytes.status == OutsideFile::Status::missing)
            return settings;

        auto problem = bytes.problem;

        if (bytes.status == OutsideFile::Status::read)
        {
            auto xml = BoundedXml::read (bytes.bytes, BoundedXml::Text::dropped);

            if (xml.root != nullptr && xml.root->hasTagName (rootTag()))
            {
                settings.take (*xml.root);
                return settings;
            }

            problem = xml.root != nullptr ? "holds no settings" : xml.problem;
        }

        if (! maySetAside)
        {
            settings.unreadable = true;
            return settings;
        }

        // A folder stays where it is; nothing can be written over it anyway.
        const auto kept = file.isDirectory() ? juce::File() : OutsideFile::setAside (file);
        settings.writable = kept != juce::File();
        juce::Logger::writeToLog (file.getFullPathName() + ": " + problem + "; "
                                  + (settings.writable ? "kept as " + kept.getFileName() + ", defaults used"
                                                       : "defaults used, the file is left as it is and not written over"));
        return settings;
    }

    void take (const juce::XmlElement& root)
    {
        for (auto* value : root.getChildWithTagNameIterator ("VALUE"))
        {
            const auto name = value->getStringAttribute ("name");

            if (name.isEmpty())
                continue;

            const auto* element = value->getFirstChildElement();
            values.set (name, element != nullptr ? element->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                                 : value->getStringAttribute ("val"));
        }
    }

    juce::Result write (const juce::File& file) const
    {
        juce::XmlElement root (rootTag());

        for (int i = 0; i < values.size(); ++i)
        {
            auto* value = root.createNewChildElement ("VALUE");
            value->setAttribute ("name", values.getAllKeys()[i]);
            value->setAttribute ("val", values.getAllValues()[i]);
        }

        return WholeFileWriter::write (file, BoundedXml::toText (root), WholeFileWriter::Folder::create); // a failure is logged there
    }
};

// A value as the file gives it back, which cannot carry every character: what this process keeps of a change is
// what the next process reads.
juce::String asWritten (const juce::String& value)
{
    juce::XmlElement element ("VALUE");
    element.setAttribute ("val", value);
    const auto read = BoundedXml::parse (BoundedXml::toText (element));
    return read != nullptr ? read->getStringAttribute ("val") : juce::String();
}

using SettingsChange = std::function<bool (juce::StringPairArray&)>;

// The file's keys as last read, with this process's changes the file does not hold yet (queued for the kept
// files' writer, or another process held the lock when they were made) applied over them. Under inProcessLock().
struct KeptSettings
{
    juce::File file;
    SettingsFileStamp stamp;
    bool valid = false;
    Settings settings;
    std::vector<SettingsChange> owed;
    uint64_t owedDone = 0;   // how many changes have left the front of owed, written or dropped
    bool retryPending = false;

    void dropOwed()
    {
        owedDone += owed.size();
        owed.clear();
    }

    // Reads the file again only when it is another one than was read: written by another process, or at
    // another path.
    void refresh()
    {
        const auto current = getSettingsFile();
        const auto currentStamp = SettingsFileStamp::of (current);
        if (valid && current == file && currentStamp == stamp)
            return;
        if (current != file)
            dropOwed();

        file = current;
        settings = Settings::read (file, false);
        if (settings.unreadable)
        {
            const SettingsFileLock guard (file);
            if (guard.held)
                settings = Settings::read (file, true);
        }
        // An unreadable file still there is looked at again soon, when the lock may be free to set it aside.
        valid = ! settings.unreadable;
        if (! valid)
            retryLater();
        stamp = SettingsFileStamp::of (file);
        for (const auto& change : owed)
            change (settings.values);
    }

    // What is owed is written by the kept files' writer, merged into the file as it is then, when the lock is
    // free; else tried again soon. The message thread never waits on the disk or on another process for it.
    void writeOwed()
    {
        if (! owed.empty())
            QueuedFileWriter::queue (file, [] { return writeQueued(); });
    }

    // On the writer: the in-process lock is held only to take the changes and to note what was written, never
    // across the write, so a read on the message thread meanwhile answers from what is kept.
    static juce::Result writeQueued()
    {
        std::vector<SettingsChange> changes;
        uint64_t doneBefore = 0;
        juce::File target;
        {
            const std::lock_guard guard (inProcessLock());
            auto& kept = instance();
            changes = kept.owed;
            doneBefore = kept.owedDone;
            target = kept.file;
        }

        if (changes.empty())
            return juce::Result::ok();

        Settings fresh;
        juce::Result written = juce::Result::ok();
        {
            const SettingsFileLock lock (target);
            // A lock that cannot be made here (something else in its place) is no wait: the change stays owed,
            // tried with the next one and at the end.
            if (lock.lock.state() == KeptFileLock::State::failed)
            {
                juce::Logger::writeToLog (target.getFullPathName() + ": not saved (" + lock.lock.problem() + ")");
                return juce::Result::fail (lock.lock.problem());
            }

            if (! lock.held)
            {
                MessageThreadCall::later ([]
                {
                    const std::lock_guard guard (inProcessLock());
                    instance().retryLater();
                });
                return juce::Result::ok();
            }

            fresh = Settings::read (target, true);
            bool changed = false;
            for (const auto& change : changes)
                changed = change (fresh.values) || changed;
            written = fresh.writable && changed ? fresh.write (target) : juce::Result::ok();
        }

        const std::lock_guard guard (inProcessLock());
        auto& kept = instance();

        // A write that failed (a full disk) is not taken as saved: the changes stay owed, written with the next
        // change or at the end.
        if (written.failed() || kept.file != target)
            return written;

        kept.markWritten (changes.size(), doneBefore, std::move (fresh));
        return written;
    }

    // The first `count` changes of those owed when `doneBefore` had left are in the file now.
    void markWritten (size_t count, uint64_t doneBefore, Settings fresh)
    {
        const auto leftSince = (size_t) std::min<uint64_t> (owedDone - doneBefore, count);
        const auto written = std::min (count - leftSince, owed.size());
        owed.erase (owed.begin(), owed.begin() + (std::ptrdiff_t) written);
        owedDone += written;
        settings = std::move (fresh);
        for (const auto& change : owed)
            change (settings.values);
        stamp = SettingsFileStamp::of (file);
        valid = true;
    }

    // At the end, the lock held: what is owed, merged into the file as it is now. A failed write keeps it owed.
    void writeOwedUnderLock()
    {
        auto fresh = Settings::read (file, true);
        bool changed = false;
        for (const auto& change : owed)
            changed = change (fresh.values) || changed;
        if (fresh.writable && changed && fresh.write (file).failed())
        {
            settings.values = fresh.values;
            return;
        }
        dropOwed();
        settings = fresh;
        stamp = SettingsFileStamp::of (file);
        valid = true;
    }

    // At the process's end or the plug-in's unload: what is still owed is written. Only here is the lock
    // waited for, and only a moment: another instance holds it just for its own write.
    void flush()
    {
        for (int attempt = 0; ! owed.empty() && attempt < flushLockAttempts; ++attempt)
        {
            if (attempt > 0)
                juce::Thread::sleep (flushLockPauseMs);
            const SettingsFileLock guard (file);
            if (guard.held)
            {
                writeOwedUnderLock();   // a failed write is logged there
                return;
            }
            if (guard.lock.state() == KeptFileLock::State::failed)
                break;
        }
        if (! owed.empty())
            juce::Logger::writeToLog (file.getFullPathName() + ": not saved (its lock is held or cannot be made)");
    }

    ~KeptSettings()
    {
        QueuedFileWriter::flush();   // a queued write reads this object
        flush();
    }

    void retryLater()
    {
        if (std::exchange (retryPending, true))
            return;
        juce::Timer::callAfterDelay (lockedWriteRetryMs, []
        {
            const std::lock_guard guard (inProcessLock());
            auto& kept = KeptSettings::instance();
            kept.retryPending = false;
            kept.refresh();
            kept.writeOwed();
        });
    }

    static KeptSettings& instance()
    {
        static KeptSettings kept;
        return kept;
    }
};

juce::String readValue (const juce::String& key)
{
    const std::lock_guard guard (inProcessLock());
    auto& kept = KeptSettings::instance();
    kept.refresh();
    return kept.settings.values[key];
}

// The change is seen at once by this process's reads, and reaches the file now or, when another process
// holds the lock, soon after; only a change that changes something writes the file.
void modifySettings (SettingsChange change)
{
    const std::lock_guard guard (inProcessLock());
    auto& kept = KeptSettings::instance();
    kept.refresh();
    if (! kept.settings.writable)
        return;
    change (kept.settings.values);
    kept.owed.push_back (std::move (change));
    kept.writeOwed();
}
} // namespace

juce::String propertyFor (int mode)
{
    return mode == split ? "graph_layout_split" : "graph_layout_full";
}

juce::File getSettingsFile()
{
    const auto file = KeptFiles::file (KeptFiles::Id::graphLayoutSettings);
    if (const auto folder = file.getParentDirectory(); ! folder.isDirectory())
        folder.createDirectory();
    return file;
}

juce::String loadInstance (const juce::AudioProcessorValueTreeState& state, int mode)
{
    return state.state.getProperty (propertyFor (mode)).toString();
}

juce::String loadUserDefault (int mode)
{
    return readValue (propertyFor (mode));
}

void commit (juce::AudioProcessorValueTreeState& state, const GraphLayoutState& layout)
{
    const juce::String text (serialize (layout));
    state.state.setProperty (propertyFor (layout.mode), text, nullptr);
    saveUserDefault (layout.mode, text);
}

void saveUserDefault (int mode, const juce::String& text)
{
    modifySettings ([mode, text = asWritten (text)] (juce::StringPairArray& values)
    {
        if (values.containsKey (propertyFor (mode)) && values[propertyFor (mode)] == text)
            return false;
        values.set (propertyFor (mode), text);
        return true;
    });
}

void clearUserDefault (int mode)
{
    modifySettings ([mode] (juce::StringPairArray& values)
    {
        if (! values.containsKey (propertyFor (mode)))
            return false;
        values.remove (juce::StringRef (propertyFor (mode)));
        return true;
    });
}

NewInstanceLayout getNewInstanceLayout()
{
    return readValue ("new_instance_layout").getIntValue() == 1 ? empty : lastUsed;
}

void setNewInstanceLayout (int choice)
{
    modifySettings ([choice] (juce::StringPairArray& values)
    {
        const juce::String value (choice == empty ? 1 : 0);
        if (values["new_instance_layout"] == value)
            return false;
        values.set ("new_instance_layout", value);
        return true;
    });
}

void flush()
{
    QueuedFileWriter::flush();   // before the lock: a queued write takes it
    const std::lock_guard guard (inProcessLock());
    KeptSettings::instance().flush();
}

bool isWaitingForTheLock()
{
    const std::lock_guard guard (inProcessLock());
    const auto& kept = KeptSettings::instance();
    return ! kept.owed.empty() || (kept.settings.unreadable && ! kept.valid);
}

FileActivity fileActivity()
{
    return { settingsFileActivity.reads.load(), settingsFileActivity.lockAttempts.load() };
}

bool applyPresetLayout (juce::AudioProcessorValueTreeState& state, int mode, const juce::String& text)
{
    GraphLayoutState layout;
    if (! parse (text.toStdString(), layout))
        return false;
    layout.mode = mode == split ? split : full;
    commit (state, layout);
    return true;
}
} // namespace GraphLayout::Store

#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <string>

// One application process per home. The first start holds a name made from the product folder's identity (an
// abstract local socket, which the system frees when the process ends, however it ends, so no stale lock
// can stop a later start); a later start on the same home finds the name taken, asks the holder to bring
// its window forward and quits before it reads or writes a file of its own. The framework's own single
// instance check is one per machine on this platform (a lock in /var/tmp), not per home, and its message
// to the running instance is not delivered here.
class SingleAppProcess
{
public:
    // Holds the name of the folder, so that onAnotherStart runs on the message thread whenever another start
    // of this user asks for this process's window. Null when another process of this user holds the name:
    // that one has been asked. A name that cannot be made (no sockets), that another user holds, or whose
    // holder's user cannot be learnt (its queue of requests is full) gives a holder of nothing, so the
    // application still runs.
    static std::unique_ptr<SingleAppProcess> claim (const juce::File& productFolder, std::function<void()> onAnotherStart);

    // The name the folder is held under, in the abstract namespace of local sockets.
    static std::string nameOf (const juce::File& productFolder);

    ~SingleAppProcess();

    SingleAppProcess (const SingleAppProcess&) = delete;
    SingleAppProcess& operator= (const SingleAppProcess&) = delete;

private:
    SingleAppProcess (int listening, std::function<void()> onAnotherStart);

    void answerRequests();

    int listener = -1;
    std::function<void()> onAnotherStart;
};

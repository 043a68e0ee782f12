#pragma once

#include <functional>

// Turns SIGTERM, SIGINT and SIGHUP (a log-out or shut-down, a service manager, `kill`, a closed terminal)
// into a call on the message thread, where the application quits as it does when its window is closed.
// The handler only writes one byte to a pipe that the message loop watches. One object at a time, made
// and destroyed on the message thread; destroying it gives the signals back their earlier handling.
class QuitSignals
{
public:
    explicit QuitSignals (std::function<void()> onQuit);
    ~QuitSignals();

    QuitSignals (const QuitSignals&) = delete;
    QuitSignals& operator= (const QuitSignals&) = delete;

private:
    std::function<void()> quit;
    int readEnd = -1, writeEnd = -1;
    bool installed = false;
};

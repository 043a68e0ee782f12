#pragma once

#include <optional>

// The framework's web view loads the web engine's libraries at run time and unloads them again when it
// shuts down. Loading them starts the engine's own background threads (a memory scavenger among them),
// which nobody stops: once their code is unmapped, the next time one wakes the process crashes, at
// exit or later. The web view's owner calls keepLoaded() before creating it.
namespace WebViewLibraries
{
// Pins the libraries the framework's web view uses, so they stay mapped until the process ends. Safe to
// call any number of times, before or after the framework has loaded them; a system without them is left
// as it is.
void keepLoaded();

// Whether this machine has the libraries: without them the framework's web view stays an empty box, so
// the page has to go elsewhere.
bool areAvailable();

// Tests decide what areAvailable() answers, whatever the machine holds; an empty value asks the machine.
void setAvailableForTests (std::optional<bool> available);
} // namespace WebViewLibraries

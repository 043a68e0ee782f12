#pragma once

#include <memory>
#include <mutex>

// The one instance of T that its holders share: made by the first holder, gone with the last.
template <typename T>
std::shared_ptr<T> sharedInstance()
{
    static std::mutex instanceLock;
    static std::weak_ptr<T> current;

    const std::lock_guard<std::mutex> guard (instanceLock);

    if (auto existing = current.lock())
        return existing;

    auto created = std::make_shared<T>();
    current = created;
    return created;
}

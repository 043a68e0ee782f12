#include "ui/backgrounds/BackgroundWorkers.h"

#include <mutex>

std::shared_ptr<BackgroundWorkers> BackgroundWorkers::getInstance()
{
    static std::mutex instanceLock;
    static std::weak_ptr<BackgroundWorkers> current;

    const std::lock_guard<std::mutex> guard (instanceLock);

    if (auto existing = current.lock())
        return existing;

    auto created = std::make_shared<BackgroundWorkers>();
    current = created;
    return created;
}

#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Migration
{
struct Precondition
{
    std::function<bool()> isMet;       // empty counts as met
    const char* needsKey = nullptr;
    const char* actionKey = nullptr;
    std::function<void()> action;
};

struct Progress
{
    int current = 0;
    int total = 0;
    std::function<void (int current, int total)> report;

    void advance()
    {
        ++current;
        if (report)
            report (current, total);
    }
};

struct Result
{
    int migrated = 0;
    int skipped = 0;
    int failed = 0;
    std::vector<std::string> log;
};

// One thing a user may pick in the migration dialog.
struct Item
{
    std::string id;
    std::string label;
    const char* subtitleKey = nullptr;
    std::string groupLabel;
    std::string group;
    bool selectable = true;
    const char* unavailableKey = nullptr;
    bool selectedByDefault = true;
    bool offersCopy = false;
};

struct Selection
{
    bool all = true;
    std::vector<std::string> itemIds;
    std::vector<std::string> keepCopyIds;
};

// A one-time migration: what it is, when it runs, how much is due and how to do it.
struct Definition
{
    std::string id;
    const char* titleKey = nullptr;
    const char* descriptionKey = nullptr;
    int mode = 2;     // 0 first automatic pass, 1 second automatic pass, 2 only when requested
    int scope = 1;    // 1 holds the shared lock while running
    std::vector<Precondition> preconditions;
    std::function<int()> detect;
    std::function<Result (Progress&)> run;
    std::function<std::vector<Item>()> listItems;
    std::function<Result (Progress&, const Selection&)> runSelected;
    const char* actionLabelKey = nullptr;
    std::function<void (std::function<void (bool)>)> syncBeforeRun;
};
} // namespace Migration

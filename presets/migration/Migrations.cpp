/*
 * Registers the two soft-column migrations and runs those that may start by themselves.
 * Registration wraps each definition's `run`, so the program hears of changed presets once the
 * inner work has returned. An automatic run refreshes detection first, because both passes choose
 * their work from `pending`.
 */
#include "presets/migration/Migrations.h"

#include "platform/files/TextFile.h"
#include "presets/migration/SoftColumnPresets.h"

namespace Migration
{
namespace
{
void runAutomaticPass (Registry& registry, int mode)
{
    // The ids are copied out first because `runDefinition` refreshes detection, which recomputes
    // `pending`; running from inside that loop would walk a vector that changes underneath it.
    std::vector<std::string> due;
    for (const auto& item : registry.pending)
        if (item.definition->mode == mode && item.unmet.empty())
            due.push_back (item.definition->id);

    for (const auto& id : due)
        if (const auto* definition = registry.find (id))
            registry.runDefinition (*definition, {}, nullptr);
}

// Runs the inner migration, then tells the program its presets changed when `changed` says so.
std::function<Result (Progress&)> followedByPresetsChanged (std::function<Result (Progress&)> inner,
                                                            std::function<void()> presetsChanged,
                                                            std::function<bool (const Result&)> changed)
{
    return [inner = std::move (inner), presetsChanged = std::move (presetsChanged), changed = std::move (changed)] (Progress& progress) {
        auto result = inner (progress);
        if (presetsChanged && changed (result))
            presetsChanged();
        return result;
    };
}
} // namespace

void registerAllMigrations (Registry& registry, const Context& context)
{
    auto staleCopies = SoftColumnPresets::makeStaleCopiesDefinition (context.sharedDirectory);
    // `runStaleCopies` counts a deleted copy as skipped, so 2 deletions and 1 failure still
    // notify, while a run that deleted nothing stays silent.
    staleCopies.run = followedByPresetsChanged (std::move (staleCopies.run), context.presetsChanged,
                                                [] (const Result& result) { return result.skipped > 0; });
    registry.add (std::move (staleCopies));

    auto move = SoftColumnPresets::makeDefinition (context.isSignedIn, context.requestSignIn, context.sharedDirectory);
    Precondition desktop;
    desktop.isMet = [isDesktop = context.isDesktop] { return isDesktop; };
    desktop.needsKey = "migration_needs_desktop";
    move.preconditions.insert (move.preconditions.begin(), std::move (desktop));
    // Notifies even after failures, since a failed move may already have written its new copy.
    move.run = followedByPresetsChanged (std::move (move.run), context.presetsChanged, [] (const Result&) { return true; });
    registry.add (std::move (move));
}

void refreshAndRunAutomatic (Registry& registry)
{
    registry.refreshDetection();
    runAutomaticPass (registry, 0);
    // Works from `pending` as the mode 0 runs left it. The move has mode 2, so neither pass starts
    // it.
    runAutomaticPass (registry, 1);
}

bool isSignedInByTokenFile (const juce::File& tokenFile)
{
    const auto parsed = TextFile::parseJson (tokenFile);
    if (parsed.getDynamicObject() == nullptr)
        return false;

    const auto token = parsed.getProperty ("token", {});
    const auto expiration = parsed.getProperty ("expirationTime", {});
    if (! token.isString() || token.toString().isEmpty())
        return false;
    // Only a JSON number counts: an expiration written as text means signed out, not a converted
    // value.
    if (! (expiration.isInt() || expiration.isInt64() || expiration.isDouble()))
        return false;

    const auto expiresAt = (juce::int64) expiration;
    // An expiration equal to the current millisecond still counts as signed in; zero and negative
    // values do not.
    return expiresAt > 0 && expiresAt >= juce::Time::currentTimeMillis();
}
} // namespace Migration

#include "processor/parameters/ParameterUpdateManager.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
using Field = MultibandParameterSnapshot::Field;

constexpr auto numFields = MultibandParameterSnapshot::numFields;

// The record's fields sorted by identifier, built once when the library loads.
std::array<const Field*, numFields> sortFieldsById()
{
    const auto fields = MultibandParameterSnapshot::getFields();
    std::array<const Field*, numFields> sorted {};
    std::transform (fields.begin(), fields.end(), sorted.begin(), [] (const Field& f) { return &f; });
    std::sort (sorted.begin(), sorted.end(), [] (const Field* a, const Field* b) { return a->id < b->id; });
    return sorted;
}

const std::array<const Field*, numFields> fieldsById = sortFieldsById();

const Field* findField (const juce::String& parameterId) noexcept
{
    const std::string_view id (parameterId.toRawUTF8(), parameterId.getNumBytesAsUTF8());
    const auto found = std::lower_bound (fieldsById.begin(), fieldsById.end(), id,
                                         [] (const Field* f, std::string_view wanted) { return f->id < wanted; });
    return found != fieldsById.end() && (*found)->id == id ? *found : nullptr;
}

bool isCurveGroup (std::string_view id) noexcept
{
    const auto isPoint = (id.ends_with ("Drive") || id.ends_with ("Reduction")) && id.find ("Point") != std::string_view::npos;
    return isPoint || id == "useMathFunctions" || id == "driveReductionScale";
}
} // namespace

void ParameterUpdateManager::updateParameter (const juce::String& parameterId, float value) noexcept
{
    if (! std::isfinite (value))
        return;

    if (const auto* field = findField (parameterId))
    {
        liveSnapshot.store (*field, value);
        changeCount.fetch_add (1, std::memory_order_release);
    }
}

void ParameterUpdateManager::updateParametersGroup3 (const juce::String& parameterId, float value) noexcept
{
    if (! std::isfinite (value))
        return;

    if (const auto* field = findField (parameterId); field != nullptr && isCurveGroup (field->id))
    {
        liveSnapshot.store (*field, value);
        changeCount.fetch_add (1, std::memory_order_release);
    }
}

/*
 * Turns evaluated quantities into JSON values: plain numbers, whole counts, ranges, and one fit
 * object per probe. FitJson builds its object from the lists FitCountQuantities,
 * IntervalQuantities and FitJsonShapeQuantities, each looked up through InfoOf and ValueOf. The
 * keys and their order therefore follow those lists, with stop, converged, se, ci95 and warnings
 * placed between them.
 */
#include "QuantityJson.h"

#include <vector>

#include "Json.h"

namespace {

// IterationCap, and any value outside the listed cases, falls through to "cap".
std::string_view StopKey(FitStop stop) {
    switch (stop) {
        case FitStop::ParameterTest:
            return "parameters";
        case FitStop::SumTest:
            return "sum";
        case FitStop::IterationCap:
            break;
    }
    return "cap";
}

}  // namespace

std::string QuantityJson(const QuantityInfo& info, const std::optional<double>& value) {
    // Counts are written as integers truncated toward zero, so 12.9 gives 12, not 12.9 or 12.0.
    if (info.form == QuantityForm::Count)
        return value ? std::to_string(static_cast<long long>(*value)) : std::string("null");
    return JsonNumber(value);
}

std::string RangeJson(const std::optional<std::pair<double, double>>& range) {
    return range ? "[" + JsonNumber(range->first) + ", " + JsonNumber(range->second) + "]"
                 : std::string("null");
}

std::string TestQuantityJson(const QuantityInfo& info, const TestSummary& summary) {
    // A range quantity without a rangeOfTest function is written as null.
    if (info.form == QuantityForm::Range)
        return RangeJson(info.rangeOfTest ? info.rangeOfTest(summary) : std::nullopt);
    return QuantityJson(info, ValueOf(info, summary));
}

std::string FitJson(const ProbeEvaluation& probe) {
    // probe.quality must hold a value, since it is dereferenced without a check.
    const FitQuality& f = *probe.quality;
    std::string s = "{";
    // A comma goes before every pair except the first; the first is recognised by s holding only
    // its opening brace.
    const auto key = [&s](std::string_view name, const std::string& value) {
        if (s.size() > 1) s += ", ";
        s += JsonString(name) + ": " + value;
    };
    const auto values = [&](std::span<const Quantity> quantities) {
        for (const Quantity q : quantities) {
            const QuantityInfo& info = InfoOf(q);
            key(info.jsonKey, QuantityJson(info, ValueOf(info, probe)));
        }
    };
    values(FitCountQuantities());
    key("stop", JsonString(StopKey(f.stop)));
    key("converged", f.converged ? "true" : "false");
    std::string se = "{";
    std::string ci = "{";
    for (const Quantity q : IntervalQuantities()) {
        const QuantityInfo& info = InfoOf(q);
        const std::optional<double> value = ValueOf(info, probe);
        const std::optional<Uncertainty> u = UncertaintyOf(info, probe);
        // se and ci are filled in step, so both objects get the same keys in the same order, and
        // the comma check on se serves both.
        if (se.size() > 1) {
            se += ", ";
            ci += ", ";
        }
        // A quantity missing either its value or its uncertainty gets null in both objects.
        // Otherwise ci95 is value ± halfWidth; for example, 5.0 with a halfWidth of 0.25 gives
        // [4.75, 5.25].
        const bool known = value && u;
        se += JsonString(info.jsonKey) + ": " + (known ? JsonNumber(u->se) : "null");
        ci += JsonString(info.jsonKey) + ": ";
        ci += known ? RangeJson(std::pair(*value - u->halfWidth, *value + u->halfWidth)) : "null";
    }
    key("se", se + "}");
    key("ci95", ci + "}");
    values(FitJsonShapeQuantities());
    key("warnings", JsonNoteTexts(probe.qualityNotes));
    return s + "}";
}

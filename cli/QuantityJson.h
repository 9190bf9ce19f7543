#pragma once

#include <optional>
#include <string>

#include "Quantities.h"

// The JSON value of a quantity: a number (JsonNumber), a count without decimals, or null when it
// cannot be computed. A range is written by RangeJson.
std::string QuantityJson(const QuantityInfo& info, const std::optional<double>& value);

// [low, high], or null.
std::string RangeJson(const std::optional<std::pair<double, double>>& range);

// The value of a test's quantity, whatever its form.
std::string TestQuantityJson(const QuantityInfo& info, const TestSummary& summary);

// The object of the key "fit" of a probe with a fit quality: how the fit ran, the standard errors
// and 95 % intervals of its quantities, the shape values and the notes on its quality.
std::string FitJson(const ProbeEvaluation& probe);

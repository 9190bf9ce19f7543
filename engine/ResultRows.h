#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "StandardConditions.h"

// One row of the result panel: what it is called, in which unit and format it shows, and which
// derived quantity it shows. The panel and vyr-eval's table both loop over ResultRows().
struct ResultRow {
    std::string_view caption;      // plain caption, UTF-8, e.g. "α·kLa20"
    std::string_view richCaption;  // the panel's caption in its small HTML subset; equal to caption
                                   // where the panel shows plain text
    std::string_view unit;         // e.g. "1/h"
    int decimals = 0;              // the panel shows "%5.<decimals>f"
    std::string_view hint;         // the panel's tool tip, with the line breaks as shown
    std::optional<double> (*value)(const DerivedQuantities&) = nullptr;  // empty: not computable, "-"
};

inline constexpr int ResultRowCount = 11;
// Every value of the result panel is right-aligned in this many characters.
inline constexpr int ResultValueWidth = 5;

// The rows of the result panel, top to bottom.
const std::array<ResultRow, ResultRowCount>& ResultRows();

#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "Quantities.h"
#include "TestEvaluation.h"

class QFrame;
class QGridLayout;
class QLabel;
class QWidget;

// The lines of a summary panel of the test window: a grey box with one line for each quantity
// (its rich caption, its value label named after its widgetName, its unit; the hint as tool tip).
struct SummaryRows {
    std::span<const Quantity> quantities;
    QFrame* box = nullptr;
    QGridLayout* grid = nullptr;  // caption, value and unit in columns 0 to 2, one row per quantity
    std::vector<QLabel*> values;  // one per quantity
    int freeRow = -1;             // the grid row left free for a further line; −1: none
};

// With `freeRowAfter`, the grid row below that quantity's line is left free.
SummaryRows NewSummaryRows(std::span<const Quantity> quantities, QWidget* parent,
                           std::optional<Quantity> freeRowAfter = std::nullopt);
// Shows every line's value of `summary`; `probeCount` is the number of probes of the test.
void ShowSummaryRows(const SummaryRows& rows, const TestSummary& summary, std::size_t probeCount);
// Shows "-" on every line.
void ClearSummaryRows(const SummaryRows& rows);

// A value of a test's summary as the panels show it: with panelDecimals, times shownScale; a range
// as "low … high"; a count of probes as "k von n"; "-" where it is not computable.
QString SummaryValueText(const QuantityInfo& info, const TestSummary& summary, std::size_t probeCount);

#pragma once

#include <QChartView>

#include "Importer.h"

// The chart of an import: one line per probe, dissolved oxygen (mg/l) over the time from the
// probe's first reading in minutes, with the probes' names in the legend. A long series is drawn from the
// lowest and highest reading of each of about kDrawnPairs stretches, which keeps its shape and
// draws at once.
class ImportPreviewChart : public QChartView {
    Q_OBJECT
  public:
    static constexpr int kDrawnPairs = 500;

    explicit ImportPreviewChart(QWidget* parent = nullptr);

    // Shows the probes of a result; nothing for nullptr or a failed import.
    void showResult(const ImportResult* result);
};

#pragma once

#include <QGroupBox>
#include <QString>
#include <optional>
#include <vector>

#include "FitQuality.h"
#include "Quantities.h"
#include "StandardConditions.h"

class QLabel;

// A value with the half-width of its 95 % interval in the format of its result row:
// "5,45 ± 0,06"; "5,45 ± -" without a standard error; "-" when the value is not computable.
// The group breaks a wide one before "±".
QString IntervalText(const std::optional<double>& value, const std::optional<Uncertainty>& u, int decimals);

// The group "Güte der Anpassung": how well a fit describes the points of its range. It shows how
// the fit ran (FitCountQuantities: points, degrees of freedom, iterations) and what ended it in
// words, the 95 % intervals of IntervalQuantities (C0, C*, α·kLa, α·kLa20, α·SOTR) and
// QualityGroupShapeQuantities (the correlation of kLa and C*, the z of the runs test of the
// residuals' signs). A fit that did not converge shows its values in grey and its stop reason in
// red.
class FitQualityGroup : public QGroupBox {
    Q_OBJECT
  public:
    explicit FitQualityGroup(QWidget* parent = nullptr);

    // Shows the quality of a fit with the intervals of the quantities `q` derived from the same
    // result; without a quality every value shows "-".
    void ShowQuality(const std::optional<FitQuality>& quality, const DerivedQuantities& q);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void SetValuesGrey(bool grey);
    // Breaks the stop reason and the intervals into the lines that the labels' widths allow.
    void FitTextsToWidth();

    // A value label of the group and the quantity it shows.
    struct ValueLabel {
        Quantity quantity;
        QLabel* label;
    };
    std::vector<ValueLabel> values_;      // how the fit ran, then the shape values
    QLabel* stop_ = nullptr;              // the stop reason in words
    std::vector<QLabel*> intervals_;      // one per IntervalQuantities()
    QString stopText_;                    // the stop reason on one line
    std::vector<QString> intervalTexts_;  // the intervals on one line
    bool grey_ = false;                   // the values are grey and the stop reason red
};

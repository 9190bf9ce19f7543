#pragma once

#include <QGroupBox>
#include <QString>
#include <array>
#include <optional>

#include "FitQuality.h"
#include "StandardConditions.h"

class QLabel;

// A value with the half-width of its 95 % interval in the format of its result row:
// "5,45 ± 0,06"; "5,45 ± -" without a standard error; "-" when the value is not computable.
// The group breaks a wide one before "±".
QString IntervalText(const std::optional<double>& value, const std::optional<Uncertainty>& u, int decimals);

// The group "Güte der Anpassung": how well a fit describes the points of its range. It shows the
// points and degrees of freedom, the iterations and what ended them in words, the 95 % intervals
// of C0, C*, α·kLa, α·kLa20 and α·SOTR, the correlation of kLa and C* and the z of the runs test
// of the residuals' signs. A fit that did not converge shows its values in grey and its stop
// reason in red.
class FitQualityGroup : public QGroupBox {
    Q_OBJECT
  public:
    explicit FitQualityGroup(QWidget* parent = nullptr);

    // Shows the quality of a fit with the intervals of the quantities `q` derived from the same
    // result; without a quality every value shows "-".
    void ShowQuality(const std::optional<FitQuality>& quality, const DerivedQuantities& q);

    // The rows with an interval, top to bottom: C0, C*, α·kLa, α·kLa20, α·SOTR.
    static constexpr int IntervalCount = 5;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void SetValuesGrey(bool grey);
    // Breaks the stop reason and the intervals into the lines that the labels' widths allow.
    void FitTextsToWidth();

    QLabel* points_ = nullptr;       // points in the range, n
    QLabel* dof_ = nullptr;          // degrees of freedom, n − 3
    QLabel* iterations_ = nullptr;   // iterations of the fit
    QLabel* stop_ = nullptr;         // the stop reason in words
    QLabel* correlation_ = nullptr;  // correlation of kLa and C*
    QLabel* runsZ_ = nullptr;        // z of the runs test
    std::array<QLabel*, IntervalCount> intervals_{};
    QString stopText_;                                  // the stop reason on one line
    std::array<QString, IntervalCount> intervalTexts_;  // the intervals on one line
    bool grey_ = false;                                 // the values are grey and the stop reason red
};

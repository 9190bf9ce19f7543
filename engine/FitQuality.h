#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FitReaeration.h"
#include "Message.h"
#include "StandardConditions.h"
#include "TDaten.h"

// Standard error and 95 % interval of one result quantity.
struct Uncertainty {
    double se = 0;         // standard error, in the unit of the quantity
    double halfWidth = 0;  // t·se: the 95 % interval is value ± halfWidth
};

// Sign runs of a sequence of residuals, for the runs test of their randomness. Residuals of
// exactly 0 carry no sign and are skipped.
struct ResidualRuns {
    int positives = 0;  // residuals above 0
    int negatives = 0;  // residuals below 0
    int runs = 0;       // maximal stretches of equal sign
    int lastSign = 0;   // sign of the last counted residual, 0 before the first

    void Add(double residual);
    // z = (R − μ)/σ of the runs R against their expectation for random signs; negative when
    // the signs come in too few, too long stretches. None when either count is below 2.
    std::optional<double> Z() const;
};

// How well a fit describes the points of its range, computed after the fit from its result
// and the same points. Parameters in the fit's own terms: C* (Cs), C0 and k with t in minutes
// from the first point of the range.
struct FitQuality {
    double c0 = 0;   // C0 of the fit, mg/l
    double cx = 0;   // C* of the fit, mg/l
    double kLa = 0;  // 60·k, 1/h

    int n = 0;                             // points in the range
    int dof = 0;                           // degrees of freedom, n − 3
    int iterations = 0;                    // Gauss–Newton iterations of the fit (1 … 11)
    FitStop stop = FitStop::IterationCap;  // what ended the fit
    bool converged = false;                // a convergence test ended it, not the iteration cap

    double s2 = 0;   // residual variance S/(n − 3), (mg/l)²
    double t95 = 0;  // 0.975 quantile of Student's t with n − 3 degrees of freedom

    // Covariance s²·(JᵀJ)⁻¹ of (C*, C0, k) at the final parameters, J the model's partial
    // derivatives; k in 1/min. Empty when JᵀJ is singular, and with it every standard error
    // and the correlation.
    struct Covariance {
        double CsCs = 0, CsC0 = 0, Csk = 0;
        double C0C0 = 0, C0k = 0;
        double kk = 0;
    };
    std::optional<Covariance> covariance;

    std::optional<Uncertainty> C0;    // of C0, mg/l
    std::optional<Uncertainty> CX;    // of C*, mg/l
    std::optional<Uncertainty> KLA;   // of kLa, 1/h (60 · SE of k)
    std::optional<double> corrKLaCX;  // correlation of kLa and C*

    ResidualRuns signs;           // signs of y − f(t) over the range
    std::optional<double> runsZ;  // signs.Z()

    double firstReading = 0;   // y at the first point of the range, mg/l
    double lastReading = 0;    // y at the last point of the range, mg/l
    double startFraction = 0;  // firstReading / C* (not finite when C* is 0)
    double endFraction = 0;    // lastReading / C*
};

// The quality of `fit`, the result of FitReaeration(x, y, first, last): x in days, y in mg/l,
// as the fit took them. Any number of points; takes no memory from the heap.
FitQuality AssessFit(const FitResult& fit, const double* x, const double* y, int first, int last);

// The quality of `fit`, the fit of the record's range E.Anf … E.Ende (x = T/86400, y = C, as
// Evaluate hands them to the fit). A range outside the columns gives a default FitQuality.
FitQuality AssessFit(const FitResult& fit, const TDaten& d);

// 0.975 quantile of Student's t with `dof` ≥ 1 degrees of freedom (two-sided 95 %).
double StudentT975(int dof);

// The stop reason as the result page and the table of vyr-eval word it: StoppedByParameterTest,
// StoppedBySumTest or StoppedByIterationCap.
Message StopReason(FitStop stop);

// Uncertainty of a quantity proportional to kLa (kLa20, SOTR): kLa's relative standard
// error applied to |value|. None where the value is not computable or kLa has no SE.
std::optional<Uncertainty> ProportionalToKLa(const FitQuality& q, const std::optional<double>& value);

// The uncertainties of the five quantities shown with a 95 % interval.
struct ResultUncertainties {
    std::optional<Uncertainty> C0;     // mg/l
    std::optional<Uncertainty> CX;     // mg/l
    std::optional<Uncertainty> KLA;    // 1/h
    std::optional<Uncertainty> KLA20;  // 1/h
    std::optional<Uncertainty> SOTR;   // kg/h
};

// C0, C* and kLa from the fit's quality, kLa20 and SOTR scaled from kLa's by the derived
// quantities `v` of the same result.
ResultUncertainties UncertaintiesOf(const FitQuality& q, const DerivedQuantities& v);

// The notes on a fit's quality, in their fixed order after the plausibility notes:
// FitNotConverged, KLaUncertain, ResidualsNotRandom, RangeStartAbove20Percent,
// RangeEndBelow98Percent, TemperatureMissing, VolumeMissing ("Anpassung nicht konvergiert !" …
// "Volumen fehlt !"). Only for a result: a range without fit has no notes.
std::vector<Message> QualityNotes(const FitQuality& q, const TestConditions& c);

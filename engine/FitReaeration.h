#pragma once

#include <functional>
#include <optional>

// What ended a fit.
enum class FitStop {
    ParameterTest,  // every parameter changed by less than 1e-5 relative
    SumTest,        // the sum of squares changed by less than 1e-6 relative
    IterationCap,   // the 11th iteration ended
};

// Result of fitting C(t) = Cs − (Cs − C0)·e^(−k·t) to a run of readings.
struct FitResult {
    double C0 = 0;       // concentration at the first point of the range, mg/l
    double Cs = 0;       // saturation concentration under test conditions (C*), mg/l
    double k = 0;        // transfer coefficient, 1/min
    double S = 0;        // sum of squared deviations of the final parameters, (mg/l)²
    int iterations = 0;  // Gauss–Newton iterations that ran (1 … 11)
    FitStop stop = FitStop::IterationCap;
};

// Called at the start of every iteration; the window uses it to give the event loop a turn.
using FitIterationHook = std::function<void()>;

// Fits the reaeration model to the points first … last (inclusive) of x (time in days) and
// y (mg/l) by Gauss–Newton with step halving, started from a regression of the pairwise slope
// on the pairwise mean. No result for fewer than six points, a zero start slope or any input
// that would make the iteration divide by zero or leave the finite numbers.
std::optional<FitResult> FitReaeration(const double* x, const double* y, int first, int last,
                                       const FitIterationHook& onIteration = {});

#include "FitReaeration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Points of the model C(t) = Cs − (Cs − C0)·e^(−k·t), t in minutes; x returned in days.
struct Series {
    std::vector<double> x, y;
};

Series ModelPoints(double Cs, double C0, double k, int n, double stepMinutes = 1.0) {
    Series s;
    for (int i = 0; i < n; ++i) {
        const double t = i * stepMinutes;
        s.x.push_back(t * 60 / 86400);
        s.y.push_back(Cs - (Cs - C0) * std::exp(-k * t));
    }
    return s;
}

std::optional<FitResult> Fit(const Series& s) {
    return FitReaeration(s.x.data(), s.y.data(), 0, static_cast<int>(s.x.size()) - 1);
}

TEST(FitReaeration, ReproducesNoiseFreeModelPoints) {
    const Series s = ModelPoints(9.0, 0.5, 0.08, 40);
    const auto fit = Fit(s);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->Cs, 9.0, 9.0 * 1e-10);
    EXPECT_NEAR(fit->C0, 0.5, 0.5 * 1e-10);
    EXPECT_NEAR(fit->k, 0.08, 0.08 * 1e-10);
    EXPECT_LT(fit->S, 1e-18);
    EXPECT_EQ(fit->stop, FitStop::ParameterTest);
    EXPECT_LT(fit->iterations, 11);
}

TEST(FitReaeration, FallingRunGivesPositiveRateBelowStart) {
    const Series s = ModelPoints(9.0, 17.0, 0.1, 50);
    const auto fit = Fit(s);
    ASSERT_TRUE(fit);
    EXPECT_GT(fit->k, 0);
    EXPECT_LT(fit->Cs, fit->C0);
    EXPECT_NEAR(fit->Cs, 9.0, 1e-8);
    EXPECT_NEAR(fit->C0, 17.0, 1e-8);
}

TEST(FitReaeration, NeedsSixPoints) {
    const Series s = ModelPoints(9.0, 0.5, 0.08, 6);
    EXPECT_TRUE(FitReaeration(s.x.data(), s.y.data(), 0, 5));
    EXPECT_FALSE(FitReaeration(s.x.data(), s.y.data(), 0, 4));
    EXPECT_FALSE(FitReaeration(s.x.data(), s.y.data(), 3, 2));
}

TEST(FitReaeration, FitsASubrangeInMinutesFromItsFirstPoint) {
    const Series s = ModelPoints(9.0, 0.5, 0.08, 40);
    const auto fit = FitReaeration(s.x.data(), s.y.data(), 10, 39);
    ASSERT_TRUE(fit);
    // At the subrange's first point (t = 10 min) the model stands at Cs − (Cs − C0)·e^(−0.8).
    EXPECT_NEAR(fit->C0, 9.0 - 8.5 * std::exp(-0.8), 1e-9);
    EXPECT_NEAR(fit->k, 0.08, 1e-11);
}

TEST(FitReaeration, ConstantReadingsHaveNoStartSlope) {
    Series s = ModelPoints(9.0, 0.5, 0.08, 10);
    for (double& y : s.y)
        y = 7.25;
    EXPECT_FALSE(Fit(s));  // all pair means equal
}

TEST(FitReaeration, ZeroStartSlopeGivesNoResult) {
    // The pairwise slopes are identical (a straight line), so β = 0.
    Series s;
    for (int i = 0; i < 8; ++i) {
        s.x.push_back(i / 1440.0);
        s.y.push_back(1.0 + 0.5 * i);
    }
    EXPECT_FALSE(Fit(s));
}

TEST(FitReaeration, PairsWithoutPositiveTimeStepLeaveTheStartRegression) {
    Series s = ModelPoints(9.0, 0.5, 0.08, 20);
    // A repeated time: the pair (4, 5) has Δt = 0 and must not divide by zero.
    s.x[5] = s.x[4];
    const auto fit = Fit(s);
    ASSERT_TRUE(fit);
    EXPECT_TRUE(std::isfinite(fit->k));
    EXPECT_TRUE(std::isfinite(fit->S));

    // No pair with a positive step at all: no regression, no result.
    Series flat = ModelPoints(9.0, 0.5, 0.08, 8);
    for (double& x : flat.x)
        x = 0.1;
    EXPECT_FALSE(Fit(flat));
}

TEST(FitReaeration, NonFiniteReadingsGiveNoResult) {
    for (double bad : {NAN, INFINITY, -INFINITY}) {
        Series s = ModelPoints(9.0, 0.5, 0.08, 20);
        s.y[7] = bad;
        EXPECT_FALSE(Fit(s)) << bad;
        s = ModelPoints(9.0, 0.5, 0.08, 20);
        s.x[3] = bad;
        EXPECT_FALSE(Fit(s)) << bad;
    }
}

TEST(FitReaeration, HugeReadingsNeverYieldNonFiniteValues) {
    Series s = ModelPoints(9.0, 0.5, 0.08, 20);
    for (std::size_t i = 0; i < s.y.size(); ++i)
        s.y[i] = (i % 2 ? 1e300 : -1e300);
    const auto fit = Fit(s);
    if (fit) {
        EXPECT_TRUE(std::isfinite(fit->C0) && std::isfinite(fit->Cs) && std::isfinite(fit->k) &&
                    std::isfinite(fit->S));
    }
}

TEST(FitReaeration, StartValueOfC0IsTheFirstReadingEvenWhenFarOff) {
    // An outlier at the start: the iteration moves C0 from it towards the curve.
    Series s = ModelPoints(9.0, 0.5, 0.08, 30);
    s.y[0] = 3.0;
    const auto fit = Fit(s);
    ASSERT_TRUE(fit);
    EXPECT_NE(fit->C0, s.y[0]);
    EXPECT_TRUE(std::isfinite(fit->C0));
}

TEST(FitReaeration, CallsTheHookOncePerIterationAndStopsAtTheCap) {
    // Readings that no exponential fits well keep the iteration busy.
    Series s;
    const double ys[] = {0.2, 3.0, 1.1, 5.5, 2.0, 7.0, 3.1, 8.2, 4.0, 8.9, 6.1, 9.3};
    for (int i = 0; i < 12; ++i) {
        s.x.push_back(i / 1440.0);
        s.y.push_back(ys[i]);
    }
    int calls = 0;
    const auto fit = FitReaeration(s.x.data(), s.y.data(), 0, 11, [&] { ++calls; });
    ASSERT_TRUE(fit);
    EXPECT_EQ(calls, fit->iterations);
    EXPECT_GE(fit->iterations, 1);
    EXPECT_LE(fit->iterations, 11);
    if (fit->stop == FitStop::IterationCap) {
        EXPECT_EQ(fit->iterations, 11);
    }
}

TEST(FitReaeration, PerfectFitIsNotLostToAZeroSum) {
    // Noise-free points give S == 0 exactly in some iteration; the sum test then is not
    // met (its divisor is zero) and the fit still ends with the exact parameters.
    Series s;
    for (int i = 0; i < 10; ++i) {
        s.x.push_back(i / 1440.0);
        s.y.push_back(8.0 - 8.0 * std::exp(-0.5 * i));
    }
    const auto fit = Fit(s);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->Cs, 8.0, 1e-9);
    EXPECT_NEAR(fit->C0, 0.0, 1e-9);
    EXPECT_NEAR(fit->k, 0.5, 1e-9);
}

}  // namespace

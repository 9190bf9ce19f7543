/*
 * Computes the ASCE summary from a test's data and its probes' evaluations. It first picks the
 * barometric pressure: the measured one, then one from the elevation, otherwise the 1013.25 hPa
 * default. It counts the valid probes. Only for a temperature of 0 °C or more does it bring each
 * valid probe's kLa and C* to 20 °C and standard pressure, and derive the spreads, SOTR, SOTE, SAE
 * and the saturation depth from them. Notes are added last, in a fixed order, from the same
 * inputs.
 */
#include "AsceEvaluation.h"

#include <cmath>

namespace {

constexpr double StandardPressure = 1013.25;   // hPa
constexpr double AirOxygenDensity = 0.2990;    // kg oxygen per m³ of air at the air flow's conditions
constexpr double DeepTankDepth = 6;            // m; deeper tanks need a depth correction of Ω
constexpr double VapourPressure20 = 23.38;     // hPa, water at 20 °C
constexpr double HydrostaticPerMetre = 97.89;  // hPa per m of water at 20 °C
constexpr double HighestElevation = 44330;     // m; at and above it the barometric formula gives no pressure

// A value that counts only above 0.
std::optional<double> Positive(const std::optional<double>& v) {
    // Filters out both an empty value and a value of 0 or less, so a later check for presence also
    // rules out division by zero.
    return v && *v > 0 ? v : std::nullopt;
}

struct Spread {
    std::optional<double> mean, sd, cv;
};

// Sample statistics with k − 1 in the divisor. An empty list leaves all three empty, one value
// gives only the mean, and the cv stays empty for a mean of exactly 0.
Spread SpreadOf(const std::vector<double>& values) {
    Spread s;
    const std::size_t k = values.size();
    if (k == 0) return s;
    double sum = 0;
    for (double v : values)
        sum += v;
    const double mean = sum / static_cast<double>(k);
    s.mean = mean;
    if (k >= 2) {
        double squares = 0;
        for (double v : values)
            squares += (v - mean) * (v - mean);
        const double sd = std::sqrt(squares / static_cast<double>(k - 1));
        s.sd = sd;
        if (mean != 0) s.cv = sd / mean;
    }
    return s;
}

}  // namespace

std::string_view PressureSourceName(PressureSource source) {
    switch (source) {
        case PressureSource::Measured:
            return "gemessen";
        case PressureSource::FromElevation:
            return "Höhe";
        case PressureSource::Assumed:
            break;
    }
    // Assumed breaks out to this return, so any value the switch does not match also gets
    // "angenommen".
    return "angenommen";
}

double SurfaceSaturation(double celsius) {
    const double tk = celsius + 273.15;
    return std::exp(-139.34411 + 1.575701e5 / tk - 6.642308e7 / (tk * tk) + 1.243800e10 / (tk * tk * tk) -
                    8.621949e11 / (tk * tk * tk * tk));
}

AsceSummary EvaluateAsce(const MultiProbeTest& test, const std::vector<ProbeEvaluation>& probes) {
    AsceSummary a;
    const TestData& d = test.data;
    // A temperature below 0 °C is not given, as for the program's own evaluation.
    const bool temperatureGiven = d.Temp && *d.Temp >= 0;
    const double temperature = temperatureGiven ? *d.Temp : 0;
    const std::optional<double> volume = Positive(d.Volumen);
    const std::optional<double> airFlow = Positive(d.QL);
    const std::optional<double> submergence = Positive(d.EBT);
    const std::optional<double> power = Positive(d.Leistung);

    if (const std::optional<double> measured = Positive(d.Luftdruck)) {
        a.pressure = *measured;
        a.pressureSource = PressureSource::Measured;
    } else if (d.Hoehe && *d.Hoehe < HighestElevation) {
        // Below HighestElevation the base 1 − 2.25577e-5 · h stays positive, so pow gives a real
        // value. For example, h = 500 m gives a base of 0.98872, raised to 5.25588 that is about
        // 0.9421, so about 954.6 hPa. A negative elevation gives more than 1013.25.
        a.pressure = StandardPressure * std::pow(1 - 2.25577e-5 * *d.Hoehe, 5.25588);
        a.pressureSource = PressureSource::FromElevation;
    }

    // Only probes present in both lists are evaluated. probeValues is still sized to the test's
    // probes, so entries past n stay empty.
    const std::size_t n = std::min(test.probes.size(), probes.size());
    a.probeValues.resize(test.probes.size());
    for (std::size_t i = 0; i < n; ++i)
        if (probes[i].valid) ++a.probes;

    if (temperatureGiven) {
        const double cs20 = SurfaceSaturation(20);
        const double tau = SurfaceSaturation(temperature) / cs20;
        const double omega = a.pressure / StandardPressure;
        a.tau = tau;
        a.omega = omega;
        // Temperature correction, for example 15 °C gives 1.024^5 ≈ 1.1259, so a kLa of 10 /h
        // becomes 11.26 /h at 20 °C.
        const double theta = std::pow(1.024, 20 - temperature);
        std::vector<double> kLa20, cInf20;
        double productSum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const ProbeEvaluation& e = probes[i];
            if (!e.valid) continue;
            const AsceProbeValues v{e.values.kLa * theta, e.values.cx / (tau * omega)};
            a.probeValues[i] = v;
            kLa20.push_back(v.kLa20);
            cInf20.push_back(v.cInf20);
            productSum += v.kLa20 * v.cInf20;
        }
        const Spread k = SpreadOf(kLa20);
        a.kLa20Mean = k.mean;
        a.kLa20Sd = k.sd;
        a.kLa20Cv = k.cv;
        const Spread c = SpreadOf(cInf20);
        a.cInf20Mean = c.mean;
        a.cInf20Sd = c.sd;
        a.cInf20Cv = c.cv;
        if (a.probes > 0) {
            // a.probes counts the same valid probes among the first n that the loop pushed, so
            // this divides the sum by exactly the number of products in it.
            if (volume) a.SOTR = *volume / 1000 * (productSum / a.probes);
            if (a.SOTR && airFlow && submergence) {
                a.SOTE = *a.SOTR / (*airFlow * AirOxygenDensity) * 100;
                a.SOTEPerMetre = *a.SOTE / *submergence;
            }
            if (a.SOTR && power) a.SAE = *a.SOTR / *power;
            // c.mean is set here because a.probes > 0 means cInf20 got at least one value. 1013.25
            // − 23.38 = 989.87 hPa is the pressure of dry air at 1 atm.
            a.DE = (*c.mean / cs20 - 1) * (StandardPressure - VapourPressure20) / HydrostaticPerMetre;
            if (submergence) a.DERatio = *a.DE / *submergence;
        }
    }

    if (temperatureGiven && (temperature < 10 || temperature > 30))
        a.notes.emplace_back(MessageCode::AsceTemperatureOutsideRange);
    // The pressure source is exactly one of the three, so at most one pressure note is added.
    if (a.pressureSource == PressureSource::FromElevation)
        a.notes.emplace_back(MessageCode::AscePressureFromElevation);
    if (a.pressureSource == PressureSource::Assumed) a.notes.emplace_back(MessageCode::AscePressureAssumed);
    if (submergence && *submergence > DeepTankDepth) a.notes.emplace_back(MessageCode::AsceDeepTank);
    return a;
}

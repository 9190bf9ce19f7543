#pragma once

#include <optional>

#include "MultiProbeTest.h"
#include "TDaten.h"

// Normalisation of kLa to a salt content of 1000 mg/l: 1 without a conductivity (Leitf < 0),
// else 1.1 / (0.1 · Leitf / 1500 + 1).
double SaltFactor(double Leitf);

// kLa at 20 °C (θ = 1.024) and, with a conductivity, at 1000 mg/l salt, 1/h.
double KLa20(double kLa, double Temp, double Leitf);

// Saturation concentration at standard conditions, mg/l: the entered CS when positive, else
// 9.09 · (EBT / 20.7 + 1) with a negative submergence counted as 0.
double Cs20(double CS, double EBT);

// Standard oxygen transfer rate, kg/h: KLa20 · Cs20 · Volumen / 1000.
double StandardOTR(double CS, double kLa, double Volumen, double Temp, double Leitf, double EBT);

// Recomputes and stores E.OC (SOTR) from the record's test values and E.kLa.
void UpdateStandardOTR(TDaten& d);

// The test values that the standard quantities depend on, as the record holds them
// (−1 = not given).
struct TestConditions {
    double Temp = 0;      // water temperature, °C
    double Volumen = 0;   // basin volume, m³
    double Leitf = 0;     // conductivity, µS/cm
    double Leistung = 0;  // power drawn, kW
    double EBT = 0;       // diffuser submergence, m
    double QL = 0;        // air flow rate, m³/h
    double CS = 0;        // saturation value at 20 °C given by the user, mg/l
};

// The test values as the formulas take them, one rule for both kinds of test: a value that is not
// given is −1. A record holds them so already; a test's value that is not given is empty.
TestConditions ConditionsOf(const TDaten& d);
TestConditions ConditionsOf(const TestData& data);

// A temperature below 0 °C is not given (an emptied field holds −1); without it kLa20 and every
// standard value that follows from it cannot be computed.
bool TemperatureGiven(const TestConditions& c);
// A volume of 0 or less is not given; without it SOTR and the values that follow from it cannot
// be computed.
bool VolumeGiven(const TestConditions& c);

// What a fit of a range gives, with the SOTR derived from it.
struct FitValues {
    double kLa = 0;           // transfer coefficient under test conditions, 1/h
    double c0 = 0;            // fitted concentration at the start of the range, mg/l
    double cx = 0;            // fitted saturation concentration (C*), mg/l
    double EE = 0;            // standard error, mg/l
    double OC = 0;            // SOTR, kg/h
    double rangeSeconds = 0;  // elapsed time from the first to the last point of the range, s
};

// Every quantity of the result panel and the reports. An empty value is "not computable" and
// shows as "-".
struct DerivedQuantities {
    double tAt90Panel = 0;              // tA/t90 of the panel: rangeSeconds / 60 / 1.38155 · kLa, %
    std::optional<double> tAt90Report;  // tA/t90 of the reports: kLa · rangeSeconds / 82.893, kLa > 0, %
    double kLa = 0;                     // kLa, 1/h
    std::optional<double> kLa20;        // KLa20(kLa, Temp, Leitf), 1/h; temperature given
    double C0 = 0;                      // c0, mg/l
    double CX = 0;                      // cx (C*), mg/l
    double EE = 0;                      // standard error, mg/l
    double CS20 = 0;                    // Cs20(CS, EBT), mg/l
    std::optional<double> SOTR;         // OC, kg/h; temperature and volume given
    std::optional<double> SSOTR;        // OC / QL / EBT · 1000, g/(m³·m); SOTR, QL > 0 and EBT > 0
    std::optional<double> SSOTEPanel;   // SSOTR / 3 as the result panel shows it, %/m
    std::optional<double> SSOTE;        // SSOTR / 2.99 as the reports show it, %/m
    std::optional<double> SAE;          // OC / Leistung, kg/kWh; SOTR and Leistung > 0
    std::optional<double> SOTR1000;     // OC · SaltFactor, kg/h; SOTR
    std::optional<double> SAE1000;      // OC / Leistung · SaltFactor, kg/kWh
    std::optional<double> SSOTR1000;    // SSOTR · SaltFactor, g/(m³·m)
    std::optional<double> SSOTE1000;    // SSOTR / 2.99 · SaltFactor, %/m
};

DerivedQuantities DeriveQuantities(const TestConditions& c, const FitValues& fit);

// The values of the result that the record holds: E.kLa, c0, cx, EE, OC and the duration of its
// range E.Anf … E.Ende (0 when the range lies outside the columns).
FitValues RecordValues(const TDaten& d);

// The quantities of an evaluated record whose E.OC is current.
DerivedQuantities DeriveQuantities(const TDaten& d);

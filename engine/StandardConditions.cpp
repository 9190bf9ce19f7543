/*
 * Turns a fitted range and the test values into every standard quantity. The conditions come from
 * a record or a test, with −1 marking a value not given, and the fit values come from the record's
 * result. DeriveQuantities combines them through SaltFactor, KLa20 and Cs20, and leaves a quantity
 * empty where a test value it needs is missing. UpdateStandardOTR must run before
 * DeriveQuantities(TDaten), so that E.OC is current.
 */
#include "StandardConditions.h"

#include <cmath>

double SaltFactor(double Leitf) {
    if (Leitf < 0) return 1;
    // Leitf 1500 gives 1.1 / 1.1 = 1, and Leitf 0 gives 1.1.
    return 1.1 / (0.1 * Leitf / 1500 + 1);
}

double KLa20(double kLa, double Temp, double Leitf) {
    // At 15 °C the factor 1.024^5 is about 1.126, so kLa 10 becomes about 11.26 before the salt
    // step.
    const double e = std::pow(1.024, 20 - Temp) * kLa;
    if (Leitf < 0) return e;
    return 1.1 * e / (0.1 * Leitf / 1500 + 1);
}

double Cs20(double CS, double EBT) {
    if (CS > 0) return CS;
    const double h = EBT < 0 ? 0 : EBT;
    // With EBT 4 m: 9.09 · (4 / 20.7 + 1) ≈ 10.85 mg/l.
    return 9.09 * (h / 20.7 + 1);
}

double StandardOTR(double CS, double kLa, double Volumen, double Temp, double Leitf, double EBT) {
    return KLa20(kLa, Temp, Leitf) * Cs20(CS, EBT) * Volumen / 1000;
}

void UpdateStandardOTR(TDaten& d) {
    d.E.OC = StandardOTR(d.CS, d.E.kLa, d.Volumen, d.Temp, d.Leitf, d.EBT);
}

namespace {

// Elapsed time of the evaluated range, s; 0 when the range lies outside the columns.
double RangeDuration(const TDaten& d) {
    const int a = d.E.Anf;
    const int b = d.E.Ende;
    if (a < 0 || b < 0 || a > MaxCCnt || b > MaxCCnt) return 0;
    return d.T[b] - d.T[a];
}

}  // namespace

TestConditions ConditionsOf(const TDaten& d) {
    return TestConditions{d.Temp, d.Volumen, d.Leitf, d.Leistung, d.EBT, d.QL, d.CS};
}

TestConditions ConditionsOf(const TestData& data) {
    constexpr double notGiven = -1;
    return TestConditions{data.Temp.value_or(notGiven),  data.Volumen.value_or(notGiven),
                          data.Leitf.value_or(notGiven), data.Leistung.value_or(notGiven),
                          data.EBT.value_or(notGiven),   data.QL.value_or(notGiven),
                          data.CS.value_or(notGiven)};
}

bool TemperatureGiven(const TestConditions& c) {
    return c.Temp >= 0;
}

bool VolumeGiven(const TestConditions& c) {
    return c.Volumen > 0;
}

DerivedQuantities DeriveQuantities(const TestConditions& c, const FitValues& fit) {
    const double salt = SaltFactor(c.Leitf);
    const double oc = fit.OC;

    DerivedQuantities q;
    q.tAt90Panel = fit.rangeSeconds / 60 / 1.38155 * fit.kLa;
    if (fit.kLa > 0) q.tAt90Report = fit.kLa * fit.rangeSeconds / 82.893;
    q.kLa = fit.kLa;
    if (TemperatureGiven(c)) q.kLa20 = KLa20(fit.kLa, c.Temp, c.Leitf);
    q.C0 = fit.c0;
    q.CX = fit.cx;
    q.EE = fit.EE;
    q.CS20 = Cs20(c.CS, c.EBT);
    // Every value past here needs OC. Without temperature or volume, SOTR and everything that
    // follows from it stay empty, while kLa20 and CS20 above may already be set.
    if (!TemperatureGiven(c) || !VolumeGiven(c)) return q;
    q.SOTR = oc;
    q.SOTR1000 = oc * salt;
    if (c.QL > 0 && c.EBT > 0) {
        // OC 20 kg/h, QL 500 m³/h and EBT 4 m give 10 g/(m³·m), shown as 3.34 %/m in the reports
        // and 3.33 %/m on the panel.
        const double ssotr = oc / c.QL / c.EBT * 1000;
        q.SSOTR = ssotr;
        q.SSOTEPanel = oc / c.QL / c.EBT * 1000 / 3;
        q.SSOTE = ssotr / 2.99;
        q.SSOTR1000 = ssotr * salt;
        q.SSOTE1000 = ssotr / 2.99 * salt;
    }
    if (c.Leistung > 0) {
        q.SAE = oc / c.Leistung;
        q.SAE1000 = oc / c.Leistung * salt;
    }
    return q;
}

FitValues RecordValues(const TDaten& d) {
    const TErgebnisDaten& e = d.E;
    return FitValues{e.kLa, e.c0, e.cx, e.EE, e.OC, RangeDuration(d)};
}

DerivedQuantities DeriveQuantities(const TDaten& d) {
    return DeriveQuantities(ConditionsOf(d), RecordValues(d));
}

#include "StandardConditions.h"

#include <cmath>

double SaltFactor(double Leitf) {
    if (Leitf < 0) return 1;
    return 1.1 / (0.1 * Leitf / 1500 + 1);
}

double KLa20(double kLa, double Temp, double Leitf) {
    const double e = std::pow(1.024, 20 - Temp) * kLa;
    if (Leitf < 0) return e;
    return 1.1 * e / (0.1 * Leitf / 1500 + 1);
}

double Cs20(double CS, double EBT) {
    if (CS > 0) return CS;
    const double h = EBT < 0 ? 0 : EBT;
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

DerivedQuantities DeriveQuantities(const TDaten& d) {
    const TErgebnisDaten& e = d.E;
    const double salt = SaltFactor(d.Leitf);
    const double span = RangeDuration(d);

    DerivedQuantities q;
    q.tAt90 = span / 60 / 1.38155 * e.kLa;
    if (e.kLa > 0) q.TAT90 = e.kLa * span / 82.893;
    q.kLa = e.kLa;
    q.kLa20 = KLa20(e.kLa, d.Temp, d.Leitf);
    q.C0 = e.c0;
    q.CX = e.cx;
    q.EE = e.EE;
    q.CS20 = Cs20(d.CS, d.EBT);
    q.SOTR = e.OC;
    q.SOTR1000 = e.OC * salt;
    if (d.QL > 0 && d.EBT > 0) {
        const double ssotr = e.OC / d.QL / d.EBT * 1000;
        q.SSOTR = ssotr;
        q.SSOTEPanel = e.OC / d.QL / d.EBT * 1000 / 3;
        q.SSOTE = ssotr / 2.99;
        q.SSOTR1000 = ssotr * salt;
        q.SSOTE1000 = ssotr / 2.99 * salt;
    }
    if (d.Leistung > 0) {
        q.SAE = e.OC / d.Leistung;
        q.SAE1000 = e.OC / d.Leistung * salt;
    }
    return q;
}

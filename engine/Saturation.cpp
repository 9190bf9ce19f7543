#include "Saturation.h"

double SaturationCsPT(double T, double p, double submergence, int Hb) {
    // Saturation at standard pressure, a cubic in T.
    const double cs = 14.609216405 - 0.404042095 * T + 0.00797569566 * T * T - 7.83736237e-5 * T * T * T;
    const double csp = cs * p / 1013.25;
    return csp * (Hb * submergence / 100 / 10.35 + 1);
}

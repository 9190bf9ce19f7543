#!/usr/bin/env python3
"""Independent reference values for FitQualityTest.cpp.

Fits C(t) = Cs - (Cs - C0)·exp(-k·t) (t in minutes from the first point) with
scipy.optimize.curve_fit, takes the covariance that curve_fit reports (s²·(JᵀJ)⁻¹ with
s² = S/(n − 3), from an SVD of the Jacobian), the 0.975 quantile of Student's t by solving the
t distribution's function (regularised incomplete beta) with mpmath at 40 digits, and counts the
runs of the residual signs. Debian: python3-scipy, python3-mpmath. (scipy 1.10's t.ppf is off
by up to about 2e-9 relative, for example at 47 degrees of freedom.)

    /usr/bin/python3 tests/engine/fit_quality_reference.py
"""
import math

import mpmath as mp
import numpy as np
from scipy.optimize import curve_fit

SERIES = {
    # R's SSasymp example (Loblolly pine, seed source 329): age in years, height in feet.
    # Read as minutes and mg/l; t counts from the first point, so C0 is the height at age 3.
    'Loblolly': ([3, 5, 10, 15, 20, 25], [3.93, 9.34, 26.08, 37.79, 48.31, 56.43]),
    # A rising test, one reading a minute: Cs 9.2, C0 0.6, k 0.1/min, noise 0.05, two decimals.
    'Noisy': (list(range(25)),
              [0.60, 1.49, 2.22, 2.80, 3.42, 3.96, 4.51, 4.93, 5.37, 5.61, 6.11, 6.33, 6.64,
               6.85, 7.06, 7.30, 7.50, 7.62, 7.77, 7.95, 7.99, 8.07, 8.27, 8.30, 8.32]),
}


# The parameters (Cs, C0, k) at which FitReaeration stops on these points. It stops by its own
# convergence tests a few 1e-8 (relative) from the exact optimum, so the test compares the
# covariance at these parameters tightly and the optimum itself loosely.
FIT_PARAMS = {
    'Loblolly': (94.128210205224164, 3.3403623354673666, 0.040051935570739695),
    'Noisy': (9.1417789246830097, 0.61624183985743941, 0.10114653803973793),
}


def covariance_at(t, y, p):
    """s²·(JᵀJ)⁻¹ at the parameters p, from the SVD of the Jacobian J."""
    cs, c0, k = p
    e = np.exp(-k * t)
    jac = np.column_stack((1 - e, e, t * e * (cs - c0)))
    res = y - model(t, *p)
    s2 = float(res @ res) / (len(t) - 3)
    _, sv, vt = np.linalg.svd(jac, full_matrices=False)
    return s2 * (vt.T / sv**2) @ vt, res


def t975(dof):
    mp.mp.dps = 40
    nu = mp.mpf(dof)

    def upper_tail(t):
        return mp.betainc(nu / 2, mp.mpf(1) / 2, 0, nu / (nu + t * t), regularized=True) / 2

    return float(mp.findroot(lambda t: upper_tail(t) - mp.mpf('0.025'), 2.0))


def model(t, cs, c0, k):
    return cs - (cs - c0) * np.exp(-k * t)


def runs_z(res):
    signs = [1 if r > 0 else -1 for r in res if r != 0]
    npos = signs.count(1)
    nneg = signs.count(-1)
    runs = 1 + sum(1 for a, b in zip(signs, signs[1:]) if a != b)
    if npos < 2 or nneg < 2:
        return None, npos, nneg, runs
    n = npos + nneg
    mu = 2 * npos * nneg / n + 1
    var = 2 * npos * nneg * (2 * npos * nneg - n) / (n * n * (n - 1))
    return (runs - mu) / math.sqrt(var), npos, nneg, runs


for name, (time, y) in SERIES.items():
    t = np.array(time, float) - time[0]
    y = np.array(y, float)
    p0 = (y[-1] * 1.2, y[0], 0.05)
    p, cov = curve_fit(model, t, y, p0=p0, ftol=1e-15, xtol=1e-15, gtol=1e-15, maxfev=100000)
    n = len(t)
    res = y - model(t, *p)
    s2 = float(res @ res) / (n - 3)
    se = np.sqrt(np.diag(cov))
    tq = t975(n - 3)
    corr = cov[0, 2] / math.sqrt(cov[0, 0] * cov[2, 2])
    z, npos, nneg, runs = runs_z(res)
    print(f'{name}: n {n}, dof {n - 3}')
    print(f'  Cs {p[0]!r}  C0 {p[1]!r}  k {p[2]!r} /min  kLa {60 * p[2]!r} /h')
    print(f'  s {math.sqrt(s2)!r}')
    print(f'  SE Cs {se[0]!r}  SE C0 {se[1]!r}  SE k {se[2]!r}  SE kLa {60 * se[2]!r}')
    print(f'  corr(k, Cs) {corr!r}')
    print(f'  t0.975 {tq!r}  half-widths Cs {tq * se[0]!r}  C0 {tq * se[1]!r}  kLa {60 * tq * se[2]!r}')
    print(f'  runs: n+ {npos}, n- {nneg}, R {runs}, z {z!r}')
    print(f'  start fraction {y[0] / p[0]!r}  end fraction {y[-1] / p[0]!r}')
    fp = FIT_PARAMS[name]
    cov, res = covariance_at(t, y, fp)
    se = np.sqrt(np.diag(cov))
    z, npos, nneg, runs = runs_z(res)
    print(f'  at the fit\'s parameters: s {math.sqrt(float(res @ res) / (n - 3))!r}')
    print(f'  SE Cs {se[0]!r}  SE C0 {se[1]!r}  SE kLa {60 * se[2]!r}')
    print(f'  corr(k, Cs) {cov[0, 2] / math.sqrt(cov[0, 0] * cov[2, 2])!r}')
    print(f'  half-widths Cs {tq * se[0]!r}  C0 {tq * se[1]!r}  kLa {60 * tq * se[2]!r}')
    print(f'  runs: n+ {npos}, n- {nneg}, R {runs}, z {z!r}')
    print(f'  start fraction {y[0] / fp[0]!r}  end fraction {y[-1] / fp[0]!r}')

for dof in (3, 22, 37, 47, 97):
    print(f't0.975 at {dof} dof: {t975(dof)!r}')

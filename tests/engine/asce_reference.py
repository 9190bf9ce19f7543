#!/usr/bin/env python3
"""Independent reference values for AsceEvaluationTest.cpp.

Writes down the evaluation of a test of several probes by ASCE/EWRI 2-06 on its own, with
Python's math only, and prints every value of each case (repr: every digit of the double).

    /usr/bin/python3 tests/engine/asce_reference.py

Standard conditions: 20 °C and 1 atm (1013.25 hPa). Per probe KLa20 = KLa · 1.024^(20 − T)
(no salt factor) and C*inf20 = C*inf / (tau · Omega), tau = Cs(T) / Cs(20), Omega = Pb / 1013.25,
Cs by Benson and Krause for water-saturated air at 1 atm. Pb: the measured pressure, else from
the elevation (1013.25 · (1 − 2.25577e-5 · h)^5.25588), else 1013.25.
"""
import math


def cs(celsius):
    """Surface saturation, mg/l (Benson and Krause, water-saturated air at 1 atm)."""
    tk = celsius + 273.15
    return math.exp(-139.34411 + 1.575701e5 / tk - 6.642308e7 / tk**2 + 1.243800e10 / tk**3
                    - 8.621949e11 / tk**4)


def spread(xs):
    k = len(xs)
    mean = sum(xs) / k
    if k < 2:
        return mean, None, None
    sd = math.sqrt(sum((x - mean)**2 for x in xs) / (k - 1))
    return mean, sd, sd / mean


# Each case: the test values and the probes (KLa 1/h, C*inf mg/l) that have a result; the
# excluded probe and the one without a result of the last case take no part.
CASES = {
    'FourProbesAt15MeasuredPressure': dict(
        T=15, V=1500, QL=900, HE=4.8, P=22.5, Pb=980, h=None,
        probes=[(5.8, 10.45), (6.1, 10.62), (6.4, 10.38), (5.9, 10.51)]),
    'At25FromElevation': dict(
        T=25, V=800, QL=450, HE=3.9, P=11, Pb=None, h=520,
        probes=[(9.2, 8.21), (8.7, 8.35), (9.6, 8.12)]),
    'WithoutPressureData': dict(
        T=18.4, V=1200, QL=700, HE=5.5, P=15, Pb=None, h=None,
        probes=[(4.3, 9.71), (4.6, 9.58), (4.1, 9.83)]),
    'TwoOfFourWithResult': dict(
        T=12, V=1500, QL=900, HE=4.8, P=22.5, Pb=1002, h=None,
        probes=[(6.2, 11.3), (6.6, 11.1)]),
}

for name, c in CASES.items():
    if c['Pb'] is not None:
        pb = c['Pb']
    elif c['h'] is not None:
        pb = 1013.25 * (1 - 2.25577e-5 * c['h'])**5.25588
    else:
        pb = 1013.25
    tau = cs(c['T']) / cs(20)
    omega = pb / 1013.25
    kla20 = [kla * 1.024**(20 - c['T']) for kla, _ in c['probes']]
    cinf20 = [cx / (tau * omega) for _, cx in c['probes']]
    k = len(kla20)
    sotr = c['V'] / 1000 * sum(a * b for a, b in zip(kla20, cinf20)) / k
    sote = sotr / (c['QL'] * 0.2990) * 100
    de = (sum(cinf20) / k / cs(20) - 1) * (1013.25 - 23.38) / 97.89
    print(f'{name}:')
    print(f'  Pb {pb!r}  tau {tau!r}  omega {omega!r}')
    for a, b in zip(kla20, cinf20):
        print(f'  probe KLa20 {a!r}  CINF20 {b!r}')
    print('  KLa20 mean, sd, cv', *map(repr, spread(kla20)))
    print('  CINF20 mean, sd, cv', *map(repr, spread(cinf20)))
    print(f'  SOTR {sotr!r}  SOTE {sote!r}  SOTE/m {sote / c["HE"]!r}  SAE {sotr / c["P"]!r}')
    print(f'  de {de!r}  de/HE {de / c["HE"]!r}')

print(f'Cs(20) {cs(20)!r}  Cs(10) {cs(10)!r}  Cs(30) {cs(30)!r}')
for h in (0, -430, 44329):
    print(f'Pb at {h} m {1013.25 * (1 - 2.25577e-5 * h)**5.25588!r}')

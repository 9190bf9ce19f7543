#pragma once

// Oxygen saturation concentration cs p,t, mg/l, for the water temperature T (°C), the air
// pressure p (hPa), the submergence (m) and the reference depth Hb (% of the submergence).
double SaturationCsPT(double T, double p, double submergence, int Hb);

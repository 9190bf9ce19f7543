#pragma once

#include <string>
#include <vector>

#include "TDaten.h"

// Nearest integer, a half going to the even neighbour.
double RoundHalfEven(double v);

// The notes of the result page for a valid result, in their fixed order:
// "tA/t90 < 150% !", "Weniger als 30 Werte !", "Konzentrationsspanne zu gering !".
// tAt90 is the panel's ratio in %; firstReading is C[Anf], the measured start of the range.
std::vector<std::string> PlausibilityNotes(double tAt90, int Anf, int Ende, double c0, double cx,
                                           double firstReading);

// The same notes for an evaluated record (uses DeriveQuantities for tA/t90).
std::vector<std::string> PlausibilityNotes(const TDaten& d);

#pragma once

#include <vector>

#include "Message.h"

#include "StandardConditions.h"
#include "TDaten.h"

// Nearest integer, a half going to the even neighbour.
double RoundHalfEven(double v);

// The notes of the result page for a valid result, in their fixed order: TimeRatioBelow150Percent,
// FewerThan30Values, ConcentrationSpanTooSmall ("tA/t90 < 150% !", "Weniger als 30 Werte !",
// "Konzentrationsspanne zu gering !").
// tAt90Panel is the panel's ratio in %; firstReading is C[Anf], the measured start of the range.
std::vector<Message> PlausibilityNotes(double tAt90Panel, int Anf, int Ende, double c0, double cx,
                                       double firstReading);

// The same notes for an evaluated record and its derived quantities.
std::vector<Message> PlausibilityNotes(const TDaten& d, const DerivedQuantities& q);

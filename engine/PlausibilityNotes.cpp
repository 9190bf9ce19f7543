#include "PlausibilityNotes.h"

#include <cmath>

double RoundHalfEven(double v) {
    double r = std::floor(v + 0.5);
    if (r - v == 0.5 && std::fmod(r, 2) != 0) r -= 1;
    return r;
}

std::vector<Message> PlausibilityNotes(double tAt90Panel, int Anf, int Ende, double c0, double cx,
                                       double firstReading) {
    std::vector<Message> notes;
    if (RoundHalfEven(tAt90Panel) < 150) notes.emplace_back(MessageCode::TimeRatioBelow150Percent);
    if (Ende - Anf < 29) notes.emplace_back(MessageCode::FewerThan30Values);
    // Rising curve: the range should start below a quarter of C*.
    if (c0 < cx && cx / 4 < firstReading) notes.emplace_back(MessageCode::ConcentrationSpanTooSmall);
    // Falling curve: the range should start at least 6 mg/l above C*.
    if (c0 > cx && firstReading - cx < 6) notes.emplace_back(MessageCode::ConcentrationSpanTooSmall);
    return notes;
}

std::vector<Message> PlausibilityNotes(const TDaten& d, const DerivedQuantities& q) {
    const int a = d.E.Anf;
    const double first = (a >= 0 && a <= MaxCCnt) ? d.C[a] : 0;
    return PlausibilityNotes(q.tAt90Panel, d.E.Anf, d.E.Ende, d.E.c0, d.E.cx, first);
}

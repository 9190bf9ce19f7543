#pragma once

#include <array>
#include <cstdint>

#include "FixedText.h"

// Capacity of a document: at most this many readings per test.
inline constexpr int MaxCCnt = 100;

// One column of a test. Element 0 belongs to no reading; a series of n values occupies 1 … n.
using TWerte = std::array<double, MaxCCnt + 1>;

// Result of the last evaluation of a test.
struct TErgebnisDaten {
    bool Flag = false;  // the result is valid for the present entries
    int32_t Anf = 0;    // first value of the evaluated range (1-based; 0 = not set)
    int32_t Ende = 0;   // last value of the evaluated range, inclusive
    TWerte F{};         // fitted concentration at each value of the range, mg/l
    TWerte R{};         // residual C − F at each value of the range, mg/l
    double EE = 0;      // standard error: sqrt(S / (n − 3)), mg/l
    double c0 = 0;      // fitted concentration at the start of the range (C0), mg/l
    double cx = 0;      // fitted saturation concentration under test conditions (C*), mg/l
    double kLa = 0;     // oxygen transfer coefficient under test conditions, 1/h
    double OC = 0;      // oxygen transfer rate under standard conditions (SOTR), kg/h
};

// One oxygen-transfer test. Texts are Windows-1252 bytes. A test value of −1 is "not given"
// (an emptied entry field); a field never entered holds 0.
struct TDaten {
    FixedText<80> Kennung;  // identification of the plant
    FixedText<2> VersNr;    // test number as decimal digits
    FixedText<10> Datum;    // test date as shown, e.g. "29.05.2019"
    double Temp = 0;        // water temperature during the test, °C
    double Volumen = 0;     // volume of the test basin, m³
    double Leitf = 0;       // conductivity of the test water, µS/cm
    double Leistung = 0;    // power drawn by the aeration system, kW
    double EBT = 0;         // submergence of the diffusers, m
    double QL = 0;          // air flow rate, m³/h
    double CS = 0;          // saturation value at 20 °C given by the user, mg/l
    FixedText<6> SondBez;   // name of the probe or measuring point
    double Interv = 0;      // sampling interval, s
    uint16_t AnzWert = 0;   // number of values in the series, 0 … MaxCCnt
    TWerte T{};             // time of each value from the first table row, s
    TWerte C{};             // dissolved-oxygen concentration of each value, mg/l
    TErgebnisDaten E;       // result of the last evaluation
};

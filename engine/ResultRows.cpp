/*
 * Holds the eleven rows of the result panel in a constant array and hands them out by reference.
 * The panel and vyr-eval's table read caption, unit, decimals and hint from each row, then call
 * its reader on a DerivedQuantities to get the value, or an empty result that shows as "-".
 */
#include "ResultRows.h"

namespace {

using Q = DerivedQuantities;

// The order here is the panel's order, top to bottom. Rows that read a plain double field state
// the return type std::optional<double>, so the captureless lambda converts to the row's function
// pointer. A row beyond ResultRowCount does not compile, and with fewer rows the trailing rows are
// value-initialised with a null reader.
constexpr std::array<ResultRow, ResultRowCount> kRows{{
    {"tA/t90", "tA/t90", "%", 0,
     "Ausgewertete Zeitspanne im\r\nVerhältnis zu der Zeit, nach der \r\n90% der Sättigung erreicht sind.",
     [](const Q& q) -> std::optional<double> { return q.tAt90Panel; }},
    {"α·kLa", "α·k<sub>L</sub>a", "1/h", 2, "Belüftungskoeffizient unter\r\nVersuchsbedingungen",
     [](const Q& q) -> std::optional<double> { return q.kLa; }},
    {"α·kLa20", "α·k<sub>L</sub>a<sub>20</sub>", "1/h", 2,
     "Belüftungskoeffizient umgerechnet auf 20 °C\r\nund, bei angegebener Leitfähigkeit, auf 1000 mg/l "
     "Salzgehalt",
     [](const Q& q) { return q.kLa20; }},
    {"C0", "C<sub>0</sub>", "mg/l", 2, "Berechnete O2-Konzentration\r\nam Beginn der Messreihe",
     [](const Q& q) -> std::optional<double> { return q.C0; }},
    {"CS,p*,t (C*)", "C<sub>S,p*,t</sub> (C*)", "mg/l", 2,
     "Sauerstoff-Sättigungswert\r\nunter Versuchsbedingungen",
     [](const Q& q) -> std::optional<double> { return q.CX; }},
    {"E.E.", "E.E.", "-", 3, "Standardabweichung der gemessenen\r\nvon den berechneten O2-Konzentrationen",
     [](const Q& q) -> std::optional<double> { return q.EE; }},
    {"CS,20", "C<sub>S,20</sub>", "mg/l", 2,
     "Sauerstoff-Sättigungswert\r\nunter Standardbedingungen,\r\nggf. unter Berücksichtigung der "
     "Einblastiefe",
     [](const Q& q) -> std::optional<double> { return q.CS20; }},
    {"α·SOTR", "α·SOTR", "kg/h", 1, "Sauerstoffeintrag unter Standardbedingungen",
     [](const Q& q) { return q.SOTR; }},
    {"α·SSOTR", "α·SSOTR", "g/(m³*m)", 2, "Spezifischer Sauerstoffeintrag\r\nunter Standardbedingungen",
     [](const Q& q) { return q.SSOTR; }},
    {"α·SSOTE", "α·SSOTE", "%/m", 2, "Prozentuale Sauerstoffausnutzung\r\nunter Standardbedingungen",
     [](const Q& q) { return q.SSOTEPanel; }},
    {"α·SAE", "α·SAE", "kg/kWh", 2, "Sauerstoffertrag unter Standardbedingungen",
     [](const Q& q) { return q.SAE; }},
}};

}  // namespace

const std::array<ResultRow, ResultRowCount>& ResultRows() {
    return kRows;
}

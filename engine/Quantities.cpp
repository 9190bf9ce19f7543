/*
 * Describes each result quantity in one row: JSON key, report placeholder, captions, unit,
 * decimals for panel, report and table, hint text, widget names and the accessor that reads its
 * value from a probe evaluation or a test summary. Fixed lists of quantities give each view its
 * selection and order. kTable is indexed by the enumeration value, which two static_asserts check
 * at compile time, so InfoOf is a plain array lookup. ValueOf and UncertaintyOf read through a
 * row's accessors and give nullopt where the row has none. The list functions return spans over
 * static storage that lives as long as the program.
 */
#include "Quantities.h"

#include <array>
#include <vector>

namespace {

using Q = Quantity;
using Form = QuantityForm;
using U = ResultUncertainties;
using Probe = ProbeEvaluation;
using Test = TestSummary;
using Value = std::optional<double>;

// The quality of a probe's fit, when it has one.
template <typename Field>
Value OfFit(const Probe& p, Field field) {
    // A probe without fit quality gives no value, so the rows read through OfFit (Points,
    // DegreesOfFreedom, Iterations, StartFraction, EndFraction) stay empty for it. field is a
    // pointer to a FitQuality member, such as &FitQuality::n.
    if (!p.quality) return std::nullopt;
    // Unary * binds before .*, so this reads (*p.quality).*field: the optional is unwrapped first,
    // then the member is taken and converted into the optional double.
    return Value(*p.quality.*field);
}

// Each row is a QuantityInfo built with designated initialisers, so the fields a row names must
// follow QuantityInfo's declaration order, and the fields it leaves out keep their defaults. Probe
// rows supply ofProbe, test rows ofTest, and KLa20Ci95 only rangeOfTest. TAt90Panel and SSOTEPanel
// have no jsonKey or placeholder. The test rows TestSOTR to TestSAE1000 reuse the jsonKey and
// placeholder of the matching probe rows, so a key alone does not tell a probe value from a test
// value.
constexpr std::array kTable = {
    // ---- Result of a probe -------------------------------------------------------------------
    QuantityInfo{.quantity = Q::C0,
                 .jsonKey = "C0",
                 .placeholder = "C0",
                 .caption = "C0",
                 .richCaption = "C<sub>0</sub>",
                 .unit = "mg/l",
                 .panelDecimals = 2,
                 .reportDecimals = 2,
                 .tableDecimals = 2,
                 .hint = "Berechnete O2-Konzentration\r\nam Beginn der Messreihe",
                 .uncertainty = &U::C0,
                 .intervalPlaceholder = "C0VB",
                 .intervalWidgetName = "qualityC0",
                 .ofProbe = [](const Probe& p) -> Value { return p.q.C0; }},
    QuantityInfo{.quantity = Q::CX,
                 .jsonKey = "CX",
                 .placeholder = "CX",
                 .caption = "CS,p*,t (C*)",
                 .richCaption = "C<sub>S,p*,t</sub> (C*)",
                 .shortCaption = "C*",
                 .unit = "mg/l",
                 .panelDecimals = 2,
                 .reportDecimals = 2,
                 .tableDecimals = 2,
                 .hint = "Sauerstoff-Sättigungswert\r\nunter Versuchsbedingungen",
                 .uncertainty = &U::CX,
                 .intervalPlaceholder = "CXVB",
                 .intervalWidgetName = "qualityCX",
                 .ofProbe = [](const Probe& p) -> Value { return p.q.CX; }},
    QuantityInfo{.quantity = Q::KLa,
                 .jsonKey = "KLA",
                 .placeholder = "KLA",
                 .caption = "α·kLa",
                 .richCaption = "α·k<sub>L</sub>a",
                 .unit = "1/h",
                 .panelDecimals = 2,
                 .reportDecimals = 2,
                 .tableDecimals = 2,
                 .hint = "Belüftungskoeffizient unter\r\nVersuchsbedingungen",
                 .uncertainty = &U::KLA,
                 .intervalPlaceholder = "KLAVB",
                 .intervalWidgetName = "qualityKLA",
                 .ofProbe = [](const Probe& p) -> Value { return p.q.kLa; }},
    QuantityInfo{.quantity = Q::KLa20,
                 .jsonKey = "KLA20",
                 .placeholder = "KLA20",
                 .caption = "α·kLa20",
                 .richCaption = "α·k<sub>L</sub>a<sub>20</sub>",
                 .unit = "1/h",
                 .panelDecimals = 2,
                 .reportDecimals = 2,
                 .tableDecimals = 2,
                 .hint =
                     "Belüftungskoeffizient umgerechnet auf 20 °C\r\nund, bei angegebener Leitfähigkeit, auf "
                     "1000 mg/l Salzgehalt",
                 .uncertainty = &U::KLA20,
                 .intervalPlaceholder = "KLA20VB",
                 .intervalWidgetName = "qualityKLA20",
                 .ofProbe = [](const Probe& p) { return p.q.kLa20; }},
    QuantityInfo{.quantity = Q::EE,
                 .jsonKey = "EE",
                 .placeholder = "EE",
                 .caption = "E.E.",
                 .richCaption = "E.E.",
                 .unit = "-",
                 .panelDecimals = 3,
                 .reportDecimals = 3,
                 .tableDecimals = 3,
                 .hint = "Standardabweichung der gemessenen\r\nvon den berechneten O2-Konzentrationen",
                 .ofProbe = [](const Probe& p) -> Value { return p.q.EE; }},
    QuantityInfo{
        .quantity = Q::CS20,
        .jsonKey = "CS20",
        .placeholder = "CS20",
        .caption = "CS,20",
        .richCaption = "C<sub>S,20</sub>",
        .unit = "mg/l",
        .panelDecimals = 2,
        .reportDecimals = 2,
        .tableDecimals = 2,
        .hint = "Sauerstoff-Sättigungswert\r\nunter Standardbedingungen,\r\nggf. unter Berücksichtigung der "
                "Einblastiefe",
        .fromTestData = true,
        .ofProbe = [](const Probe& p) -> Value { return p.q.CS20; }},
    QuantityInfo{.quantity = Q::SOTR,
                 .jsonKey = "SOTR",
                 .placeholder = "SOTR",
                 .caption = "α·SOTR",
                 .richCaption = "α·SOTR",
                 .unit = "kg/h",
                 .panelDecimals = 1,
                 .reportDecimals = 1,
                 .tableDecimals = 1,
                 .hint = "Sauerstoffeintrag unter Standardbedingungen",
                 .uncertainty = &U::SOTR,
                 .intervalPlaceholder = "SOTRVB",
                 .intervalWidgetName = "qualitySOTR",
                 .ofProbe = [](const Probe& p) { return p.q.SOTR; }},
    QuantityInfo{.quantity = Q::SOTR1000,
                 .jsonKey = "SOTR1000",
                 .placeholder = "SOTR1000",
                 .caption = "α·SOTR (1000 mg/l)",
                 .richCaption = "α·SOTR (1000 mg/l)",
                 .unit = "kg/h",
                 .panelDecimals = 1,
                 .reportDecimals = 1,
                 .tableDecimals = 1,
                 .normalised = true,
                 .ofProbe = [](const Probe& p) { return p.q.SOTR1000; }},
    QuantityInfo{.quantity = Q::SSOTR,
                 .jsonKey = "SSOTR",
                 .placeholder = "SSOTR",
                 .caption = "α·SSOTR",
                 .richCaption = "α·SSOTR",
                 .unit = "g/(m³*m)",
                 .panelDecimals = 2,
                 .reportDecimals = 1,
                 .tableDecimals = 2,
                 .hint = "Spezifischer Sauerstoffeintrag\r\nunter Standardbedingungen",
                 .ofProbe = [](const Probe& p) { return p.q.SSOTR; }},
    QuantityInfo{.quantity = Q::SSOTE,
                 .jsonKey = "SSOTE",
                 .placeholder = "SSOTE",
                 .caption = "α·SSOTE",
                 .richCaption = "α·SSOTE",
                 .unit = "%/m",
                 .panelDecimals = 2,
                 .reportDecimals = 1,
                 .tableDecimals = 2,
                 .ofProbe = [](const Probe& p) { return p.q.SSOTE; }},
    QuantityInfo{.quantity = Q::SSOTR1000,
                 .jsonKey = "SSOTR1000",
                 .placeholder = "SSOTR1000",
                 .caption = "α·SSOTR (1000 mg/l)",
                 .richCaption = "α·SSOTR (1000 mg/l)",
                 .unit = "g/(m³*m)",
                 .panelDecimals = 2,
                 .reportDecimals = 1,
                 .tableDecimals = 2,
                 .normalised = true,
                 .ofProbe = [](const Probe& p) { return p.q.SSOTR1000; }},
    QuantityInfo{.quantity = Q::SSOTE1000,
                 .jsonKey = "SSOTE1000",
                 .placeholder = "SSOTE1000",
                 .caption = "α·SSOTE (1000 mg/l)",
                 .richCaption = "α·SSOTE (1000 mg/l)",
                 .unit = "%/m",
                 .panelDecimals = 2,
                 .reportDecimals = 1,
                 .tableDecimals = 2,
                 .normalised = true,
                 .ofProbe = [](const Probe& p) { return p.q.SSOTE1000; }},
    QuantityInfo{.quantity = Q::SAE,
                 .jsonKey = "SAE",
                 .placeholder = "SAE",
                 .caption = "α·SAE",
                 .richCaption = "α·SAE",
                 .unit = "kg/kWh",
                 .panelDecimals = 2,
                 .reportDecimals = 2,
                 .tableDecimals = 2,
                 .hint = "Sauerstoffertrag unter Standardbedingungen",
                 .ofProbe = [](const Probe& p) { return p.q.SAE; }},
    QuantityInfo{.quantity = Q::SAE1000,
                 .jsonKey = "SAE1000",
                 .placeholder = "SAE1000",
                 .caption = "α·SAE (1000 mg/l)",
                 .richCaption = "α·SAE (1000 mg/l)",
                 .unit = "kg/kWh",
                 .panelDecimals = 2,
                 .reportDecimals = 2,
                 .tableDecimals = 2,
                 .normalised = true,
                 .ofProbe = [](const Probe& p) { return p.q.SAE1000; }},
    QuantityInfo{.quantity = Q::TAt90Report,
                 .jsonKey = "TAT90",
                 .placeholder = "TAT90",
                 .caption = "tA/t90",
                 .richCaption = "tA/t90",
                 .unit = "%",
                 .ofProbe = [](const Probe& p) { return p.q.tAt90Report; }},
    QuantityInfo{.quantity = Q::TAt90Panel,
                 .caption = "tA/t90",
                 .richCaption = "tA/t90",
                 .unit = "%",
                 .hint =
                     "Ausgewertete Zeitspanne im\r\nVerhältnis zu der Zeit, nach der \r\n90% der Sättigung "
                     "erreicht sind.",
                 .ofProbe = [](const Probe& p) -> Value { return p.q.tAt90Panel; }},
    QuantityInfo{.quantity = Q::SSOTEPanel,
                 .caption = "α·SSOTE",
                 .richCaption = "α·SSOTE",
                 .unit = "%/m",
                 .panelDecimals = 2,
                 .reportDecimals = 2,
                 .tableDecimals = 2,
                 .hint = "Prozentuale Sauerstoffausnutzung\r\nunter Standardbedingungen",
                 .ofProbe = [](const Probe& p) { return p.q.SSOTEPanel; }},

    // ---- Quality of a probe's fit ------------------------------------------------------------
    QuantityInfo{.quantity = Q::Points,
                 .form = Form::Count,
                 .jsonKey = "n",
                 .caption = "Punkte",
                 .richCaption = "Punkte",
                 .hint = "Messwerte im ausgewerteten Bereich",
                 .widgetName = "qualityPoints",
                 .ofProbe = [](const Probe& p) { return OfFit(p, &FitQuality::n); }},
    QuantityInfo{.quantity = Q::DegreesOfFreedom,
                 .form = Form::Count,
                 .jsonKey = "dof",
                 .caption = "Freiheitsgrade",
                 .richCaption = "Freiheitsgrade",
                 .hint = "Freiheitsgrade der Anpassung: Punkte − 3",
                 .widgetName = "qualityDof",
                 .ofProbe = [](const Probe& p) { return OfFit(p, &FitQuality::dof); }},
    QuantityInfo{.quantity = Q::Iterations,
                 .form = Form::Count,
                 .jsonKey = "iterations",
                 .placeholder = "ITER",
                 .caption = "Iterationen",
                 .richCaption = "Iterationen",
                 .hint = "Iterationen der Ausgleichsrechnung (höchstens 11)",
                 .widgetName = "qualityIterations",
                 .ofProbe = [](const Probe& p) { return OfFit(p, &FitQuality::iterations); }},
    QuantityInfo{
        .quantity = Q::CorrelationKLaCX,
        .jsonKey = "corr_KLA_CX",
        .caption = "Korr. kLa/C*",
        .richCaption = "Korrelation k<sub>L</sub>a/C*",
        .panelDecimals = 3,
        .reportDecimals = 3,
        .tableDecimals = 3,
        .hint = "Korrelation der Schätzwerte von kLa und C*;\r\nnahe ±1 sind beide nur gemeinsam bestimmt",
        .widgetName = "qualityCorrelation",
        .ofProbe = [](const Probe& p) { return p.quality ? p.quality->corrKLaCX : std::nullopt; }},
    QuantityInfo{
        .quantity = Q::RunsZ,
        .jsonKey = "runs_z",
        .placeholder = "RUNSZ",
        .caption = "Runs-Test z",
        .richCaption = "Runs-Test z",
        .panelDecimals = 2,
        .reportDecimals = 2,
        .tableDecimals = 2,
        .hint = "Runs-Test der Vorzeichen der Residuen;\r\nunter −1,96 folgen die Residuen einem Gang",
        .widgetName = "qualityRunsZ",
        .ofProbe = [](const Probe& p) { return p.quality ? p.quality->runsZ : std::nullopt; }},
    QuantityInfo{.quantity = Q::StartFraction,
                 .jsonKey = "start_fraction",
                 .caption = "Bereichsanfang",
                 .richCaption = "Bereichsanfang",
                 .panelDecimals = 2,
                 .reportDecimals = 2,
                 .tableDecimals = 2,
                 .hint = "Erster Messwert des Bereichs im Verhältnis zu C*",
                 .ofProbe = [](const Probe& p) { return OfFit(p, &FitQuality::startFraction); }},
    QuantityInfo{.quantity = Q::EndFraction,
                 .jsonKey = "end_fraction",
                 .caption = "Bereichsende",
                 .richCaption = "Bereichsende",
                 .panelDecimals = 2,
                 .reportDecimals = 2,
                 .tableDecimals = 2,
                 .hint = "Letzter Messwert des Bereichs im Verhältnis zu C*",
                 .ofProbe = [](const Probe& p) { return OfFit(p, &FitQuality::endFraction); }},

    // ---- Result of a test --------------------------------------------------------------------
    QuantityInfo{.quantity = Q::ProbesEvaluated,
                 .form = Form::Count,
                 .jsonKey = "probes",
                 .placeholder = "AUSGEWERTET",
                 .caption = "Sonden mit Ergebnis",
                 .richCaption = "Ausgewertet",
                 .hint = "Sonden mit Ergebnis, die in das Ergebnis des Versuchs eingehen",
                 .widgetName = "vlSonden",
                 .ofTest = [](const Test& s) -> Value { return s.probes; }},
    QuantityInfo{.quantity = Q::KLa20Mean,
                 .jsonKey = "KLA20_mean",
                 .placeholder = "KLA20MW",
                 .caption = "α·kLa20 Mittel",
                 .richCaption = "α·k<sub>L</sub>a<sub>20</sub> Mittel",
                 .unit = "1/h",
                 .panelDecimals = 2,
                 .reportDecimals = 2,
                 .tableDecimals = 2,
                 .hint = "Mittelwert von α·kLa20 über die ausgewerteten Sonden",
                 .widgetName = "vlKla20Mw",
                 .ofTest = [](const Test& s) { return s.kLa20Mean; }},
    QuantityInfo{.quantity = Q::KLa20Sd,
                 .jsonKey = "KLA20_sd",
                 .placeholder = "KLA20S",
                 .caption = "Standardabweichung",
                 .richCaption = "Std.-abw. s",
                 .unit = "1/h",
                 .panelDecimals = 3,
                 .reportDecimals = 3,
                 .tableDecimals = 2,
                 .hint = "Standardabweichung von α·kLa20 über die Sonden (Teiler k − 1)",
                 .widgetName = "vlKla20S",
                 .ofTest = [](const Test& s) { return s.kLa20Sd; }},
    QuantityInfo{.quantity = Q::KLa20Cv,
                 .jsonKey = "KLA20_cv",
                 .placeholder = "KLA20VK",
                 .caption = "Variationskoeffizient",
                 .richCaption = "Var.-koeff. VK",
                 .unit = "%",
                 .panelDecimals = 1,
                 .reportDecimals = 1,
                 .tableDecimals = 1,
                 .hint = "Standardabweichung im Verhältnis zum Mittelwert",
                 .widgetName = "vlKla20Vk",
                 .shownScale = 100,
                 .ofTest = [](const Test& s) { return s.kLa20Cv; }},
    QuantityInfo{.quantity = Q::KLa20Min,
                 .jsonKey = "KLA20_min",
                 .placeholder = "KLA20MIN",
                 .caption = "Kleinster Wert",
                 .richCaption = "Kleinster Wert",
                 .unit = "1/h",
                 .panelDecimals = 2,
                 .reportDecimals = 2,
                 .tableDecimals = 2,
                 .ofTest = [](const Test& s) { return s.kLa20Min; }},
    QuantityInfo{.quantity = Q::KLa20Max,
                 .jsonKey = "KLA20_max",
                 .placeholder = "KLA20MAX",
                 .caption = "Größter Wert",
                 .richCaption = "Größter Wert",
                 .unit = "1/h",
                 .panelDecimals = 2,
                 .reportDecimals = 2,
                 .tableDecimals = 2,
                 .ofTest = [](const Test& s) { return s.kLa20Max; }},
    QuantityInfo{
        .quantity = Q::KLa20Ci95,
        .form = Form::Range,
        .jsonKey = "KLA20_ci95",
        .placeholder = "KLA20MWVB",
        .caption = "95-%-Vertrauensbereich",
        .richCaption = "95 %-Bereich",
        .unit = "1/h",
        .panelDecimals = 2,
        .reportDecimals = 2,
        .tableDecimals = 2,
        .hint = "Vertrauensbereich des Mittelwerts:\r\nMittel ± t(0,975; k − 1) · s / √k (ab 2 Sonden)",
        .widgetName = "vlKla20Vb",
        .rangeOfTest = [](const Test& s) { return s.kLa20Ci95; }},
    QuantityInfo{.quantity = Q::CXMean,
                 .jsonKey = "CX_mean",
                 .placeholder = "CXMW",
                 .caption = "C* Mittel",
                 .richCaption = "C* Mittel",
                 .unit = "mg/l",
                 .panelDecimals = 2,
                 .reportDecimals = 2,
                 .tableDecimals = 2,
                 .ofTest = [](const Test& s) { return s.cxMean; }},
    QuantityInfo{.quantity = Q::TestSOTR,
                 .jsonKey = "SOTR",
                 .placeholder = "SOTR",
                 .caption = "α·SOTR",
                 .richCaption = "α·SOTR",
                 .unit = "kg/h",
                 .panelDecimals = 1,
                 .reportDecimals = 1,
                 .tableDecimals = 1,
                 .hint = "Sauerstoffeintrag unter Standardbedingungen:\r\nMittel über die Sonden",
                 .widgetName = "vlSotr",
                 .ofTest = [](const Test& s) { return s.SOTR; }},
    QuantityInfo{.quantity = Q::TestSOTR1000,
                 .jsonKey = "SOTR1000",
                 .placeholder = "SOTR1000",
                 .caption = "α·SOTR (1000 mg/l)",
                 .richCaption = "α·SOTR (1000 mg/l)",
                 .unit = "kg/h",
                 .panelDecimals = 1,
                 .reportDecimals = 1,
                 .tableDecimals = 1,
                 .normalised = true,
                 .ofTest = [](const Test& s) { return s.SOTR1000; }},
    QuantityInfo{.quantity = Q::TestSSOTR,
                 .jsonKey = "SSOTR",
                 .placeholder = "SSOTR",
                 .caption = "α·SSOTR",
                 .richCaption = "α·SSOTR",
                 .unit = "g/(m³*m)",
                 .panelDecimals = 2,
                 .reportDecimals = 1,
                 .tableDecimals = 2,
                 .hint = "Spezifischer Sauerstoffeintrag\r\nunter Standardbedingungen",
                 .widgetName = "vlSsotr",
                 .ofTest = [](const Test& s) { return s.SSOTR; }},
    QuantityInfo{.quantity = Q::TestSSOTE,
                 .jsonKey = "SSOTE",
                 .placeholder = "SSOTE",
                 .caption = "α·SSOTE",
                 .richCaption = "α·SSOTE",
                 .unit = "%/m",
                 .panelDecimals = 2,
                 .reportDecimals = 1,
                 .tableDecimals = 2,
                 .hint = "Prozentuale Sauerstoffausnutzung\r\nunter Standardbedingungen (SSOTR / 2,99)",
                 .widgetName = "vlSsote",
                 .ofTest = [](const Test& s) { return s.SSOTE; }},
    QuantityInfo{.quantity = Q::TestSSOTR1000,
                 .jsonKey = "SSOTR1000",
                 .placeholder = "SSOTR1000",
                 .caption = "α·SSOTR (1000 mg/l)",
                 .richCaption = "α·SSOTR (1000 mg/l)",
                 .unit = "g/(m³*m)",
                 .panelDecimals = 2,
                 .reportDecimals = 1,
                 .tableDecimals = 2,
                 .normalised = true,
                 .ofTest = [](const Test& s) { return s.SSOTR1000; }},
    QuantityInfo{.quantity = Q::TestSSOTE1000,
                 .jsonKey = "SSOTE1000",
                 .placeholder = "SSOTE1000",
                 .caption = "α·SSOTE (1000 mg/l)",
                 .richCaption = "α·SSOTE (1000 mg/l)",
                 .unit = "%/m",
                 .panelDecimals = 2,
                 .reportDecimals = 1,
                 .tableDecimals = 2,
                 .normalised = true,
                 .ofTest = [](const Test& s) { return s.SSOTE1000; }},
    QuantityInfo{.quantity = Q::TestSAE,
                 .jsonKey = "SAE",
                 .placeholder = "SAE",
                 .caption = "α·SAE",
                 .richCaption = "α·SAE",
                 .unit = "kg/kWh",
                 .panelDecimals = 2,
                 .reportDecimals = 2,
                 .tableDecimals = 2,
                 .hint = "Sauerstoffertrag unter Standardbedingungen",
                 .widgetName = "vlSae",
                 .ofTest = [](const Test& s) { return s.SAE; }},
    QuantityInfo{.quantity = Q::TestSAE1000,
                 .jsonKey = "SAE1000",
                 .placeholder = "SAE1000",
                 .caption = "α·SAE (1000 mg/l)",
                 .richCaption = "α·SAE (1000 mg/l)",
                 .unit = "kg/kWh",
                 .panelDecimals = 2,
                 .reportDecimals = 2,
                 .tableDecimals = 2,
                 .normalised = true,
                 .ofTest = [](const Test& s) { return s.SAE1000; }},
};

// InfoOf finds a row by its place: every row stands at the place of its quantity.
constexpr bool RowsInEnumerationOrder() {
    // This runs at compile time: a row whose quantity differs from its index makes it false. Since
    // the check passes, C0 is 0, and EE, the fifth row, is 4.
    for (std::size_t i = 0; i < kTable.size(); ++i)
        if (static_cast<std::size_t>(kTable[i].quantity) != i) return false;
    return true;
}
// This fails the build when a row is inserted or moved out of order, since InfoOf would otherwise
// hand back the row of another quantity.
static_assert(RowsInEnumerationOrder(), "a row of the quantity table stands out of the enumeration's order");
// Together with the order check, this means the table holds exactly one row for each enumerator
// from the first through TestSAE1000, with no gap or duplicate.
static_assert(kTable.back().quantity == Q::TestSAE1000, "a quantity has no row in the table");

// These are the single-probe result panel's quantities, in the order shown. It uses the panel
// variants TAt90Panel and SSOTEPanel, not TAt90Report or SSOTE, and none of the 1000 mg/l rows.
constexpr std::array kResultPanel = {Q::TAt90Panel, Q::KLa,  Q::KLa20, Q::C0,         Q::CX, Q::EE,
                                     Q::CS20,       Q::SOTR, Q::SSOTR, Q::SSOTEPanel, Q::SAE};
// These are the probe quantities FileJsonQuantities returns, including the four 1000 mg/l rows and
// TAt90Report. Each of them has a jsonKey; the two panel-only rows, which have none, are left out.
constexpr std::array kFileJson = {Q::C0,        Q::CX,        Q::KLa,      Q::KLa20,   Q::EE,
                                  Q::CS20,      Q::SOTR,      Q::SOTR1000, Q::SSOTR,   Q::SSOTE,
                                  Q::SSOTR1000, Q::SSOTE1000, Q::SAE,      Q::SAE1000, Q::TAt90Report};
// This is a shorter probe selection of seven quantities, all with a jsonKey, ending with the
// report ratio TAt90Report.
constexpr std::array kProbeJson = {Q::C0, Q::CX, Q::KLa, Q::KLa20, Q::EE, Q::SOTR, Q::TAt90Report};
// These are the three Form::Count rows of a fit. Each reads through OfFit, so all three are empty
// when the probe has no fit quality.
constexpr std::array kFitCounts = {Q::Points, Q::DegreesOfFreedom, Q::Iterations};
// These are four fit-quality rows without Form::Count. CorrelationKLaCX and RunsZ read optional
// members of the quality directly, so they can be empty even when a quality exists; StartFraction
// and EndFraction go through OfFit.
constexpr std::array kFitJsonShape = {Q::CorrelationKLaCX, Q::RunsZ, Q::StartFraction, Q::EndFraction};
// This is the two-row subset of the previous list, the correlation and the runs test only.
constexpr std::array kQualityGroupShape = {Q::CorrelationKLaCX, Q::RunsZ};
// These are the probe table's columns. It shows the panel ratio TAt90Panel rather than
// TAt90Report, and SOTR but no other standard-condition rows.
constexpr std::array kProbeTable = {Q::KLa, Q::KLa20, Q::C0, Q::CX, Q::EE, Q::SOTR, Q::TAt90Panel};
// These are five probe quantities, the first five rows of kTable in a different order, with KLa
// and KLa20 after C0 and CX.
constexpr std::array kProbeReport = {Q::C0, Q::CX, Q::KLa, Q::KLa20, Q::EE};
// These are all sixteen test rows, in table order. KLa20Ci95 is among them, but ValueOf gives
// nullopt for it because its row has rangeOfTest and no ofTest.
constexpr std::array kTestSummaryJson = {Q::ProbesEvaluated, Q::KLa20Mean,     Q::KLa20Sd,   Q::KLa20Cv,
                                         Q::KLa20Min,        Q::KLa20Max,      Q::KLa20Ci95, Q::CXMean,
                                         Q::TestSOTR,        Q::TestSOTR1000,  Q::TestSSOTR, Q::TestSSOTE,
                                         Q::TestSSOTR1000,   Q::TestSSOTE1000, Q::TestSAE,   Q::TestSAE1000};
// These are nine test rows for the panel. Min, Max, CXMean and the 1000 mg/l rows are left out,
// and the confidence range follows the mean directly, before Sd and Cv.
constexpr std::array kTestSummaryPanel = {Q::ProbesEvaluated, Q::KLa20Mean, Q::KLa20Ci95,
                                          Q::KLa20Sd,         Q::KLa20Cv,   Q::TestSOTR,
                                          Q::TestSSOTR,       Q::TestSSOTE, Q::TestSAE};
// These are all sixteen test rows, as in kTestSummaryJson, but with the four 1000 mg/l rows moved
// to the end after TestSAE.
constexpr std::array kTestSummaryTable = {
    Q::ProbesEvaluated, Q::KLa20Mean,     Q::KLa20Sd,       Q::KLa20Cv,    Q::KLa20Min,  Q::KLa20Max,
    Q::KLa20Ci95,       Q::CXMean,        Q::TestSOTR,      Q::TestSSOTR,  Q::TestSSOTE, Q::TestSAE,
    Q::TestSOTR1000,    Q::TestSSOTR1000, Q::TestSSOTE1000, Q::TestSAE1000};

}  // namespace

// quantity must be one of the enumerators. The lookup casts it to an index with no bounds check,
// and relies on the asserts above to find the matching row.
const QuantityInfo& InfoOf(Quantity quantity) {
    return kTable[static_cast<std::size_t>(quantity)];
}

// This returns the whole table in enumeration order, as a span over the constexpr array.
std::span<const QuantityInfo> QuantityTable() {
    return kTable;
}

// When a row has no shortCaption, this falls back to caption. CX gives "C*"; KLa, which has none,
// gives "α·kLa".
std::string_view ShortCaption(const QuantityInfo& info) {
    return info.shortCaption.empty() ? info.caption : info.shortCaption;
}

// This uses the same fallback but to richCaption. Because the one shortCaption serves both
// functions, CX gives plain "C*" here too, without the subscripts of its richCaption.
std::string_view ShortRichCaption(const QuantityInfo& info) {
    return info.shortCaption.empty() ? info.richCaption : info.shortCaption;
}

// A row without ofProbe gives nullopt: each test row, such as KLa20Mean, has none. Fit rows also
// give nullopt for a probe without quality, through OfFit.
std::optional<double> ValueOf(const QuantityInfo& info, const ProbeEvaluation& probe) {
    return info.ofProbe ? info.ofProbe(probe) : std::nullopt;
}

// A row without ofTest gives nullopt: each probe and fit row, and KLa20Ci95, whose range comes
// only through rangeOfTest.
std::optional<double> ValueOf(const QuantityInfo& info, const TestSummary& summary) {
    return info.ofTest ? info.ofTest(summary) : std::nullopt;
}

// uncertainty is a pointer to a member of ResultUncertainties, set only for C0, CX, KLa, KLa20 and
// SOTR. The member is itself an optional and is passed on as it is, so a row with a pointer can
// still give nullopt.
std::optional<Uncertainty> UncertaintyOf(const QuantityInfo& info, const ProbeEvaluation& probe) {
    return info.uncertainty ? probe.uncertainties.*info.uncertainty : std::nullopt;
}

// This is the order in which the single-probe result panel shows its values.
std::span<const Quantity> ResultPanelQuantities() {
    return kResultPanel;
}

// This returns the fifteen probe quantities of kFileJson, each with a jsonKey.
std::span<const Quantity> FileJsonQuantities() {
    return kFileJson;
}

// This returns the seven probe quantities of kProbeJson.
std::span<const Quantity> ProbeJsonQuantities() {
    return kProbeJson;
}

std::span<const Quantity> IntervalQuantities() {
    // The list is built once, on the first call, by scanning kTable for rows with an uncertainty
    // pointer. In table order that gives C0, CX, KLa, KLa20 and SOTR, the same five rows that
    // carry intervalPlaceholder and intervalWidgetName. C++ initialises the function-local static
    // only once, even when calls race.
    static const std::vector<Quantity> withInterval = [] {
        std::vector<Quantity> list;
        for (const QuantityInfo& info : kTable)
            if (info.uncertainty) list.push_back(info.quantity);
        // The list is returned by value into the static and never changed afterwards.
        return list;
    }();
    // The span points into the static vector, which is never modified after initialisation, so the
    // span stays valid for the whole program.
    return withInterval;
}

// This returns the three counts of a fit: points, degrees of freedom and iterations.
std::span<const Quantity> FitCountQuantities() {
    return kFitCounts;
}

// This returns the four fit-quality values without Form::Count.
std::span<const Quantity> FitJsonShapeQuantities() {
    return kFitJsonShape;
}

// This returns the correlation and the runs-test value only.
std::span<const Quantity> QualityGroupShapeQuantities() {
    return kQualityGroupShape;
}

// This returns the probe table's seven columns, in the order of kProbeTable.
std::span<const Quantity> ProbeTableQuantities() {
    return kProbeTable;
}

// This returns the five probe quantities of kProbeReport.
std::span<const Quantity> ProbeReportQuantities() {
    return kProbeReport;
}

// This returns all sixteen test rows, in table order.
std::span<const Quantity> TestSummaryJsonQuantities() {
    return kTestSummaryJson;
}

// This returns the nine test rows the panel shows.
std::span<const Quantity> TestSummaryPanelQuantities() {
    return kTestSummaryPanel;
}

// This returns all sixteen test rows, with the 1000 mg/l rows last.
std::span<const Quantity> TestSummaryTableQuantities() {
    return kTestSummaryTable;
}

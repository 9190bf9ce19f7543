#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "FitQuality.h"
#include "TestEvaluation.h"

// Every result quantity of a probe (of a measurement file or of a probe of a test) and of a test,
// and one table of what each is called, how it is shown and how it is read from a result. The
// result panel, the quality group, the test's summary panel, the reports, vyr-eval's tables and
// its JSON loop over the table and over the lists of the quantities each of them shows.
//
// The probe's quantities stand in the order of vyr-eval's JSON; those with a 95 % interval in
// the order of their intervals.
enum class Quantity {
    // Result of a probe
    C0,           // fitted concentration at the start of the range, mg/l
    CX,           // fitted saturation concentration under test conditions (C*), mg/l
    KLa,          // α·kLa, 1/h
    KLa20,        // α·kLa20, 1/h
    EE,           // standard error, mg/l
    CS20,         // saturation at standard conditions, mg/l
    SOTR,         // α·SOTR, kg/h
    SOTR1000,     // α·SOTR at 1000 mg/l salt, kg/h
    SSOTR,        // α·SSOTR, g/(m³·m)
    SSOTE,        // α·SSOTE as the reports and JSON show it (SSOTR / 2.99), %/m
    SSOTR1000,    // α·SSOTR at 1000 mg/l salt, g/(m³·m)
    SSOTE1000,    // α·SSOTE at 1000 mg/l salt, %/m
    SAE,          // α·SAE, kg/kWh
    SAE1000,      // α·SAE at 1000 mg/l salt, kg/kWh
    TAt90Report,  // tA/t90 as the reports and JSON show it, %
    TAt90Panel,   // tA/t90 as the result panel shows it, %
    SSOTEPanel,   // α·SSOTE as the result panel shows it (SSOTR / 3), %/m
    // Quality of a probe's fit
    Points,            // points in the range
    DegreesOfFreedom,  // n − 3
    Iterations,        // Gauss–Newton iterations of the fit
    CorrelationKLaCX,  // correlation of kLa and C*
    RunsZ,             // z of the runs test of the residuals' signs
    StartFraction,     // first reading of the range / C*
    EndFraction,       // last reading of the range / C*
    // Result of a test
    ProbesEvaluated,  // probes with a result, k
    KLa20Mean,        // mean α·kLa20, 1/h
    KLa20Sd,          // standard deviation of α·kLa20, 1/h
    KLa20Cv,          // coefficient of variation of α·kLa20, a fraction
    KLa20Min,         // smallest α·kLa20, 1/h
    KLa20Max,         // largest α·kLa20, 1/h
    KLa20Ci95,        // 95 % confidence interval of the mean α·kLa20, 1/h
    CXMean,           // mean C*, mg/l
    TestSOTR,         // the test's α·SOTR, kg/h
    TestSOTR1000,     // the test's α·SOTR at 1000 mg/l salt, kg/h
    TestSSOTR,        // the test's α·SSOTR, g/(m³·m)
    TestSSOTE,        // the test's α·SSOTE (SSOTR / 2.99), %/m
    TestSSOTR1000,    // the test's α·SSOTR at 1000 mg/l salt, g/(m³·m)
    TestSSOTE1000,    // the test's α·SSOTE at 1000 mg/l salt, %/m
    TestSAE,          // the test's α·SAE, kg/kWh
    TestSAE1000,      // the test's α·SAE at 1000 mg/l salt, kg/kWh
    // Evaluation of a test by ASCE/EWRI 2-06
    AscePressure,      // barometric pressure Pb, hPa
    AsceTau,           // temperature factor τ
    AsceOmega,         // pressure factor Ω
    AsceProbes,        // probes with a result, k
    AsceKLa20Mean,     // mean KLa20, 1/h
    AsceKLa20Sd,       // its standard deviation, 1/h
    AsceKLa20Cv,       // its coefficient of variation, a fraction
    AsceCInf20Mean,    // mean C*∞20, mg/l
    AsceCInf20Sd,      // its standard deviation, mg/l
    AsceCInf20Cv,      // its coefficient of variation, a fraction
    AsceSOTR,          // SOTR, kg/h
    AsceSOTE,          // SOTE, %
    AsceSOTEPerMetre,  // SOTE per metre of submergence, %/m
    AsceSAE,           // SAE, kg/kWh
    AsceDE,            // effective saturation depth de, m
    AsceDERatio,       // de / HE
    AsceProbeKLa20,    // a probe's KLa20, 1/h
    AsceProbeCInf20,   // a probe's C*∞20, mg/l
};

// How a quantity's value is written.
enum class QuantityForm {
    Number,  // a decimal number
    Count,   // a whole number, written without decimals (JSON: no ".0")
    Range,   // the low and high end of an interval: "low … high", JSON [low, high]
};

// A quantity's value in a probe's result; empty: not computable ("-", JSON null).
using ProbeReader = std::optional<double> (*)(const ProbeEvaluation&);
// A quantity's value in a test's result; empty: not computable.
using TestReader = std::optional<double> (*)(const TestSummary&);
// A quantity's value among a probe's values by ASCE/EWRI 2-06.
using AsceProbeReader = double (*)(const AsceProbeValues&);
// The ends of a range quantity in a test's result; empty: not computable.
using TestRangeReader = std::optional<std::pair<double, double>> (*)(const TestSummary&);

// What a quantity is called and how it is shown and read. Exactly one reader is set: ofProbe for
// a quantity of a probe, ofTest or rangeOfTest for one of a test, ofAsceProbe for one of a
// probe's values by ASCE/EWRI 2-06.
struct QuantityInfo {
    Quantity quantity{};
    QuantityForm form = QuantityForm::Number;
    std::string_view jsonKey{};       // key of vyr-eval --json; empty: not written
    std::string_view placeholder{};   // report placeholder; empty: none
    std::string_view caption{};       // plain caption, UTF-8, as vyr-eval's tables show it
    std::string_view richCaption{};   // the panels' caption in their small HTML subset
    std::string_view shortCaption{};  // in narrow columns and the result page's quality group; empty: caption
    std::string_view unit{};          // e.g. "1/h"; empty: none
    int panelDecimals = 0;            // the panels show "%.<panelDecimals>f"
    int reportDecimals = 0;           // the reports show "%.<reportDecimals>f"
    int tableDecimals = 0;            // vyr-eval's tables show "%.<tableDecimals>f"
    std::string_view hint{};          // the panels' tool tip, with the line breaks as shown
    std::string_view widgetName{};    // its value label in the quality group or the test's summary panel
    double shownScale = 1;      // panels, tables and reports show value × shownScale (100: a fraction in %)
    bool normalised = false;    // normalised to 1000 mg/l salt: the reports show "-" without a conductivity
    bool fromTestData = false;  // follows from the test data alone: the report shows it without a result
    // The quantity's standard error and 95 % interval; null: it has none.
    std::optional<Uncertainty> ResultUncertainties::*uncertainty = nullptr;
    std::string_view intervalPlaceholder{};  // report placeholder of the interval's half-width
    std::string_view intervalWidgetName{};   // the interval's value label in the quality group
    ProbeReader ofProbe = nullptr;
    TestReader ofTest = nullptr;
    TestRangeReader rangeOfTest = nullptr;
    AsceProbeReader ofAsceProbe = nullptr;
};

// Every value of the result panel is right-aligned in this many characters, and so is every value
// of vyr-eval's table "Ergebnis".
inline constexpr int ResultValueWidth = 5;

// The row of one quantity.
const QuantityInfo& InfoOf(Quantity quantity);

// Every row, in the order of the enumeration.
std::span<const QuantityInfo> QuantityTable();

// The caption where room is short (narrow columns, the quality group): plain, and valid rich text.
std::string_view ShortCaption(const QuantityInfo& info);
std::string_view ShortRichCaption(const QuantityInfo& info);

// The value of a probe's quantity (empty for a quantity of a test).
std::optional<double> ValueOf(const QuantityInfo& info, const ProbeEvaluation& probe);
// The value of a test's number or count (empty for a range or a quantity of a probe).
std::optional<double> ValueOf(const QuantityInfo& info, const TestSummary& summary);
// The value of a probe's quantity by ASCE/EWRI 2-06 (empty for any other quantity or a probe
// without such values).
std::optional<double> ValueOf(const QuantityInfo& info, const std::optional<AsceProbeValues>& probe);
// The standard error and 95 % interval of a probe's quantity; empty without one.
std::optional<Uncertainty> UncertaintyOf(const QuantityInfo& info, const ProbeEvaluation& probe);

// What each view shows, in its order.
// The rows of the result panel, top to bottom (its labels are named after their place), and of
// vyr-eval's table "Ergebnis".
std::span<const Quantity> ResultPanelQuantities();
// The result values of a measurement file's JSON line.
std::span<const Quantity> FileJsonQuantities();
// The result values of each probe of a test file's JSON line.
std::span<const Quantity> ProbeJsonQuantities();
// The quantities with a 95 % interval, in the order of the quality group and of "fit"."se"/"ci95".
std::span<const Quantity> IntervalQuantities();
// How the fit ran: first in the JSON object "fit" and in the quality group.
std::span<const Quantity> FitCountQuantities();
// The JSON object "fit" after the intervals.
std::span<const Quantity> FitJsonShapeQuantities();
// The quality group and vyr-eval's "Güte der Anpassung" after the intervals.
std::span<const Quantity> QualityGroupShapeQuantities();
// The columns of vyr-eval's table of the probes of a test.
std::span<const Quantity> ProbeTableQuantities();
// The columns of the probes' results in the test report's table of the probes.
std::span<const Quantity> ProbeReportQuantities();
// The quantity whose 95 % interval the tables of the probes of a test show.
inline constexpr Quantity ProbeTableInterval = Quantity::KLa20;
// The test's summary: its JSON object "summary".
std::span<const Quantity> TestSummaryJsonQuantities();
// The rows of the test window's summary panel.
std::span<const Quantity> TestSummaryPanelQuantities();
// The rows of vyr-eval's table "Versuch".
std::span<const Quantity> TestSummaryTableQuantities();
// The evaluation by ASCE/EWRI 2-06: the values of the test in the order of vyr-eval's JSON object
// "asce" (after "pressure_hPa" its "pressure_source", a text), its table block, the test window's
// column and the report; and a probe's values, in the order of the probe's JSON object "asce" and
// of the columns of the probe table.
std::span<const Quantity> AsceSummaryQuantities();
std::span<const Quantity> AsceProbeQuantities();

/*
 * Checks the quantity table against the views that show its rows. Each row must have exactly one
 * reader pointer, and that pointer must fit its form. Each view may list only quantities its scope
 * can read, and each only once. Views pairs every list of quantities with its Scope, and ReadsFrom
 * picks the reader pointer that scope needs. Keys merges the JSON keys of quantities with the
 * fixed keys a writer adds itself, so that duplicates within one JSON object show up. Further
 * tests check the placeholders, the uncertainty slots and the widget names, and check that every
 * row yields a value on an evaluated test.
 */
#include "Quantities.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TestEvaluation.h"
#include "TestRecords.h"

namespace {

// Where a quantity comes from.
enum class Scope { Probe, Test, AsceProbe };

// A test-scope view needs rangeOfTest for a row of Range form and ofTest for any other form, so a
// Range row that has only ofTest fails here.
bool ReadsFrom(const QuantityInfo& info, Scope scope) {
    if (scope == Scope::Probe) return info.ofProbe != nullptr;
    if (scope == Scope::AsceProbe) return info.ofAsceProbe != nullptr;
    return info.form == QuantityForm::Range ? info.rangeOfTest != nullptr : info.ofTest != nullptr;
}

struct View {
    const char* name;
    std::span<const Quantity> quantities;
    Scope scope;
};

std::vector<View> Views() {
    return {{"ResultPanel", ResultPanelQuantities(), Scope::Probe},
            {"FileJson", FileJsonQuantities(), Scope::Probe},
            {"ProbeJson", ProbeJsonQuantities(), Scope::Probe},
            {"Intervals", IntervalQuantities(), Scope::Probe},
            {"FitCounts", FitCountQuantities(), Scope::Probe},
            {"FitJsonShape", FitJsonShapeQuantities(), Scope::Probe},
            {"QualityGroupShape", QualityGroupShapeQuantities(), Scope::Probe},
            {"ProbeTable", ProbeTableQuantities(), Scope::Probe},
            {"TestSummaryJson", TestSummaryJsonQuantities(), Scope::Test},
            {"TestSummaryPanel", TestSummaryPanelQuantities(), Scope::Test},
            {"TestSummaryTable", TestSummaryTableQuantities(), Scope::Test},
            {"AsceSummary", AsceSummaryQuantities(), Scope::Test},
            {"AsceProbe", AsceProbeQuantities(), Scope::AsceProbe}};
}

// The keys of one JSON object that the quantities share with the writer's own keys.
std::vector<std::string> Keys(std::initializer_list<std::span<const Quantity>> views,
                              std::initializer_list<const char*> own) {
    // The writer's own keys come first, followed by the jsonKey of each quantity of every view in
    // turn; duplicates are kept so that the caller can find them.
    std::vector<std::string> keys(own.begin(), own.end());
    for (const auto& view : views)
        for (const Quantity q : view)
            keys.emplace_back(InfoOf(q).jsonKey);
    return keys;
}

}  // namespace

// The four pointer checks are summed as bools, so exactly one reader must be set, and rangeOfTest
// must be set exactly when the form is Range.
TEST(QuantityTable, EveryRowHasExactlyOneReaderThatFitsItsForm) {
    for (const QuantityInfo& info : QuantityTable()) {
        SCOPED_TRACE(info.caption);
        const int readers = (info.ofProbe != nullptr) + (info.ofTest != nullptr) +
                            (info.rangeOfTest != nullptr) + (info.ofAsceProbe != nullptr);
        EXPECT_EQ(readers, 1);
        EXPECT_EQ(info.rangeOfTest != nullptr, info.form == QuantityForm::Range);
        EXPECT_FALSE(info.caption.empty());
        EXPECT_FALSE(info.richCaption.empty());
    }
}

// InfoOf(q) must return the row that describes q itself, and set::insert reports a quantity listed
// twice in one view by returning false.
TEST(QuantityTable, EveryViewShowsQuantitiesItCanReadOnce) {
    for (const View& view : Views()) {
        SCOPED_TRACE(view.name);
        EXPECT_FALSE(view.quantities.empty());
        std::set<Quantity> seen;
        for (const Quantity q : view.quantities) {
            const QuantityInfo& info = InfoOf(q);
            SCOPED_TRACE(info.caption);
            EXPECT_EQ(info.quantity, q);
            EXPECT_TRUE(ReadsFrom(info, view.scope));
            EXPECT_TRUE(seen.insert(q).second) << "shown twice";
        }
    }
}

// The fit counts and the fit shape go into the same object, so their keys are checked together; a
// key used both by the writer and by a quantity also counts twice.
TEST(QuantityTable, EveryJsonObjectHasDistinctKeys) {
    // Each object with the keys its writer adds itself besides the quantities.
    const std::vector<std::vector<std::string>> objects = {
        Keys({FileJsonQuantities()}, {"file",     "header", "values", "stored_values", "thinned", "damaged",
                                      "interval", "from",   "to",     "valid",         "KENNUNG", "VERSNR",
                                      "DATUM",    "MESSP",  "TEMP",   "VOLUMEN",       "LEITF",   "LEISTUNG",
                                      "HE",       "QL",     "CS",     "notes",         "fit"}),
        Keys({ProbeJsonQuantities()},
             {"name", "position", "values", "from", "to", "included", "reason", "valid", "notes", "fit"}),
        Keys({FitCountQuantities(), FitJsonShapeQuantities()},
             {"stop", "converged", "se", "ci95", "warnings"}),
        Keys({IntervalQuantities()}, {}),
        Keys({TestSummaryJsonQuantities()}, {"notes"}),
        Keys({AsceSummaryQuantities()}, {"pressure_source", "notes", "note_codes"}),
        Keys({AsceProbeQuantities()}, {})};
    for (const std::vector<std::string>& keys : objects) {
        std::set<std::string> seen;
        for (const std::string& key : keys) {
            EXPECT_FALSE(key.empty());
            EXPECT_TRUE(seen.insert(key).second) << key << " twice";
        }
    }
}

// Names need to be unique only within their level. Rows read from a probe or an ASCE probe share
// one set, and rows read from the test share the other, so one name may serve once on each level.
TEST(QuantityTable, ReportPlaceholdersNameOneValueOfAProbeOrOfATest) {
    std::set<std::string> probe;
    std::set<std::string> test;
    for (const QuantityInfo& info : QuantityTable()) {
        std::set<std::string>& names = info.ofProbe || info.ofAsceProbe ? probe : test;
        for (const std::string_view name : {info.placeholder, info.intervalPlaceholder}) {
            if (name.empty()) continue;
            EXPECT_TRUE(names.insert(std::string(name)).second) << name << " twice";
            // The producers match names in capitals; an underscore marks an indexed value (T_1).
            EXPECT_EQ(name.find('_'), std::string_view::npos) << name;
            for (const char c : name)
                EXPECT_FALSE(c >= 'a' && c <= 'z') << name;
        }
    }
}

// A row has an interval placeholder and an interval widget exactly when it has an uncertainty
// reader, and only rows read from a probe may have one.
TEST(QuantityTable, EveryIntervalHasItsPlaceholderAndLabel) {
    for (const QuantityInfo& info : QuantityTable()) {
        SCOPED_TRACE(info.caption);
        const bool interval = info.uncertainty != nullptr;
        EXPECT_EQ(!info.intervalPlaceholder.empty(), interval);
        EXPECT_EQ(!info.intervalWidgetName.empty(), interval);
        if (interval) {
            EXPECT_NE(info.ofProbe, nullptr);
        }
    }
    // The interval of each quantity is its own, not a neighbour's.
    ProbeEvaluation probe;
    // Each of the five slots gets a distinct se, so a quantity that reads a neighbour's slot
    // yields the wrong number; EE has no slot and yields no value.
    probe.uncertainties = {Uncertainty{1, 10}, Uncertainty{2, 20}, Uncertainty{3, 30}, Uncertainty{4, 40},
                           Uncertainty{5, 50}};
    EXPECT_EQ(UncertaintyOf(InfoOf(Quantity::C0), probe)->se, 1);
    EXPECT_EQ(UncertaintyOf(InfoOf(Quantity::CX), probe)->se, 2);
    EXPECT_EQ(UncertaintyOf(InfoOf(Quantity::KLa), probe)->se, 3);
    EXPECT_EQ(UncertaintyOf(InfoOf(Quantity::KLa20), probe)->se, 4);
    EXPECT_EQ(UncertaintyOf(InfoOf(Quantity::SOTR), probe)->se, 5);
    EXPECT_FALSE(UncertaintyOf(InfoOf(Quantity::EE), probe));
}

// Value labels and interval labels share one set, so an interval label may not reuse the name of
// any value label. Every quantity of the three panel views must have a widget name.
TEST(QuantityTable, ThePanelsLabelsHaveDistinctNames) {
    std::set<std::string_view> names;
    for (const QuantityInfo& info : QuantityTable())
        for (const std::string_view name : {info.widgetName, info.intervalWidgetName})
            if (!name.empty()) {
                EXPECT_TRUE(names.insert(name).second) << name;
            }
    for (const std::span<const Quantity> view :
         {TestSummaryPanelQuantities(), FitCountQuantities(), QualityGroupShapeQuantities()})
        for (const Quantity q : view)
            EXPECT_FALSE(InfoOf(q).widgetName.empty()) << InfoOf(q).caption;
}

// ModelTest builds a test with all its values given, and EvaluateTest evaluates it. Each row is
// then read with its own reader: ofProbe on the first probe, ofAsceProbe on the first ASCE probe
// value, ofTest on the summary, and otherwise rangeOfTest.
TEST(QuantityTable, ReadsEveryValueOfAnEvaluatedTest) {
    const MultiProbeTest test = ModelTest(3, 80);
    const TestEvaluation evaluation = EvaluateTest(test);
    const ProbeEvaluation& probe = evaluation.probes[0];
    ASSERT_TRUE(probe.valid);
    // With every test value given, each quantity of a probe and of the test can be computed.
    for (const QuantityInfo& info : QuantityTable()) {
        SCOPED_TRACE(info.caption);
        const bool computed = info.ofProbe ? ValueOf(info, probe).has_value()
                              : info.ofAsceProbe
                                  ? ValueOf(info, evaluation.summary.asce.probeValues[0]).has_value()
                              : info.ofTest ? ValueOf(info, evaluation.summary).has_value()
                                            : info.rangeOfTest(evaluation.summary).has_value();
        EXPECT_TRUE(computed);
    }
    // Spot checks confirm that the readers return the evaluated fields themselves: Points is the
    // fit quality's n, and ProbesEvaluated counts the 3 probes.
    EXPECT_EQ(ValueOf(InfoOf(Quantity::Points), probe), probe.quality->n);
    EXPECT_EQ(ValueOf(InfoOf(Quantity::ProbesEvaluated), evaluation.summary), 3);
    EXPECT_EQ(ValueOf(InfoOf(Quantity::KLa20), probe), probe.q.kLa20);
    EXPECT_EQ(ValueOf(InfoOf(Quantity::TestSSOTE), evaluation.summary), evaluation.summary.SSOTE);

    // A probe without a fit has no quality to read; its fit's values are not computable.
    const ProbeEvaluation unfitted;
    for (const Quantity q : FitCountQuantities())
        EXPECT_FALSE(ValueOf(InfoOf(q), unfitted)) << InfoOf(q).caption;
    for (const Quantity q : FitJsonShapeQuantities())
        EXPECT_FALSE(ValueOf(InfoOf(q), unfitted)) << InfoOf(q).caption;
}

/*
 * Checks the message layer: every MessageCode has a row of its own with a unique name and a
 * non-empty German text, the table being indexed by the code. Outcome holds either a value or the
 * Message of its failure. A parameter table fixes the exact wording of the notes, including how
 * arguments are inserted and numbers are formatted. The names of the evaluation notes must stay
 * distinct and keep their spelling.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MessageText.h"

// The wording table is indexed by the code: a row out of order or a code without its row would
// word the wrong message.
TEST(MessageTextTest, EveryCodeHasItsOwnRowWithANameAndAText) {
    // The list must give each code at the index equal to its value, so a row out of order shows as
    // a mismatch below.
    const auto codes = MessageCodes();
    ASSERT_FALSE(codes.empty());
    std::set<std::string> names;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<std::size_t>(codes[i]), i);
        const std::string name = MessageCodeName(codes[i]);
        EXPECT_FALSE(name.empty());
        // insert reports false for a name already seen, which marks a duplicate.
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        EXPECT_FALSE(MessageText(Message(codes[i])).empty());
    }
}

TEST(MessageTextTest, OutcomeCarriesAValueOrTheMessageOfItsFailure) {
    // Built from a plain value, an Outcome is ok and dereferences to that value.
    const Outcome<int> value = 3;
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(*value, 3);
    // Built from a Message it fails; the file name argument does not appear in this code's text.
    const Outcome<int> failure = Message(MessageCode::FileNotFound, {std::string("a.vyr")});
    ASSERT_FALSE(failure.ok());
    EXPECT_EQ(MessageText(failure.error()), "Datei nicht gefunden.");
    // A default-built Outcome<void> counts as success.
    const Outcome<void> done;
    EXPECT_TRUE(done.ok());
}

namespace {

// The notes the program has always shown, each as its code and arguments.
struct WordingCase {
    const char* name;
    // The code with its arguments, strings or numbers, in the order the text uses them.
    Message message;
    std::string german;
};

class NoteWording : public testing::TestWithParam<WordingCase> {};

TEST_P(NoteWording, IsTheProgramsText) {
    EXPECT_EQ(MessageText(GetParam().message), GetParam().german);
}

using M = MessageCode;

// Numbers appear without decimals when whole and without digit grouping: 11.0 gives "11" and
// 1100.0 gives "1100". Arguments are inserted as plain text, so braces in a name are not read as
// placeholders.
INSTANTIATE_TEST_SUITE_P(
    Table, NoteWording,
    testing::Values(
        WordingCase{"tAt90", Message(M::TimeRatioBelow150Percent), "tA/t90 < 150% !"},
        WordingCase{"few_values", Message(M::FewerThan30Values), "Weniger als 30 Werte !"},
        WordingCase{"span", Message(M::ConcentrationSpanTooSmall), "Konzentrationsspanne zu gering !"},
        WordingCase{"not_converged", Message(M::FitNotConverged), "Anpassung nicht konvergiert !"},
        WordingCase{"kLa_uncertain", Message(M::KLaUncertain), "kLa unsicher (95 %-Bereich über ±10 %) !"},
        WordingCase{"runs", Message(M::ResidualsNotRandom), "Residuen nicht zufällig (Runs-Test) !"},
        WordingCase{"start", Message(M::RangeStartAbove20Percent), "Bereichsanfang über 20 % von C* !"},
        WordingCase{"end", Message(M::RangeEndBelow98Percent), "Bereichsende unter 98 % von C* !"},
        WordingCase{"no_temperature", Message(M::TemperatureMissing), "Temperatur fehlt !"},
        WordingCase{"no_volume", Message(M::VolumeMissing), "Volumen fehlt !"},
        WordingCase{"reversed", Message(M::RangeReversed),
                    "Bereich ungültig: \"von\" liegt hinter \"bis\" !"},
        WordingCase{"short", Message(M::RangeTooShort),
                    "Kein Ergebnis: der Bereich braucht mindestens 6 Werte !"},
        WordingCase{"fit_failed", Message(M::FitFailed), "Kein Ergebnis: die Anpassung ist gescheitert !"},
        WordingCase{"stop_parameters", Message(M::StoppedByParameterTest),
                    "konvergiert (Parameteränderung unter 0,001 %)"},
        WordingCase{"stop_sum", Message(M::StoppedBySumTest),
                    "konvergiert (Änderung der Fehlerquadratsumme unter 0,0001 %)"},
        WordingCase{"stop_cap", Message(M::StoppedByIterationCap),
                    "nicht konvergiert (Iterationsgrenze erreicht)"},
        WordingCase{"few_probes", Message(M::FewerThan3Probes), "Weniger als 3 Sonden ausgewertet !"},
        WordingCase{"deviation", Message(M::ProbeDeviatesFromMean, {"Mitte", 11.0}),
                    "Sonde Mitte weicht um 11 % vom Mittel ab !"},
        // A deviation of a thousand percent and more keeps its digits together.
        WordingCase{"deviation_without_digit_groups", Message(M::ProbeDeviatesFromMean, {"S1", 1100.0}),
                    "Sonde S1 weicht um 1100 % vom Mittel ab !"},
        WordingCase{"excluded", Message(M::ProbeExcluded, {"S4"}), "Sonde S4 ausgeschlossen"},
        WordingCase{"excluded_with_reason", Message(M::ProbeExcludedWithReason, {"Süd", "Totzone"}),
                    "Sonde Süd ausgeschlossen: Totzone"},
        // A name or reason stands as it is, braces and all.
        WordingCase{"arguments_are_not_templates", Message(M::ProbeExcludedWithReason, {"{1}", "{0} 100 %"}),
                    "Sonde {1} ausgeschlossen: {0} 100 %"},
        WordingCase{"without_result", Message(M::ProbeWithoutResult, {"DO1"}), "Sonde DO1 ohne Ergebnis !"},
        // Places and counts in the messages of combining files keep their digits together too.
        WordingCase{"times_not_increasing", Message(M::TimesNotIncreasing, {"a.vyr", 1500.0}),
                    "a.vyr: Die Zeit von Wert 1500 ist nicht größer als die des vorigen."},
        WordingCase{"too_many_probes", Message(M::TooManyProbes, {32.0, 1000.0, 1004.0}),
                    "Ein Versuch hat höchstens 32 Sonden; mit 1000 weiteren wären es 1004."},
        WordingCase{"differs_from_first_file",
                    Message(M::VolumeDiffersFromFirstFile, {"b.vyr", "keine Angabe", "a.vyr", "1500"}),
                    "b.vyr: Volumen keine Angabe weicht von der ersten Datei a.vyr ab (dort 1500)."},
        WordingCase{
            "damaged", Message(M::DamagedFile),
            "Die Datei ist unvollständig oder beschädigt. Ausgewertet wird, was gelesen werden konnte."}),
    [](const testing::TestParamInfo<WordingCase>& info) { return std::string(info.param.name); });

TEST(MessageCodeName, NamesEachNoteOnceAndStably) {
    // The 21 notes an evaluation can give.
    const std::vector<MessageCode> codes = {M::TimeRatioBelow150Percent,
                                            M::FewerThan30Values,
                                            M::ConcentrationSpanTooSmall,
                                            M::FitNotConverged,
                                            M::KLaUncertain,
                                            M::ResidualsNotRandom,
                                            M::RangeStartAbove20Percent,
                                            M::RangeEndBelow98Percent,
                                            M::TemperatureMissing,
                                            M::VolumeMissing,
                                            M::RangeReversed,
                                            M::RangeTooShort,
                                            M::FitFailed,
                                            M::StoppedByParameterTest,
                                            M::StoppedBySumTest,
                                            M::StoppedByIterationCap,
                                            M::FewerThan3Probes,
                                            M::ProbeDeviatesFromMean,
                                            M::ProbeExcluded,
                                            M::ProbeExcludedWithReason,
                                            M::ProbeWithoutResult};
    std::set<std::string> names;
    for (MessageCode code : codes) {
        const std::string name = MessageCodeName(code);
        EXPECT_FALSE(name.empty());
        // Every note gives a text even with two string arguments, also where a number is expected.
        EXPECT_FALSE(MessageText(Message(code, {"x", "y"})).empty()) << name;
        names.insert(name);
    }
    // The set only grows for a new name, so equal sizes mean all 21 names differ.
    EXPECT_EQ(names.size(), codes.size());
    // `vyr-eval --json` lists these names; scripts rely on them.
    EXPECT_EQ(MessageCodeName(M::FewerThan30Values), "FewerThan30Values");
    EXPECT_EQ(MessageCodeName(M::ProbeDeviatesFromMean), "ProbeDeviatesFromMean");
}

}  // namespace

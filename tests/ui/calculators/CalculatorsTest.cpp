// The saturation calculator and the pocket calculator.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include "CalculatorEngine.h"
#include "TCsDialog.h"

// One saturation case: the four entries and the label text expected under the German locale, with
// comma decimals and the dialog's padding.
struct SaturationCase {
    const char* name;
    double T, p, He;
    int Hb;
    const char* label;
};

class CsDialogTest : public ::testing::TestWithParam<SaturationCase> {};

// Each entry is set by setValue and the label is read at once, so the dialog must recompute on
// value changes; NoReferenceDepth differs from Submerged only in Hb 0 instead of 35 and expects
// another value.
TEST_P(CsDialogTest, ShowsSaturationForEntries) {
    const SaturationCase& c = GetParam();
    TCsDialog dialog;
    dialog.edTCS->setValue(c.T);
    dialog.edPa->setValue(c.p);
    dialog.edHE->setValue(c.He);
    dialog.edHb->setValue(c.Hb);
    EXPECT_EQ(dialog.lbCsDIN->text(), QString::fromUtf8(c.label));
}

// Instances are named after the name field, so that field may hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Saturation, CsDialogTest,
    ::testing::Values(SaturationCase{"Defaults", 20, 1013, 0, 35, "cs p,t =   9,09 mg/l"},
                      SaturationCase{"ZeroDegrees", 0, 1013.25, 0, 35, "cs p,t =  14,61 mg/l"},
                      SaturationCase{"ThirtyDegrees", 30, 1013.25, 0, 35, "cs p,t =   7,55 mg/l"},
                      SaturationCase{"Submerged", 10, 1013.25, 4, 35, "cs p,t =  12,81 mg/l"},
                      SaturationCase{"NoReferenceDepth", 10, 1013.25, 4, 0, "cs p,t =  11,29 mg/l"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsDialogTest, CreatedWithDefaultsAndRecomputesOnTyping) {
    TCsDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("O2-Sättigung nach EN"));
    EXPECT_EQ(dialog.edTCS->text(), QStringLiteral("20,0"));
    EXPECT_EQ(dialog.edPa->text(), QStringLiteral("1013"));
    EXPECT_EQ(dialog.edHE->text(), QStringLiteral("0,00"));
    EXPECT_EQ(dialog.edHb->value(), 35);
    EXPECT_EQ(dialog.lbCsDIN->text(), QStringLiteral("cs p,t =   9,09 mg/l"));
    EXPECT_TRUE(dialog.lbCsDIN->font().bold());

    // Every keystroke counts: typing "0" after selecting the temperature gives 0 °C at once.
    dialog.edPa->setValue(1013.25);
    // With the pressure at 1013.25, one keystroke over the selected 20,0 leaves the ZeroDegrees
    // entries, so the label must read that case's text.
    dialog.edTCS->selectAll();
    QTest::keyClick(dialog.edTCS, Qt::Key_0);
    EXPECT_EQ(dialog.lbCsDIN->text(), QStringLiteral("cs p,t =  14,61 mg/l"));
}

// LeftToRight shows that operations are applied in typed order, not by precedence: 2+3*4= is
// (2+3)*4 = 20.
struct CalculatorCase {
    const char* name;
    const char* keys;  // digits, ".", + - * /, "=", N(egate), B(ackspace), E (clear entry)
    const char* display;
};

class CalculatorTest : public ::testing::TestWithParam<CalculatorCase> {};

TEST_P(CalculatorTest, Computes) {
    // The locale is handed to the engine, so the expected comma decimals do not depend on the
    // default locale.
    CalculatorEngine calc{QLocale(QLocale::German, QLocale::Germany)};
    for (const char* k = GetParam().keys; *k; ++k) {
        const char c = *k;
        // Any other character goes to operation(), so keys may hold only + - * / besides the
        // letters listed.
        if (c >= '0' && c <= '9')
            calc.digit(c - '0');
        else if (c == '.')
            calc.decimalPoint();
        else if (c == '=')
            calc.equals();
        else if (c == 'N')
            calc.negate();
        else if (c == 'B')
            calc.backspace();
        else if (c == 'E')
            calc.clearEntry();
        else
            calc.operation(QChar(c));
    }
    EXPECT_EQ(calc.display(), QString::fromUtf8(GetParam().display));
}

// ChangedOperation: the second operator replaces the first, 8-3 = 5; ClearEntry drops only the 9,
// giving 5+2 = 7; AfterError: a digit after Fehler starts a new entry.
INSTANTIATE_TEST_SUITE_P(
    Keys, CalculatorTest,
    ::testing::Values(CalculatorCase{"Start", "", "0"}, CalculatorCase{"Decimal", "12.5+7.25=", "19,75"},
                      CalculatorCase{"LeftToRight", "2+3*4=", "20"},
                      CalculatorCase{"ChangedOperation", "8+-3=", "5"},
                      CalculatorCase{"Divide", "1/8=", "0,125"},
                      CalculatorCase{"DivideByZero", "5/0=", "Fehler"},
                      CalculatorCase{"AfterError", "5/0=7", "7"}, CalculatorCase{"Negate", "9N-1=", "-10"},
                      CalculatorCase{"Backspace", "123B", "12"}, CalculatorCase{"ClearEntry", "5+9E2=", "7"},
                      CalculatorCase{"ResultContinues", "2*3=+1=", "7"}),
    [](const auto& info) { return std::string(info.param.name); });

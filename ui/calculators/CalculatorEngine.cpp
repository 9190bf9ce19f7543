/*
 * A four-function calculator that works strictly from left to right, keeping the typed or shown
 * number as text in FEntry with '.' as the decimal point. operation() stores the current entry in
 * FAccumulator and remembers the operator in FPending; equals() applies it to the next entry and
 * shows the result. FStartNewEntry makes the next digit or point replace the display rather than
 * extend it. A non-finite result sets FError. After that, digit() and decimalPoint() start over
 * through clearAll(), clearEntry() and clearAll() reset it, and the other keys are ignored.
 * display() swaps in the locale's separator and minus sign only when the text is shown.
 */
#include "CalculatorEngine.h"

#include <algorithm>
#include <cmath>

namespace {

// Only digit characters count toward this cap, so a minus sign or a decimal point never uses up a
// place.
constexpr int kMaxDigits = 15;

}  // namespace

CalculatorEngine::CalculatorEngine(const QLocale& locale) : FLocale(locale) {
    FLocale.setNumberOptions(QLocale::OmitGroupSeparator);
}

double CalculatorEngine::entryValue() const {
    return FEntry.toDouble();
}

void CalculatorEngine::showResult(double value) {
    // Division by zero reaches here as NAN, and overflow as infinity; the entry is reset so that
    // values read later stay finite.
    if (!std::isfinite(value)) {
        FError = true;
        FEntry = QStringLiteral("0");
        return;
    }
    // -0.0 compares equal to 0.0, so this replaces it with +0.0 before formatting.
    if (value == 0.0) value = 0.0;  // no "-0"
    // Twelve significant digits hide binary noise: 0.1 + 0.2 shows "0.3". Very large or small
    // results come out with an exponent, such as "1e+15".
    FEntry = QString::number(value, 'g', 12);
}

void CalculatorEngine::digit(int d) {
    if (d < 0 || d > 9) return;
    if (FError) clearAll();
    if (FStartNewEntry) {
        FEntry = QStringLiteral("0");
        FStartNewEntry = false;
    }
    if (std::count_if(FEntry.cbegin(), FEntry.cend(), [](QChar c) { return c.isDigit(); }) >= kMaxDigits)
        return;
    // A lone "0" is replaced, and "-0" keeps its sign: negate on "0" gives "-0", then 5 gives
    // "-5".
    if (FEntry == u'0')
        FEntry = QString::number(d);
    else if (FEntry == QStringLiteral("-0"))
        FEntry = QStringLiteral("-") + QString::number(d);
    else
        FEntry += QString::number(d);
}

void CalculatorEngine::decimalPoint() {
    if (FError) clearAll();
    if (FStartNewEntry) {
        FEntry = QStringLiteral("0");
        FStartNewEntry = false;
    }
    // A second point is ignored, and a result in exponent form gets none.
    if (!FEntry.contains(u'.') && !FEntry.contains(u'e')) FEntry += u'.';
}

void CalculatorEngine::operation(QChar op) {
    if (FError) return;
    // A second operation after a number finishes the pending one: 2 + 3 × gives 5 ×.
    if (!FPending.isNull() && !FStartNewEntry) {
        // If FStartNewEntry is still set, two operators came in a row, and the later one simply
        // replaces the pending one: 2 + × gives 2 ×.
        equals();
        if (FError) return;
    }
    FAccumulator = entryValue();
    FPending = op;
    FStartNewEntry = true;
}

void CalculatorEngine::equals() {
    if (FError || FPending.isNull()) return;
    const double operand = entryValue();
    double result = FAccumulator;
    switch (FPending.unicode()) {
        case '+':
            result += operand;
            break;
        case '-':
            result -= operand;
            break;
        case '*':
            result *= operand;
            break;
        case '/':
            result = operand == 0.0 ? NAN : result / operand;
            break;
    }
    FPending = QChar();
    showResult(result);
    // The accumulator takes the rounded value as shown, so chaining with = or another operator
    // continues from what is displayed.
    FAccumulator = entryValue();
    FStartNewEntry = true;
}

void CalculatorEngine::negate() {
    if (FError) return;
    if (FEntry.startsWith(u'-'))
        FEntry.remove(0, 1);
    else
        FEntry.prepend(u'-');
}

void CalculatorEngine::backspace() {
    // A finished result cannot be edited digit by digit.
    if (FError || FStartNewEntry) return;
    FEntry.chop(1);
    // Chopping "-5" leaves "-", which is turned back into "0".
    if (FEntry.isEmpty() || FEntry == u'-') FEntry = QStringLiteral("0");
}

// The pending operator and the accumulator survive, so 2 + 7 CE 3 = gives 5.
void CalculatorEngine::clearEntry() {
    FError = false;
    FEntry = QStringLiteral("0");
    FStartNewEntry = false;
}

void CalculatorEngine::clearAll() {
    clearEntry();
    FAccumulator = 0.0;
    FPending = QChar();
}

QString CalculatorEngine::display() const {
    if (FError) return QStringLiteral("Fehler");
    QString shown = FEntry;
    shown.replace(u'.', FLocale.decimalPoint());
    shown.replace(u'-', FLocale.negativeSign());
    return shown;
}

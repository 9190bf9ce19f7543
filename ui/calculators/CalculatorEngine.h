#pragma once

#include <QLocale>
#include <QString>

// A four-function pocket calculator working from left to right: 2 + 3 × 4 = 20.
class CalculatorEngine {
  public:
    explicit CalculatorEngine(const QLocale& locale = QLocale());

    void digit(int d);  // 0 … 9
    void decimalPoint();
    void operation(QChar op);  // '+', '-', '*', '/'
    void equals();
    void negate();
    void backspace();
    void clearEntry();
    void clearAll();

    // What the display shows: the number being typed or the last result, with the locale's
    // decimal separator; "Fehler" after a division by zero until the next key.
    QString display() const;
    bool hasError() const { return FError; }

  private:
    double entryValue() const;
    void showResult(double value);

    QLocale FLocale;
    QString FEntry = QStringLiteral("0");  // the displayed number, '.' as the decimal point
    double FAccumulator = 0.0;
    QChar FPending;               // the operation waiting for its second operand
    bool FStartNewEntry = false;  // the next digit starts a new number
    bool FError = false;
};

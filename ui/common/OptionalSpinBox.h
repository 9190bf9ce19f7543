#pragma once

#include <QSpinBox>

// An integer spin field that may be empty: its minimum stands for "no number" and shows nothing,
// and emptying its text gives the minimum.
class OptionalSpinBox : public QSpinBox {
    Q_OBJECT
  public:
    using QSpinBox::QSpinBox;

  protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;
};

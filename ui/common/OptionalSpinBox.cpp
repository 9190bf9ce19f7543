/*
 * The minimum and an empty text stand for each other in both directions, and a blank entry
 * validates as Acceptable, so the field can be emptied.
 */
#include "OptionalSpinBox.h"

QString OptionalSpinBox::textFromValue(int value) const {
    return value == minimum() ? QString() : QSpinBox::textFromValue(value);
}

int OptionalSpinBox::valueFromText(const QString& text) const {
    return text.trimmed().isEmpty() ? minimum() : QSpinBox::valueFromText(text);
}

QValidator::State OptionalSpinBox::validate(QString& input, int& pos) const {
    return input.trimmed().isEmpty() ? QValidator::Acceptable : QSpinBox::validate(input, pos);
}

#include "TEditFloat.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <cmath>

#include "DialogService.h"
#include "LocalNumbers.h"

TEditFloat::TEditFloat(QWidget* parent) : QLineEdit(parent) {
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FStdColor = palette().color(QPalette::Base);
    FFontColor = palette().color(QPalette::Text);
    setValueMissing(0);
    setValueMax(0);
    setValueMin(0);
    setValueHi(0);
    setValueLo(0);
}

QString TEditFloat::FormatGeneral(double v) {
    return FormatLocalGeneral(v, 15);
}

QString TEditFloat::AsString() const {
    return text();
}

void TEditFloat::setAsString(const QString& s) {
    setText(s);
    if (const auto v = ParseLocalNumber(s)) {
        FValue = *v;
        acceptedText_ = s;
        UpdateColors();
    }
}

void TEditFloat::SetAcceptedText(const QString& text) {
    acceptedText_ = text;
    setText(text);
}

void TEditFloat::setDisplayFormat(const QString& format) {
    if (format == FDisplayFormat) return;
    FDisplayFormat = format;
    // The format is only stored; the text shows the value in the general format.
    SetAcceptedText(FormatGeneral(FValue));
}

void TEditFloat::setValue(double v) {
    FValue = v;
    // A hidden missing value leaves no text behind that a click into the field could type into.
    SetAcceptedText(FHideMissing && v == FValueMissing ? QString() : FormatGeneral(v));
    UpdateColors();
}

void TEditFloat::setValueMissing(double v) {
    FValueMissing = v;
    UpdateColors();
}

void TEditFloat::setValueMax(double v) {
    FValueMax = v;
    UpdateColors();
}

void TEditFloat::setValueHi(double v) {
    FValueHi = v;
    UpdateColors();
}

void TEditFloat::setValueLo(double v) {
    FValueLo = v;
    UpdateColors();
}

void TEditFloat::setValueMin(double v) {
    FValueMin = v;
    UpdateColors();
}

void TEditFloat::SetLoHi(double VLo, double VHi) {
    FValueLo = VLo;
    FValueHi = VHi;
    UpdateColors();
}

void TEditFloat::SetMinMax(double VMin, double VMax) {
    FValueMin = VMin;
    FValueMax = VMax;
    UpdateColors();
}

void TEditFloat::SetLimits(double aMin, double aLo, double aHi, double aMax, int Decimals) {
    const double p = std::pow(10.0, Decimals);
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    setValueMin(std::nearbyint(aMin * p) / p);
    setValueLo(std::nearbyint(aLo * p) / p);
    setValueHi(std::nearbyint(aHi * p) / p);
    setValueMax(std::nearbyint(aMax * p) / p);
}

void TEditFloat::Validate() {
    const QString entry = text();
    const NumberReading reading = ReadNumberText(entry);
    switch (reading.kind) {
        case NumberReading::Kind::Empty:
            FValue = FValueMissing;
            acceptedText_ = entry;
            break;
        case NumberReading::Kind::Number:
            FValue = reading.value;
            acceptedText_ = entry;
            break;
        case NumberReading::Kind::Ambiguous:
        case NumberReading::Kind::NoNumber: {
            // Nothing of the entry is taken; the message waits until the focus change or key
            // that validated has been handled.
            setText(acceptedText_);
            const QString message =
                NumberRefusal(entry, reading) + QStringLiteral(" Der Wert wurde nicht geändert.");
            QTimer::singleShot(0, this, [field = QPointer<TEditFloat>(this), message] {
                if (field) DialogService::instance().error(field, message);
            });
            break;
        }
    }
    UpdateColors();
    emit OnValidate(this);
}

QColor TEditFloat::backgroundColor() const {
    return palette().color(QPalette::Base);
}

QColor TEditFloat::fontColor() const {
    return palette().color(QPalette::Text);
}

void TEditFloat::UpdateColors() {
    QPalette pal = palette();
    QColor font = FFontColor;
    QColor back = FStdColor;
    // A missing value is not coloured; a field that hides it shows it as an empty text.
    if (FValue != FValueMissing) {
        const bool warnRange = FValueLo < FValueHi;
        const bool limitRange = FValueMin < FValueMax;
        // A bound missed by up to a thousandth of itself still passes.
        if (warnRange && FValue < FValueLo * 0.999 && FValueMissing != FValueLo) back = Qt::yellow;
        if (limitRange && FValue < FValueMin * 0.999 && FValueMissing != FValueMin) back = Qt::red;
        if (warnRange && FValue > FValueHi * 1.001 && FValueMissing != FValueHi) back = Qt::yellow;
        if (limitRange && FValue > FValueMax * 1.001 && FValueMissing != FValueMax) back = Qt::red;
        if (back == QColor(Qt::red)) font = Qt::white;
    }
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Text, font);
    setPalette(pal);
}

void TEditFloat::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        clear();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Validate();
        e->accept();
        return;
    }
    // Only typed characters are filtered; editing and navigation keys and shortcuts pass.
    const QString typed = e->text();
    if (typed.size() != 1 || !typed.at(0).isPrint() ||
        (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const QChar c = typed.at(0);
    const QString current = text();
    if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
        if (current.contains(QLatin1Char(',')) || current.contains(QLatin1Char('.'))) {
            e->accept();
            return;
        }
        // Either key types the separator of the user's locale.
        const QString separator = QLocale().decimalPoint();
        QKeyEvent replaced(e->type(), e->key(), e->modifiers(), separator, e->isAutoRepeat(), e->count());
        QLineEdit::keyPressEvent(&replaced);
        e->setAccepted(replaced.isAccepted());
        return;
    }
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const bool minus = c == QLatin1Char('-') && !current.contains(QLatin1Char('-'));
    if (!digit && !minus) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TEditFloat::focusOutEvent(QFocusEvent* e) {
    // Focus that only goes to another window or a popup comes back to this field unchanged.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason) Validate();
    QLineEdit::focusOutEvent(e);
}

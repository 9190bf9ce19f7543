#include "LocalNumbers.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace {

QLocale NumberLocale() {
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return loc;
}

bool AllDigits(QStringView s) {
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// The digits of a whole part written with a group separator: a first group of one to three
// digits (not starting with 0), then groups of exactly three. Empty when it is no such part.
QString UngroupedDigits(QStringView whole, QChar separator) {
    const QList<QStringView> groups = whole.split(separator);
    if (groups.size() < 2) return {};
    const QStringView first = groups.first();
    if (first.isEmpty() || first.size() > 3 || first.front() == QLatin1Char('0') || !AllDigits(first))
        return {};
    QString digits = first.toString();
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups[i].size() != 3 || !AllDigits(groups[i])) return {};
        digits += groups[i];
    }
    return digits;
}

// The value of a sign, whole digits and decimals in plain form; nothing when no digit is given or
// the value is not finite.
std::optional<double> PlainValue(QStringView sign, const QString& whole, QStringView decimals) {
    if (whole.isEmpty() && decimals.isEmpty()) return std::nullopt;
    QString plain = sign.toString() + (whole.isEmpty() ? QStringLiteral("0") : whole);
    if (!decimals.isEmpty()) {
        plain += QLatin1Char('.');
        plain += decimals;
    }
    bool ok = false;
    const double v = plain.toDouble(&ok);  // the C locale: "." is the decimal point
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A text shown in a message: cut when it is long, on one line.
QString Quoted(const QString& text) {
    QString shown = text.simplified();
    if (shown.size() > 40) shown = shown.left(37) + QStringLiteral("...");
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

}  // namespace

std::optional<double> ParseLocalNumber(const QString& text) {
    bool ok = false;
    const double v = NumberLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

NumberReading ReadNumberText(const QString& text) {
    NumberReading r;
    QStringView s = QStringView(text).trimmed();
    if (s.isEmpty()) return r;
    r.kind = NumberReading::Kind::NoNumber;
    QStringView sign;
    if (s.front() == QLatin1Char('-') || s.front() == QLatin1Char('+')) {
        sign = s.left(1);
        s = s.mid(1);
    }
    for (const QChar c : s)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char(',') && c != QLatin1Char('.')) return r;

    const qsizetype lastComma = s.lastIndexOf(QLatin1Char(','));
    const qsizetype lastPoint = s.lastIndexOf(QLatin1Char('.'));
    const qsizetype commas = s.count(QLatin1Char(','));
    const qsizetype points = s.count(QLatin1Char('.'));
    std::optional<double> value;
    if (commas == 0 && points == 0) {
        value = PlainValue(sign, s.toString(), {});
    } else if (commas == 0 && points == 1) {
        const QStringView whole = s.left(lastPoint);
        const QStringView decimals = s.mid(lastPoint + 1);
        value = PlainValue(sign, whole.toString(), decimals);
        const QString grouped = UngroupedDigits(s, QLatin1Char('.'));
        if (value && !grouped.isEmpty()) {
            r.kind = NumberReading::Kind::Ambiguous;
            r.value = *value;
            r.grouped = *PlainValue(sign, grouped, {});
            return r;
        }
    } else if ((commas == 0) != (points == 0)) {
        // One kind of separator several times: points group thousands ("1.234.567"); several
        // commas are no German number.
        if (points > 0) {
            const QString digits = UngroupedDigits(s, QLatin1Char('.'));
            if (!digits.isEmpty()) value = PlainValue(sign, digits, {});
        } else if (commas == 1) {
            value = PlainValue(sign, s.left(lastComma).toString(), s.mid(lastComma + 1));
        }
    } else {
        // Both: the last separator is the decimal one and occurs once; the other one groups.
        const bool decimalComma = lastComma > lastPoint;
        const QChar decimal = decimalComma ? QLatin1Char(',') : QLatin1Char('.');
        const QChar group = decimalComma ? QLatin1Char('.') : QLatin1Char(',');
        const qsizetype at = decimalComma ? lastComma : lastPoint;
        if (s.count(decimal) == 1) {
            const QString digits = UngroupedDigits(s.left(at), group);
            if (!digits.isEmpty()) value = PlainValue(sign, digits, s.mid(at + 1));
        }
    }
    if (value) {
        r.kind = NumberReading::Kind::Number;
        r.value = *value;
    }
    return r;
}

QString NumberRefusal(const QString& text, const NumberReading& reading) {
    switch (reading.kind) {
        case NumberReading::Kind::Ambiguous:
            return QStringLiteral(
                       "%1 ist nicht eindeutig: %2 oder %3? Bitte mit Dezimalkomma oder ohne "
                       "Tausenderpunkt angeben.")
                .arg(Quoted(text), FormatLocalGeneral(reading.value, 15),
                     FormatLocalGeneral(reading.grouped, 15));
        case NumberReading::Kind::NoNumber:
            return QStringLiteral("%1 ist keine Zahl.").arg(Quoted(text));
        case NumberReading::Kind::Empty:
        case NumberReading::Kind::Number:
            break;
    }
    return {};
}

QString LocalNumberText(const QString& entry, const NumberReading& reading) {
    if (reading.kind != NumberReading::Kind::Number) return {};
    if (ParseLocalNumber(entry)) return entry.trimmed();
    return FormatLocalGeneral(reading.value, 15);
}

QString FormatLocalFixed(double v, int width, int decimals) {
    return NumberLocale().toString(v, 'f', decimals).rightJustified(width, QLatin1Char(' '));
}

QString FormatLocalGeneral(double v, int digits) {
    return NumberLocale().toString(v, 'g', digits);
}

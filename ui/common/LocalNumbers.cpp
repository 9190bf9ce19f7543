#include "LocalNumbers.h"

#include <QLocale>
#include <cmath>

namespace {

QLocale NumberLocale() {
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return loc;
}

}  // namespace

std::optional<double> ParseLocalNumber(const QString& text) {
    bool ok = false;
    const double v = NumberLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

QString FormatLocalFixed(double v, int width, int decimals) {
    return NumberLocale().toString(v, 'f', decimals).rightJustified(width, QLatin1Char(' '));
}

QString FormatLocalGeneral(double v, int digits) {
    return NumberLocale().toString(v, 'g', digits);
}

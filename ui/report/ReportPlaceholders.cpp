#include "ReportPlaceholders.h"

#include <cmath>
#include <optional>

#include <QLocale>
#include <QRegularExpression>

#include "Codepage.h"
#include "Quantities.h"
#include "TestKeys.h"

const ReportPicture& PictureOf(ReportChart chart) {
    static const ReportPicture series{"ChartF", QSize(600, 440), "vyrchart:ChartF.png", "Messreihe"};
    static const ReportPicture residuals{"ChartR", QSize(600, 250), "vyrchart:ChartR.png", "Residuen"};
    return chart == ReportChart::Series ? series : residuals;
}

QString ReportNumber(double value, int decimals) {
    if (!std::isfinite(value)) return QStringLiteral("-");
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals).rightJustified(6, u' ');
}

namespace {

QString RecordText(const std::string& cp1252) {
    return QString::fromStdString(Cp1252ToUtf8(cp1252)).toHtmlEscaped();
}

QString FromUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString Optional(const std::optional<double>& value, int decimals) {
    return value ? ReportNumber(*value, decimals) : QStringLiteral("-");
}

// A test value; the missing value −1 (any negative value) is not given.
QString GivenValue(double value, int decimals) {
    return value < 0 ? QStringLiteral("-") : ReportNumber(value, decimals);
}

// The replacement of a placeholder of a probe's quantity or of the half-width of its 95 % interval;
// none when `name` names neither. Without a valid result of the record's range (E.Flag false)
// every value of the result is "-", whatever values the record keeps; without a conductivity
// nothing was normalised to 1000 mg/l salt.
std::optional<QString> QuantityReplacement(const ReportInput& input, const QString& name) {
    for (const QuantityInfo& info : QuantityTable()) {
        if (!info.ofProbe) continue;
        const bool value = !info.placeholder.empty() && name == FromUtf8(info.placeholder);
        const bool interval = !info.intervalPlaceholder.empty() && name == FromUtf8(info.intervalPlaceholder);
        if (!value && !interval) continue;
        if (!input.record.E.Flag && (interval || !info.fromTestData)) return QStringLiteral("-");
        if (input.record.Leitf < 0 && info.normalised) return QStringLiteral("-");
        const ProbeEvaluation& probe = input.evaluation;
        if (interval) {
            const std::optional<Uncertainty> u = UncertaintyOf(info, probe);
            return u ? ReportNumber(u->halfWidth, info.reportDecimals) : QStringLiteral("-");
        }
        return Optional(ValueOf(info, probe), info.reportDecimals);
    }
    return std::nullopt;
}

// A key of the test data as the record holds it; "-" for a value not given (or not above 0 where
// only such a value counts) and for a key that the record has not.
QString TestKeyReplacement(const TDaten& d, const TestKey& k) {
    if (!k.IsValue()) return k.recordText ? RecordText(k.recordText(d)) : QStringLiteral("-");
    if (!k.recordValue) return QStringLiteral("-");
    const double value = d.*k.recordValue;
    if (k.countsAboveZeroOnly && !(value > 0)) return QStringLiteral("-");
    return GivenValue(value, k.reportDecimals);
}

// T_n, C_n: the n-th value of the evaluated range; a blank outside the range.
QString IndexedReplacement(const TDaten& d, const QString& name) {
    const qsizetype underscore = name.indexOf(u'_');
    const QString column = name.left(underscore);
    const QString index = name.mid(underscore + 1);

    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = decimal.match(index).hasMatch();
    const long long n = ok ? index.toLongLong(&ok, 10) : 0;
    if (!ok) throw ReportTagError("report placeholder without an integer index: " + name.toStdString());

    const long long count = static_cast<long long>(d.E.Ende) - d.E.Anf + 1;
    const long long i = static_cast<long long>(d.E.Anf) + n - 1;
    // A range that does not lie within the columns yields blanks rather than foreign memory.
    if (n < 1 || n > count || i < 0 || i > MaxCCnt) return QStringLiteral(" ");

    if (column == u"T") return ReportNumber(d.T[i], 0);
    if (column == u"C") return ReportNumber(d.C[i], 2);
    return {};
}

// The notes as an HTML list; "keine" when the result has none, "-" without a result.
QString NotesList(const std::optional<std::vector<std::string>>& notes) {
    if (!notes) return QStringLiteral("-");
    if (notes->empty()) return QStringLiteral("keine");
    QString list = QStringLiteral("<ul>");
    for (const std::string& note : *notes)
        list +=
            QStringLiteral("<li>") + QString::fromStdString(note).toHtmlEscaped() + QStringLiteral("</li>");
    return list + QStringLiteral("</ul>");
}

QString PictureElement(ReportChart chart, const ReportPictureWriter& writePicture) {
    const ReportPicture& picture = PictureOf(chart);
    const QString src = writePicture(chart);
    return QStringLiteral("<img src=\"") + src.toHtmlEscaped() + QStringLiteral("\" alt=\"") +
           QLatin1String(picture.alt) + QStringLiteral("\">");
}

}  // namespace

QString ReportReplacement(const ReportInput& input, const QString& TagString,
                          const ReportPictureWriter& writePicture) {
    const TDaten& Daten = input.record;
    const QString name = TagString.toUpper();
    if (name.contains(u'_')) return IndexedReplacement(Daten, name);
    if (const std::optional<QString> quantity = QuantityReplacement(input, name)) return *quantity;

    if (const TestKey* k = FindTestKeyByPlaceholder(name.toStdString())) return TestKeyReplacement(Daten, *k);
    if (name == u"MESSP") return RecordText(Daten.SondBez.str());
    if (name == u"INTERV") return GivenValue(Daten.Interv, 0);
    if (name == u"AUSDUENNUNG")
        // A narrow unit cell breaks the line before the parenthesis only.
        return input.thinningStep > 1 ? QStringLiteral(" (jeder&nbsp;%1.&nbsp;Wert)").arg(input.thinningStep)
                                      : QString();
    if (name == u"HINWEISE") return NotesList(input.notes);
    if (name == u"DIAGMESSREIHE") return PictureElement(ReportChart::Series, writePicture);
    if (name == u"DIAGRESIDUEN") return PictureElement(ReportChart::Residuals, writePicture);
    return QStringLiteral("-");
}

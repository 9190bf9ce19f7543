#include "ReportPlaceholders.h"

#include <cmath>
#include <optional>

#include <QLocale>
#include <QRegularExpression>

#include "Codepage.h"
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

QString Optional(const std::optional<double>& value, int decimals) {
    return value ? ReportNumber(*value, decimals) : QStringLiteral("-");
}

// A test value; the missing value −1 (any negative value) is not given.
QString GivenValue(double value, int decimals) {
    return value < 0 ? QStringLiteral("-") : ReportNumber(value, decimals);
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

// The standard values normalised to 1000 mg/l salt.
bool IsNormalisedName(const QString& name) {
    return name == u"SOTR1000" || name == u"SSOTR1000" || name == u"SSOTE1000" || name == u"SAE1000";
}

// The names of the result's values, which a record without a result of its range has not.
bool IsResultName(const QString& name) {
    static const QStringList names = {
        QStringLiteral("C0"),        QStringLiteral("CX"),    QStringLiteral("KLA"),
        QStringLiteral("KLA20"),     QStringLiteral("SOTR"),  QStringLiteral("SOTR1000"),
        QStringLiteral("SSOTR"),     QStringLiteral("SSOTE"), QStringLiteral("SSOTR1000"),
        QStringLiteral("SSOTE1000"), QStringLiteral("SAE"),   QStringLiteral("SAE1000"),
        QStringLiteral("EE"),        QStringLiteral("TAT90"), QStringLiteral("C0VB"),
        QStringLiteral("CXVB"),      QStringLiteral("KLAVB"), QStringLiteral("KLA20VB"),
        QStringLiteral("SOTRVB"),    QStringLiteral("ITER"),  QStringLiteral("RUNSZ")};
    return names.contains(name);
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

// The half-width of a 95 % interval in the format of its value; "-" without one.
QString HalfWidth(const std::optional<Uncertainty>& u, int decimals) {
    return u ? ReportNumber(u->halfWidth, decimals) : QStringLiteral("-");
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
    const DerivedQuantities& q = input.quantities;
    const QString name = TagString.toUpper();
    if (name.contains(u'_')) return IndexedReplacement(Daten, name);
    // Whatever values the record holds, they are no result of its range unless it has one.
    if (!Daten.E.Flag && IsResultName(name)) return QStringLiteral("-");
    // Without a conductivity nothing was normalised to 1000 mg/l salt.
    if (Daten.Leitf < 0 && IsNormalisedName(name)) return QStringLiteral("-");

    if (const TestKey* k = FindTestKeyByPlaceholder(name.toStdString())) return TestKeyReplacement(Daten, *k);
    if (name == u"MESSP") return RecordText(Daten.SondBez.str());
    if (name == u"CS20") return ReportNumber(q.CS20, 2);
    if (name == u"SAE") return Optional(q.SAE, 2);
    if (name == u"SAE1000") return Optional(q.SAE1000, 2);
    if (name == u"C0") return ReportNumber(q.C0, 2);
    if (name == u"CX") return ReportNumber(q.CX, 2);
    if (name == u"KLA") return ReportNumber(q.kLa, 2);
    if (name == u"KLA20") return Optional(q.kLa20, 2);
    if (name == u"SOTR") return Optional(q.SOTR, 1);
    if (name == u"SOTR1000") return Optional(q.SOTR1000, 1);
    if (name == u"SSOTR") return Optional(q.SSOTR, 1);
    if (name == u"SSOTE") return Optional(q.SSOTE, 1);
    if (name == u"SSOTR1000") return Optional(q.SSOTR1000, 1);
    if (name == u"SSOTE1000") return Optional(q.SSOTE1000, 1);
    if (name == u"INTERV") return GivenValue(Daten.Interv, 0);
    if (name == u"AUSDUENNUNG")
        // A narrow unit cell breaks the line before the parenthesis only.
        return input.thinningStep > 1 ? QStringLiteral(" (jeder&nbsp;%1.&nbsp;Wert)").arg(input.thinningStep)
                                      : QString();
    if (name == u"EE") return ReportNumber(q.EE, 3);
    if (name == u"TAT90") return Optional(q.tAt90Report, 0);
    if (name == u"HINWEISE") return NotesList(input.notes);
    const ResultUncertainties& u = input.uncertainties;
    if (name == u"C0VB") return HalfWidth(u.C0, 2);
    if (name == u"CXVB") return HalfWidth(u.CX, 2);
    if (name == u"KLAVB") return HalfWidth(u.KLA, 2);
    if (name == u"KLA20VB") return HalfWidth(u.KLA20, 2);
    if (name == u"SOTRVB") return HalfWidth(u.SOTR, 1);
    const std::optional<FitQuality>& fit = input.quality;
    if (name == u"ITER") return fit ? ReportNumber(fit->iterations, 0) : QStringLiteral("-");
    if (name == u"RUNSZ") return fit ? Optional(fit->runsZ, 2) : QStringLiteral("-");
    if (name == u"DIAGMESSREIHE") return PictureElement(ReportChart::Series, writePicture);
    if (name == u"DIAGRESIDUEN") return PictureElement(ReportChart::Residuals, writePicture);
    return QStringLiteral("-");
}

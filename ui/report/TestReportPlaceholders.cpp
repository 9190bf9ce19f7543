/*
 * Answers the placeholders of the report of a test of several probes with HTML.
 * TestReportReplacement checks a name in turn against the picture list, the test keys, a few fixed
 * names, the quantity table and the remaining fixed names, so an earlier match hides a later one
 * of the same name. ProduceTestReportPage reads the template, sends each placeholder through
 * TestReportReplacement and collects the drawn charts in its own map, which then joins the page's
 * pictures.
 */
#include "TestReportPlaceholders.h"

#include <QHash>
#include <QImage>
#include <stdexcept>

#include "AsceEvaluation.h"
#include "LocalNumbers.h"
#include "MessageText.h"
#include "Quantities.h"
#include "ReportPlaceholders.h"
#include "StandardConditions.h"
#include "TemplateProducer.h"
#include "TestKeys.h"

namespace {

// The pictures of the report: chart, size in pixels and alternative text.
struct TestPicture {
    const char* placeholder;
    const char* chartName;
    // Used both as the drawing size and as the image element's width and height, so each chart is
    // drawn at the size it is shown.
    QSize size;
    const char* alt;
};

const TestPicture kPictures[] = {
    {"DIAGSONDEN", "ChartSonden", QSize(660, 320), "Messreihen der Sonden"},
    {"DIAGKLA20", "ChartKla20", QSize(340, 230), "kLa20 der Sonden"},
};

// Test texts arrive as UTF-8 std::string; escaping keeps a '<' or '&' in a name or note from
// breaking the page's HTML.
QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8).toHtmlEscaped();
}

QString Optional(const std::optional<double>& value, int decimals) {
    // An absent value gives "-"; a present one is formatted by ReportNumber and trimmed of
    // surrounding blanks.
    return value ? ReportNumber(*value, decimals).trimmed() : QStringLiteral("-");
}

// A test value that must be above 0 to count (power, submergence, air flow).
QString Positive(const std::optional<double>& value, int decimals) {
    // Zero or a negative value shows as "-" just like a missing one, so a power of 0 prints a dash
    // rather than a number.
    return value && *value > 0 ? Optional(value, decimals) : QStringLiteral("-");
}

// A dot in the probe's colour of the charts.
QString ColorDot(const TestReportData& data, std::size_t index) {
    // A probe beyond the end of probeColors gets a black dot.
    const QColor color = index < data.probeColors.size() ? data.probeColors[index] : QColor(Qt::black);
    return QStringLiteral("<font color=\"%1\">&#9679;</font>").arg(color.name());
}

// The probe tables: numbers and names keep to one line; position and notes wrap in the room left
// to them; the row of an excluded probe is grey (`style` adds the colour).
QString ProbeTableStart() {
    // Shared by both probe tables, so they keep one frame and border colour.
    return QStringLiteral(
        "<table class=\"probes\" width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"1\" "
        "style=\"border-collapse: collapse; border-color: #a0a0a0; border-style: solid;\">\n");
}

QString ProbeCell(const QString& style, const QString& text, bool right) {
    // The nowrap style keeps a cell on one line; `style` is appended after the font size, which is
    // why the grey style starts with a blank.
    return QStringLiteral("<td%1 style=\"white-space: nowrap; font-size: 8pt;%2\">%3</td>")
        .arg(right ? QStringLiteral(" align=\"right\"") : QString(), style, text);
}

QString WrappingProbeCell(const QString& cssClass, const QString& style, const QString& text) {
    return QStringLiteral("<td class=\"%1\" style=\"%2\">%3</td>").arg(cssClass, style, text);
}

// What the probe tables note about a probe: why it does not count, then the notes of its fit.
QString ProbeNotes(const ProbeSeries& p, const ProbeEvaluation& e) {
    // An excluded probe never also reads "ohne Ergebnis", and with an empty reason it reads just
    // "ausgeschlossen". Fit notes, then quality notes, follow, all joined by "; ".
    QStringList notes;
    if (!p.included)
        notes.append(p.reason.empty() ? QStringLiteral("ausgeschlossen")
                                      : QStringLiteral("ausgeschlossen: ") + Text(p.reason));
    else if (!e.valid)
        notes.append(QStringLiteral("ohne Ergebnis"));
    for (const std::string& note : MessageTexts(e.notes))
        notes.append(Text(note));
    for (const std::string& note : MessageTexts(e.qualityNotes))
        notes.append(Text(note));
    return notes.join(QStringLiteral("; "));
}

// The probe table: one row per probe, an excluded one grey with its reason.
QString ProbeTable(const TestReportData& data) {
    QString html =
        ProbeTableStart() +
        QStringLiteral(
            "<thead><tr><th align=\"left\">Sonde</th><th align=\"left\" width=\"18%\">Position</th><th "
            "align=\"right\">Werte</th>"
            "<th align=\"right\">Bereich</th>");
    for (const Quantity q : ProbeReportQuantities()) {
        html += QStringLiteral("<th align=\"right\">") + FromUtf8View(ShortRichCaption(InfoOf(q))) +
                QStringLiteral("</th>");
        // The half-width of the 95 % confidence interval, headed by the unit of the value before it.
        if (q == ProbeTableInterval)
            html += QStringLiteral("<th align=\"right\">±&nbsp;") + FromUtf8View(InfoOf(q).unit) +
                    QStringLiteral("</th>");
    }
    // The header is repeated on every page the table runs onto.
    html += QStringLiteral("<th align=\"left\" width=\"25%\">Hinweise</th></tr></thead>\n");
    // Rows follow the test's probe list; an evaluation list shorter than it yields a default
    // ProbeEvaluation for the later probes.
    const std::size_t n = data.test.probes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ProbeSeries& p = data.test.probes[i];
        const ProbeEvaluation e =
            i < data.evaluation.probes.size() ? data.evaluation.probes[i] : ProbeEvaluation{};
        const QString grey = p.included ? QString() : QStringLiteral(" color: #808080;");
        const auto cell = [&grey](const QString& text, bool right = true) {
            return ProbeCell(grey, text, right);
        };
        const auto wrapping = [&grey](const QString& cssClass, const QString& text) {
            return WrappingProbeCell(cssClass, grey, text);
        };
        // Without a valid fit every value column shows "-", whatever the evaluation holds.
        const auto value = [&e](const std::optional<double>& v, int decimals) {
            return e.valid ? Optional(v, decimals) : QStringLiteral("-");
        };
        html += QStringLiteral("<tr>") +
                cell(ColorDot(data, i) + QStringLiteral("&nbsp;") + Text(p.name), false) +
                wrapping(QStringLiteral("position"), Text(p.position)) +
                cell(QString::number(p.values.size())) + cell(QStringLiteral("%1…%2").arg(p.from).arg(p.to));
        for (const Quantity q : ProbeReportQuantities()) {
            const QuantityInfo& info = InfoOf(q);
            const std::optional<double> v = ValueOf(info, e);
            html += cell(value(v, info.reportDecimals));
            if (q != ProbeTableInterval) continue;
            const std::optional<Uncertainty> u = UncertaintyOf(info, e);
            // The half-width shows only when the fit is valid and both the value and its
            // uncertainty exist; it uses the value's decimals.
            html +=
                cell(e.valid && v && u ? Optional(u->halfWidth, info.reportDecimals) : QStringLiteral("-"));
        }
        html += wrapping(QStringLiteral("notes"), ProbeNotes(p, e)) + QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>");
}

// The probe table of the evaluation by ASCE/EWRI 2-06: each probe's fitted KLaT and C*∞ and, for
// the probes that count, KLa20, C*∞20 and their product, whose mean times the volume is the SOTR.
QString AsceProbeTable(const TestReportData& data) {
    // summary.asce.probeValues is indexed like the probe list; a shorter list leaves the later
    // probes without KLa20 and C*∞20.
    const AsceSummary& asce = data.evaluation.summary.asce;
    const QuantityInfo& kLaT = InfoOf(Quantity::KLa);
    const QuantityInfo& cInf = InfoOf(Quantity::CX);
    const QuantityInfo& kLa20 = InfoOf(Quantity::AsceProbeKLa20);
    const QuantityInfo& cInf20 = InfoOf(Quantity::AsceProbeCInf20);
    const auto unit = [](const QuantityInfo& info) { return FromUtf8View(info.unit); };
    QString html =
        ProbeTableStart() +
        QStringLiteral(
            "<thead><tr><th align=\"left\">Sonde</th><th align=\"left\" width=\"22%\">Position</th>"
            "<th align=\"right\">K<sub>L</sub>a<sub>T</sub></th><th align=\"right\">C*<sub>∞</sub></th>"
            "<th align=\"right\">K<sub>L</sub>a<sub>20</sub></th><th align=\"right\">C*<sub>∞20</sub></th>"
            "<th align=\"right\">K<sub>L</sub>a<sub>20</sub> · C*<sub>∞20</sub></th>"
            "<th align=\"left\" width=\"22%\">Hinweise</th></tr>\n");
    html += QStringLiteral(
                "<tr><th></th><th></th><th align=\"right\">%1</th><th align=\"right\">%2</th>"
                "<th align=\"right\">%3</th><th align=\"right\">%4</th><th align=\"right\">g/(m³·h)</th>"
                "<th></th></tr></thead>\n")
                .arg(unit(kLaT), unit(cInf), unit(kLa20), unit(cInf20));
    const std::size_t n = data.test.probes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ProbeSeries& p = data.test.probes[i];
        const ProbeEvaluation e =
            i < data.evaluation.probes.size() ? data.evaluation.probes[i] : ProbeEvaluation{};
        const std::optional<AsceProbeValues> v =
            i < asce.probeValues.size() ? asce.probeValues[i] : std::optional<AsceProbeValues>();
        const QString grey = p.included ? QString() : QStringLiteral(" color: #808080;");
        const auto cell = [&grey](const QString& text, bool right = true) {
            return ProbeCell(grey, text, right);
        };
        const auto wrapping = [&grey](const QString& cssClass, const QString& text) {
            return WrappingProbeCell(cssClass, grey, text);
        };
        // KLaT and C*∞ come from the probe's own fit and need it valid, while KLa20 and C*∞20 come
        // from the ASCE values and show whenever those exist.
        const auto fitted = [&e](const QuantityInfo& info) {
            return e.valid ? Optional(ValueOf(info, e), info.reportDecimals) : QStringLiteral("-");
        };
        const QString notes = ProbeNotes(p, e);
        // The product exists only with the ASCE values; e.g. a KLa20 of 10 and a C*∞20 of 9 give
        // 90, shown with one decimal.
        const std::optional<double> product =
            v ? std::optional<double>(v->kLa20 * v->cInf20) : std::optional<double>();
        html += QStringLiteral("<tr>") +
                cell(ColorDot(data, i) + QStringLiteral("&nbsp;") + Text(p.name), false) +
                wrapping(QStringLiteral("position"), Text(p.position)) + cell(fitted(kLaT)) +
                cell(fitted(cInf)) + cell(Optional(ValueOf(kLa20, v), kLa20.reportDecimals)) +
                cell(Optional(ValueOf(cInf20, v), cInf20.reportDecimals)) +
                cell(Optional(product, AsceProductDecimals)) + wrapping(QStringLiteral("notes"), notes) +
                QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>");
}

// A value of the test's summary in the report's format.
QString SummaryText(const QuantityInfo& info, const TestSummary& s) {
    // A range quantity needs rangeOfTest. Without it, or when it yields nothing, the cell is "-";
    // otherwise both ends are formatted and joined by " … ".
    if (info.form == QuantityForm::Range) {
        const auto range = info.rangeOfTest ? info.rangeOfTest(s) : std::nullopt;
        return range ? Optional(range->first, info.reportDecimals) + QStringLiteral(" … ") +
                           Optional(range->second, info.reportDecimals)
                     : QStringLiteral("-");
    }
    const std::optional<double> value = ValueOf(info, s);
    // Counts print as whole numbers, e.g. 7.0 gives "7"; the cast drops any fraction.
    if (info.form == QuantityForm::Count)
        return value ? QString::number(static_cast<long long>(*value)) : QStringLiteral("-");
    // Other values are multiplied by shownScale before rounding; e.g. 0.123 with a scale of 100
    // and one decimal gives 12.3.
    return Optional(value ? std::optional<double>(*value * info.shownScale) : std::nullopt,
                    info.reportDecimals);
}

QString Notes(const std::vector<Message>& notes) {
    if (notes.empty()) return QStringLiteral("keine");
    QStringList lines;
    for (const std::string& note : MessageTexts(notes))
        lines.append(Text(note));
    return lines.join(QStringLiteral("<br>"));
}

}  // namespace

QString TestReportReplacement(const ReportInput& input, const QString& TagString,
                              const TestPictureSink& picture) {
    // Without a test every placeholder, pictures included, yields "-" and no chart is drawn.
    if (!input.test) return QStringLiteral("-");
    const TestReportData& data = *input.test;
    const TestData& t = data.test.data;
    const TestSummary& s = data.evaluation.summary;
    const QString name = TagString.toUpper();

    for (const TestPicture& shown : kPictures) {
        if (name != QLatin1String(shown.placeholder)) continue;
        // The sink draws the chart and returns its src, which is escaped before going into the
        // attribute.
        const QString src = picture(QString::fromLatin1(shown.chartName), shown.size);
        return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"%4\">")
            .arg(src.toHtmlEscaped())
            .arg(shown.size.width())
            .arg(shown.size.height())
            .arg(QString::fromUtf8(shown.alt));
    }
    // A test key names either a text or an optional value of TestData, reached through member
    // pointers; countsAboveZeroOnly makes zero show as "-".
    if (const TestKey* k = FindTestKeyByPlaceholder(name.toStdString())) {
        if (!k->IsValue()) return Text(t.*k->text);
        return k->countsAboveZeroOnly ? Positive(t.*k->value, k->reportDecimals)
                                      : Optional(t.*k->value, k->reportDecimals);
    }
    if (name == u"DATEI") return input.fileName.toHtmlEscaped();
    if (name == u"CS20") return Optional(Cs20(t.CS.value_or(-1), t.EBT.value_or(-1)), 2);
    if (name == u"SONDENZAHL") return QString::number(data.test.probes.size());
    if (name == u"SONDEN") return ProbeTable(data);
    // Without a conductivity nothing was normalised to 1000 mg/l salt.
    const bool normalised = t.Leitf && *t.Leitf >= 0;
    // Only entries with a test or range getter and a placeholder take part; the first whose
    // placeholder equals the name wins.
    for (const QuantityInfo& info : QuantityTable()) {
        if ((!info.ofTest && !info.rangeOfTest) || info.placeholder.empty()) continue;
        if (name !=
            QString::fromUtf8(info.placeholder.data(), static_cast<qsizetype>(info.placeholder.size())))
            continue;
        // A normalised quantity shows "-" unless a conductivity of 0 or more was given.
        if (info.normalised && !normalised) return QStringLiteral("-");
        return SummaryText(info, s);
    }
    if (name == u"HINWEISE") return Notes(s.notes);
    if (name == u"ASCESONDEN") return AsceProbeTable(data);
    if (name == u"ASCEPBQUELLE") return Text(std::string(PressureSourceName(s.asce.pressureSource)));
    if (name == u"ASCEHINWEISE") return Notes(s.asce.notes);
    // Up to 8 probes the report is one page; beyond, what follows the placeholder starts page 2.
    if (name == u"SEITENWECHSEL")
        return data.test.probes.size() > static_cast<std::size_t>(TestReportProbesPerPage)
                   ? QStringLiteral("<p style=\"page-break-before: always; margin: 0px;\"></p>")
                   : QString();
    return QStringLiteral("-");
}

ReportPage ProduceTestReportPage(const ReportInput& input, const QString& templateFile) {
    QHash<QString, QImage> pictures;
    // Captured by reference in the handler below, so every placeholder of one page adds to the
    // same map.
    const TestPictureSink picture = [&](const QString& chartName, const QSize& size) {
        // A missing renderer and a failed drawing both end in the exception, which aborts the
        // whole page.
        QImage image = input.renderChart ? input.renderChart(chartName, size) : QImage();
        if (image.isNull())
            throw std::runtime_error("chart picture cannot be rendered: " + chartName.toStdString());
        // Each picture of the page under a name of its own; it never touches the disk.
        const QString src = QStringLiteral("vyr-bild:%1-%2").arg(chartName).arg(pictures.size() + 1);
        pictures.insert(src, image);
        return src;
    };
    const QString html = ProduceFromFile(templateFile, [&](const QString& tag, const QStringList&) {
        return TestReportReplacement(input, tag, picture);
    });
    ReportPage page = LoadReportPage(html);
    page.pictures.insert(pictures);
    return page;
}

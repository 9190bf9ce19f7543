/*
 * Builds a document's result page: the value count, two range spin fields, the result panel, a red
 * notes box that starts hidden, and the quality group in a scroll area. It also builds a separate
 * chart page, with the fit chart above the residual chart in a vertical splitter. ShowFit and
 * ShowNoResult store the plausibility notes (or the no-result reason) before calling ShowQuality.
 * ShowQuality joins those stored notes with the current quality notes each time, so a later
 * quality refresh keeps them at the top. Range changes go out at once through the two range
 * signals.
 */
#include "ResultPage.h"

#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QXYSeries>
#include <algorithm>

#include "ChartSetup.h"
#include "FitQualityGroup.h"
#include "FormControls.h"
#include "ResultCharts.h"
#include "ResultPanel.h"
#include "ShownMessages.h"

ResultPage::ResultPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheetE"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(4, 6, 4, 4);
    box->setSpacing(6);

    lbAnz = NewLabel(QStringLiteral("lbAnz"), QString(), this);
    box->addWidget(lbAnz);
    auto* range = new QHBoxLayout;
    // The start field's upper bound is five below the end field's (MaxCCnt - 5 against MaxCCnt);
    // the two fields do not limit each other here.
    edVon = NewSpinField(QStringLiteral("edVon"), 0, MaxCCnt - 5, this);
    SetHint(edVon, QStringLiteral("Beginn des auszuwertenden Bereichs der Messreihe"), 1105);
    edBis = NewSpinField(QStringLiteral("edBis"), 0, MaxCCnt, this);
    SetHint(edBis, QStringLiteral("Ende des auszuwertenden Bereichs der Messreihe"), 1106);
    range->addWidget(NewLabel(QStringLiteral("lbVon"), QStringLiteral("von"), this));
    range->addWidget(edVon, 1);
    range->addWidget(NewLabel(QStringLiteral("lbBis"), QStringLiteral("bis"), this));
    range->addWidget(edBis, 1);
    box->addLayout(range);

    pnlRes = new ResultPanel(this);
    box->addWidget(pnlRes);

    Kommentar = new QPlainTextEdit(this);
    Kommentar->setObjectName(QStringLiteral("Kommentar"));
    Kommentar->setReadOnly(true);
    // A long note wraps at the box's width, within a word too where it must: nothing is cut and
    // nothing scrolls sideways.
    Kommentar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Kommentar->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Kommentar->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Kommentar->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QPalette notes = Kommentar->palette();
    notes.setColor(QPalette::Base, QColor(240, 240, 240));
    notes.setColor(QPalette::Text, Qt::red);
    Kommentar->setPalette(notes);
    // ShowQuality shows the box only when there is at least one note.
    Kommentar->hide();
    box->addWidget(Kommentar);

    box->addWidget(CreateQualityArea(), 1);
    CreateChartPage();

    // valueChanged fires for typed values and for SetRangeStart or SetRangeEnd alike, so values
    // set by the program are reported too.
    connect(edVon, &QSpinBox::valueChanged, this, &ResultPage::rangeStartChanged);
    connect(edBis, &QSpinBox::valueChanged, this, &ResultPage::rangeEndChanged);
}

QWidget* ResultPage::CreateQualityArea() {
    // The group scrolls where a low window leaves it too little room; the panel and the notes
    // above it stay in view.
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    qualityGroup_ = new FitQualityGroup(content);
    column->addWidget(qualityGroup_);
    column->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("qualityArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}

void ResultPage::CreateChartPage() {
    PageR = new QWidget(this);
    PageR->setObjectName(QStringLiteral("PageR"));
    auto* r = new QVBoxLayout(PageR);
    r->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, PageR);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setHandleWidth(3);
    splitter->setChildrenCollapsible(false);
    ChartFView = NewChartView(CreateFitChart(), splitter);
    SetHint(ChartFView,
            QStringLiteral("Darstellung der ausgewerteten Messreihe\r\nund der Ausgleichsfunktion"), 1202);
    ChartRView = NewChartView(CreateResidualChart(), splitter);
    SetHint(ChartRView, QStringLiteral("Darstellung der Residuen"), 1203);
    splitter->addWidget(ChartFView);
    splitter->addWidget(ChartRView);
    AlignPlotAreas(*ChartFView->chart(), *ChartRView->chart());
    // The stretch factors and the starting sizes share the ratio 305:170, so the fit chart takes
    // about 64 % of the height (305 of 475) at the start and as the splitter grows.
    splitter->setStretchFactor(0, 305);
    splitter->setStretchFactor(1, 170);
    splitter->setSizes({305, 170});
    r->addWidget(splitter);
}

QList<QWidget*> ResultPage::TabOrder() const {
    return {edVon, edBis, Kommentar};
}

void ResultPage::ShowValueCount(int count) {
    // One line break: a carriage return after it would show as a blank before "auswerten".
    lbAnz->setText(QString::asprintf("Messreihe umfasst %3d Werte,\nauswerten", count));
}

ValueRange ResultPage::Range() const {
    return {edVon->value(), edBis->value()};
}

void ResultPage::SetRangeStart(int value) {
    edVon->setValue(value);
}

void ResultPage::SetRangeEnd(int value) {
    edBis->setValue(value);
}

void ResultPage::ShowFitPoints(const TDaten& d, int markerSizeStep) {
    ShowRangePoints(*ChartFView->chart(), d, markerSizeStep);
}

void ResultPage::ShowResults(const DerivedQuantities& q) {
    // Only q is set; the rest of the evaluation stays default-constructed, and the panel is shown
    // just these quantities.
    ProbeEvaluation probe;
    probe.q = q;
    pnlRes->ShowValues(probe);
}

void ResultPage::ShowFit(const TDaten& d, const ProbeEvaluation& result) {
    ShowFitCurves(*ChartFView->chart(), *ChartRView->chart(), d);
    // Stored before ShowQuality, which puts these notes ahead of the quality notes it joins them
    // with.
    plausibilityNotes_ = ShownTexts(result.notes);
    ShowQuality(result);
}

void ResultPage::ShowQuality(const ProbeEvaluation& result) {
    qualityGroup_->ShowQuality(result.quality, result.q);
    // A copy, so the stored plausibility notes stay unchanged for the next quality refresh.
    QStringList notes = plausibilityNotes_;
    notes.append(ShownTexts(result.qualityNotes));
    // Most range keystrokes keep the notes: the box is laid out anew only when they change.
    const QString text = notes.join(QLatin1Char('\n'));
    if (text != Kommentar->toPlainText()) {
        Kommentar->setPlainText(text);
        FitNotesHeight(notes);
    }
    Kommentar->setVisible(!notes.isEmpty());
}

void ResultPage::ShowNoResult(const TDaten& d, const QString& reason) {
    // The range must start at 1 or later, must not run backwards and must end within the series.
    // For example, Anf 3 and Ende 10 with 8 values fails, so SeriesM1 is cleared instead of
    // showing points.
    const bool withinSeries = d.E.Anf >= 1 && d.E.Anf <= d.E.Ende && d.E.Ende <= d.AnzWert;
    if (withinSeries)
        ShowRangePoints(*ChartFView->chart(), d, MarkerSizeForSpan(d.E.Ende - d.E.Anf));
    else
        FindSeries(*ChartFView->chart(), QStringLiteral("SeriesM1"))->clear();
    FindSeries(*ChartFView->chart(), QStringLiteral("SeriesF"))->clear();
    for (const char* name : {"SeriesR", "ResidualGuideUpper", "ResidualGuideLower"})
        FindSeries(*ChartRView->chart(), QLatin1String(name))->clear();
    // The empty residual chart keeps to the time of the fit chart's points.
    CopyTimeAxis(*TimeAxis(*ChartFView->chart()), *TimeAxis(*ChartRView->chart()));
    pnlRes->ShowNone();
    plausibilityNotes_ = QStringList{reason};
    // A default evaluation gives the quality group default quality and quantities, so the notes
    // box starts with the reason.
    ShowQuality(ProbeEvaluation{});
}

void ResultPage::FitNotesHeight(const QStringList& notes) {
    // As high as its notes need, wrapped at the box's width, up to a dozen lines; a low window
    // still shrinks it, and its scroll bar shows the rest.
    const QFontMetrics metrics(Kommentar->font());
    const int textWidth =
        std::max(60, (Kommentar->isVisible() ? Kommentar->viewport()->width() : width() - 24) -
                         2 * static_cast<int>(Kommentar->document()->documentMargin()));
    int lines = 0;
    for (const QString& note : notes)
        lines += std::max(1, (metrics.horizontalAdvance(note) + textWidth - 1) / textWidth);
    lines = std::clamp(lines, 1, 12);
    const int margins =
        2 * Kommentar->frameWidth() + 2 * static_cast<int>(Kommentar->document()->documentMargin());
    // For example, 4 lines at 16 pixels of spacing with a frame of 1 and a margin of 4 gives 64 +
    // 2 + 8 + 2 = 76 pixels.
    Kommentar->setMaximumHeight(lines * metrics.lineSpacing() + margins + 2);
}

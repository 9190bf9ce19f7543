/*
 * Imports one text source with the settings from the panel and shows the outcome: raw lines,
 * parsed readings, dropped rows, notes, a preview chart and a status line. The source bytes are
 * moved once into a shared buffer that each run reads on a QtConcurrent worker. A settings change
 * restarts a single-shot timer; its timeout, or a loaded preset, starts a new run, which first
 * asks the previous run to stop through a std::stop_source. The watcher's finished signal leads to
 * FinishImport, which shows the result and completes an accept that was deferred while the run was
 * busy.
 */
#include "ImportDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "DelimitedText.h"
#include "DroppedRowsModel.h"
#include "ImportPresetBar.h"
#include "ImportPreviewChart.h"
#include "ImportSettingsPanel.h"
#include "ImportTarget.h"
#include "LocalNumbers.h"
#include "MessageText.h"
#include "RawLinesView.h"
#include "ReadingsTableModel.h"

namespace {

// Longest header text in a column's label, in characters.
constexpr int kLabelLength = 32;

// The count is formatted with the default locale, followed by the singular only for exactly 1: "1
// Sonde", but "0 Sonden" and "2 Sonden".
QString Counted(std::size_t n, const QString& one, const QString& many) {
    return QLocale().toString(static_cast<qulonglong>(n)) + QLatin1Char(' ') + (n == 1 ? one : many);
}

// Builds a read-only-looking view tuned for very large models.
QTableView* NewTableView(const QString& name, QAbstractItemModel* model, QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->hide();
    // Rows of one height, so that the view never measures 100,000 rows.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setStretchLastSection(true);
    // Column widths from the first hundred rows, not from all of them.
    view->horizontalHeader()->setResizeContentsPrecision(100);
    view->setWordWrap(false);
    return view;
}

}  // namespace

ImportDialog::ImportDialog(ImportSource source, QWidget* parent, std::shared_ptr<const ImportResult> first)
    : QDialog(parent), source_(std::move(source)) {
    // From here on the shared buffer is the only copy of the bytes; each worker captures the
    // shared pointer, so the bytes stay alive as long as any run still reads them.
    bytes_ = std::make_shared<const std::string>(std::move(source_.bytes));
    source_.bytes.clear();
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(QStringLiteral("Importieren - ") + source_.caption);
    // The same context is sent with helpRequested from the Help button and from F1.
    setProperty("helpContext", kHelpContext);
    setSizeGripEnabled(true);
    resize(1180, 760);

    settings_ = new ImportSettingsPanel(this);
    presets_ = new ImportPresetBar(*settings_, this);
    raw_ = new RawLinesView(this);
    readings_ = new ReadingsTableModel(this);
    dropped_ = new DroppedRowsModel(this);
    chart_ = new ImportPreviewChart(this);

    auto* settingsBox = new QGroupBox(QStringLiteral("Einstellungen"), this);
    auto* settingsLayout = new QVBoxLayout(settingsBox);
    settingsLayout->addWidget(presets_);
    settingsLayout->addWidget(settings_);
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(settingsBox);
    // The dropped-rows area takes all the spare height of the left column.
    leftLayout->addWidget(CreateDroppedArea(), 1);
    left->setMinimumWidth(360);
    left->setMaximumWidth(470);

    auto* rawBox = new QGroupBox(source_.clipboard ? QStringLiteral("Erste Zeilen der Zwischenablage")
                                                   : QStringLiteral("Erste Zeilen der Datei"),
                                 this);
    auto* rawLayout = new QVBoxLayout(rawBox);
    rawLayout->addWidget(raw_);

    auto* right = new QSplitter(Qt::Vertical, this);
    right->setObjectName(QStringLiteral("ImportSplitter"));
    right->addWidget(rawBox);
    right->addWidget(CreateReadingsArea());
    // The raw lines get two fifths of the height and the readings area three fifths.
    right->setStretchFactor(0, 2);
    right->setStretchFactor(1, 3);

    auto* body = new QHBoxLayout;
    body->addWidget(left);
    body->addWidget(right, 1);

    lbStatus = new QLabel(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    // The summary and the errors quote the file (a date, a column, a probe's name): never markup.
    lbStatus->setTextFormat(Qt::PlainText);
    lbStatus->setWordWrap(true);
    lbStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Busy while an import runs off the GUI thread.
    busy_ = new QProgressBar(this);
    busy_->setObjectName(QStringLiteral("ImportBusy"));
    // A range of 0..0 makes the bar an indeterminate busy indicator.
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setMaximumHeight(10);
    busy_->hide();
    auto* buttons = new QDialogButtonBox(this);
    btnAccept = buttons->addButton(QStringLiteral("&Übernehmen"), QDialogButtonBox::AcceptRole);
    btnAccept->setObjectName(QStringLiteral("btnAccept"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    QPushButton* help = buttons->addButton(QStringLiteral("Hilfe"), QDialogButtonBox::HelpRole);
    // Enter in a field (the preset's name, the interval) must not take the import on its own.
    for (QPushButton* b : {btnAccept, cancel, help})
        b->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &ImportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ImportDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { emit helpRequested(kHelpContext); });
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, [this] { emit helpRequested(kHelpContext); });

    auto* main = new QVBoxLayout(this);
    main->addLayout(body, 1);
    main->addWidget(busy_);
    main->addWidget(lbStatus);
    main->addWidget(buttons);

    // Each settingsChanged restarts the timer, so a run starts only kReparseDelay after the last
    // change.
    reparseTimer_ = new QTimer(this);
    reparseTimer_->setSingleShot(true);
    reparseTimer_->setInterval(kReparseDelay);
    connect(reparseTimer_, &QTimer::timeout, this, &ImportDialog::StartImport);
    connect(settings_, &ImportSettingsPanel::settingsChanged, this, &ImportDialog::ScheduleReparse);
    // A loaded preset starts a run at once, without the delay.
    connect(presets_, &ImportPresetBar::presetLoaded, this, &ImportDialog::StartImport);
    watcher_ = new QFutureWatcher<std::shared_ptr<const ImportResult>>(this);
    connect(watcher_, &QFutureWatcherBase::finished, this, &ImportDialog::FinishImport);

    // A result passed in is shown with the panel's current settings and is not parsed again;
    // without one, the constructor blocks until a first import has finished.
    if (first)
        ShowImport(std::move(first), settings_->settings());
    else
        Reparse();
}

ImportDialog::~ImportDialog() {
    // A running import ends at its next check; it owns what it reads.
    stop_.request_stop();
}

QWidget* ImportDialog::CreateDroppedArea() {
    GridDropped = NewTableView(QStringLiteral("GridDropped"), dropped_, this);
    GridDropped->horizontalHeader()->resizeSection(DroppedRowsModel::LineColumn, 60);
    lbNotes = new QLabel(this);
    lbNotes->setObjectName(QStringLiteral("lbNotes"));
    lbNotes->setTextFormat(Qt::PlainText);
    lbNotes->setWordWrap(true);
    lbNotes->setStyleSheet(QStringLiteral("color: #1e4f8a;"));
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("DroppedBox"));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(GridDropped, 1);
    layout->addWidget(lbNotes);
    droppedBox_ = box;
    return box;
}

QWidget* ImportDialog::CreateReadingsArea() {
    GridReadings = NewTableView(QStringLiteral("GridReadings"), readings_, this);
    auto* readingsBox = new QGroupBox(QStringLiteral("Messwerte"), this);
    auto* readingsLayout = new QVBoxLayout(readingsBox);
    readingsLayout->addWidget(GridReadings);

    auto* chartBox = new QGroupBox(QStringLiteral("Messreihen"), this);
    auto* chartLayout = new QVBoxLayout(chartBox);
    chartLayout->addWidget(chart_);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(readingsBox);
    split->addWidget(chartBox);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    return split;
}

void ImportDialog::ScheduleReparse() {
    reparseTimer_->start();
}

// True while a settings change is still waiting for the timer.
bool ImportDialog::reparsePending() const {
    return reparseTimer_->isActive();
}

// Blocks the GUI thread until the run has finished and its result is shown.
void ImportDialog::Reparse() {
    StartImport();
    waitForImport();
}

void ImportDialog::StartImport() {
    // Stops the timer so that a queued change does not start a second run right after this one.
    reparseTimer_->stop();
    // A newer import replaces the running one.
    stop_.request_stop();
    // The old worker keeps its token, which stays stopped; only the new run gets the fresh source.
    stop_ = std::stop_source();
    // Saved so that the result is shown with the settings it was made with, even if the panel
    // changes during the run.
    runningSettings_ = settings_->settings();
    running_ = true;
    // The worker captures only values — the buffer pointer, a copy of the settings, the plant text
    // and the token — and nothing of the dialog.
    watcher_->setFuture(QtConcurrent::run([bytes = bytes_, settings = runningSettings_,
                                           plant = source_.plant.toStdString(), stop = stop_.get_token()] {
        auto result = std::make_shared<ImportResult>(ImportText(*bytes, settings, stop));
        // The plant text is the file's base name, as ImportFile names it.
        result->plant = plant;
        return std::shared_ptr<const ImportResult>(std::move(result));
    }));
    ShowBusy(true);
}

void ImportDialog::waitForImport() {
    // A pending change is started now. After the blocking wait, FinishImport is called directly
    // because the finished signal arrives only through the event loop; when it does arrive,
    // running_ is already false and it does nothing.
    if (reparseTimer_->isActive()) StartImport();
    if (!running_) return;
    watcher_->waitForFinished();
    FinishImport();
}

void ImportDialog::FinishImport() {
    // Ignores a finished signal after waitForImport or reject has already handled or cancelled the
    // run.
    if (!running_ || !watcher_->isFinished()) return;
    running_ = false;
    ShowImport(watcher_->result(), runningSettings_);
    // Completes an accept that was deferred while the run was going on.
    if (acceptWhenDone_) {
        acceptWhenDone_ = false;
        accept();
    }
}

void ImportDialog::ShowImport(std::shared_ptr<const ImportResult> result, const ImportSettings& settings) {
    result_ = std::move(result);
    ShowBusy(false);
    // An encoding set in the panel wins over the detected one.
    const TextEncoding encoding = settings.encoding.value_or(result_->detection.encoding);
    const bool encodingChanged = shownEncoding_ != encoding;
    // The raw lines are decoded again only when the encoding differs from the one shown.
    if (encodingChanged) {
        raw_->showText(*bytes_, encoding);
        shownEncoding_ = encoding;
    }
    ShowResult(encodingChanged);
}

void ImportDialog::ShowBusy(bool busy) {
    busy_->setVisible(busy);
    if (busy) {
        // Clears the red error style that a failed result may have left.
        lbStatus->setStyleSheet(QString());
        lbStatus->setText(QStringLiteral("Wird eingelesen … (\"Abbrechen\" bricht ab)"));
        btnAccept->setEnabled(false);
    }
}

void ImportDialog::ShowResult(bool encodingChanged) {
    const ImportResult& r = *result_;
    raw_->markLines(r);
    // The column labels are rebuilt only for a result with a recognised shape or after a change of
    // encoding; otherwise the previous labels stay.
    if (r.shapeFound || encodingChanged) columns_ = ColumnLabels();
    settings_->showDetection(r, columns_);
    const bool planned = !r.detection.columns.empty();
    // The interval field is requested only when the import failed although columns were planned
    // and no time column was found.
    settings_->showIntervalNeeded(!r.ok() && planned && r.detection.time.kind == TimeKind::None);
    readings_->setResult(result_);
    dropped_->setResult(result_);
    chart_->showResult(&r);
    // Column widths are measured from the first hundred rows, as set in NewTableView.
    GridReadings->resizeColumnsToContents();

    // The count of dropped rows appears only for a successful import.
    droppedBox_->setTitle(r.ok() ? QStringLiteral("Verworfene Zeilen: %1").arg(r.dropped.size())
                                 : QStringLiteral("Verworfene Zeilen"));
    QStringList notes;
    for (const Message& n : r.notes)
        notes.append(FromUtf8View(MessageText(n)));
    lbNotes->setText(notes.join(QLatin1Char('\n')));
    lbNotes->setVisible(!notes.isEmpty());
    if (r.ok()) {
        lbStatus->setStyleSheet(QString());
        lbStatus->setText(SummaryText());
    } else {
        lbStatus->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
        // The message names the file that it is about; a pasted table has none.
        const QString why = FromUtf8View(MessageText(r.error()));
        lbStatus->setText(source_.clipboard ? why
                                            : QStringLiteral("Datei \"%1\": %2").arg(source_.caption, why));
    }
    // Only a successful result can be accepted.
    btnAccept->setEnabled(r.ok());
}

// Each label is the column number, followed either by ": header" or by " (z. B. sample)". For
// example, column 2 with the header "O2" becomes "2: O2". A header longer than 32 characters is
// cut to 31 characters plus an ellipsis.
QStringList ImportDialog::ColumnLabels() const {
    const ImportResult& r = *result_;
    if (!r.shapeFound) return columns_;
    const std::vector<std::string>& lines = raw_->lines();
    std::vector<std::string_view> fields;
    std::string scratch;
    const auto split = [&](int line) {
        std::vector<std::string> out;
        // Line numbers are 1-based; a line outside the raw lines has no fields.
        if (line < 1 || line > static_cast<int>(lines.size())) return out;
        const std::string_view text = lines[static_cast<std::size_t>(line - 1)];
        // A delimiter of '\0' means that the whole line is one field.
        if (r.detection.delimiter == '\0') return std::vector<std::string>{std::string(text)};
        SplitFields(text, r.detection.delimiter, fields, scratch);
        return std::vector<std::string>(fields.begin(), fields.end());
    };
    std::vector<std::string> header = split(r.detection.headerLine);
    // The detection's headers, which join a line of units to the names above it.
    if (header.size() < r.detection.columns.size()) header.resize(r.detection.columns.size());
    for (const DetectedColumn& c : r.detection.columns)
        header[static_cast<std::size_t>(c.number - 1)] = c.header;
    const std::vector<std::string> sample = split(r.detection.firstDataLine);
    // With detected columns there is one label for each of them; otherwise the longer of the
    // header line and the sample line decides the count.
    const std::size_t count =
        r.detection.columns.empty() ? std::max(header.size(), sample.size()) : r.detection.columns.size();
    QStringList labels;
    for (std::size_t c = 0; c < count; ++c) {
        QString label = QString::number(c + 1);
        if (c < header.size() && !header[c].empty()) {
            QString text = FromUtf8View(header[c]);
            if (text.size() > kLabelLength) text = text.left(kLabelLength - 1) + QStringLiteral("…");
            label += QStringLiteral(": ") + text;
        } else if (c < sample.size() && !sample[c].empty()) {
            // Without a header the first row tells the columns apart.
            label +=
                QStringLiteral(" (z. B. ") + FromUtf8View(sample[c]).left(kLabelLength) + QLatin1Char(')');
        }
        labels.append(label);
    }
    return labels;
}

QString ImportDialog::SummaryText() const {
    const ImportResult& r = *result_;
    // The readings are summed over all probes for the summary.
    std::size_t readings = 0;
    for (const ImportedProbe& p : r.probes)
        readings += p.values.size();
    QString text =
        Counted(r.probes.size(), QStringLiteral("Sonde"), QStringLiteral("Sonden")) + QStringLiteral(", ") +
        Counted(readings, QStringLiteral("Messwert"), QStringLiteral("Messwerte")) + QStringLiteral(", ") +
        QLocale().toString(static_cast<qulonglong>(r.dropped.size())) + QStringLiteral(" verworfen");
    if (!r.date.empty()) text += QStringLiteral("; Datum ") + FromUtf8View(r.date);
    if (r.temperature)
        text +=
            QStringLiteral("; Temperatur ") + FormatLocalFixed(*r.temperature, 0, 2) + QStringLiteral(" °C");
    text += QStringLiteral(".\n");
    // The second sentence depends on the target: a single-probe document, several probes, or one
    // probe with more readings than MaxCCnt or not.
    if (TargetOf(r) == ImportTarget::SingleProbeDocument)
        text += QStringLiteral("\"Übernehmen\" öffnet die Messreihe in einem neuen Dokument.");
    else if (r.probes.size() > 1)
        text += QStringLiteral("\"Übernehmen\" legt einen Versuch mit %1 und allen Messwerten an.")
                    .arg(Counted(r.probes.size(), QStringLiteral("Sonde"), QStringLiteral("Sonden")));
    else if (readings > MaxCCnt)
        text += QStringLiteral(
                    "\"Übernehmen\" legt einen Versuch mit allen Messwerten an (ein Dokument "
                    "fasst höchstens %1).")
                    .arg(MaxCCnt);
    else
        text += QStringLiteral(
            "\"Übernehmen\" legt einen Versuch mit allen Messwerten an (in der Tabelle "
            "eines Dokuments stehen die Messwerte im Abstand ganzer Sekunden).");
    return text;
}

void ImportDialog::accept() {
    // A pending change is started first. While a run is busy, the accept is deferred and
    // FinishImport calls accept again once the run is done.
    if (reparsePending()) StartImport();
    if (running_) {
        acceptWhenDone_ = true;
        return;
    }
    // Without a successful result the dialog stays open.
    if (!result_ || !result_->ok()) return;
    QDialog::accept();
}

void ImportDialog::reject() {
    // Stops the run, and clears running_ and the deferred accept, so that a late finished signal
    // neither shows the result nor accepts the dialog.
    stop_.request_stop();
    running_ = false;
    acceptWhenDone_ = false;
    QDialog::reject();
}

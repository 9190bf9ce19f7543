#include "ReportCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <system_error>

#include "AppFolders.h"
#include "EvaluationPipeline.h"
#include "FileKind.h"
#include "MeasurementFile.h"
#include "MessageText.h"
#include "NativeFileNames.h"
#include "RegularFile.h"
#include "ReportInput.h"
#include "ReportKinds.h"
#include "ReportProduction.h"
#include "ResultCharts.h"
#include "ShellEnvironment.h"
#include "TestFile.h"
#include "TestReport.h"
#include "Thinning.h"
#include "VyrVersion.h"

namespace {

bool IsCommandOption(const QString& argument) {
    return argument == QLatin1String("--report") || argument == QLatin1String("--help") ||
           argument == QLatin1String("-h") || argument == QLatin1String("--version");
}

// The handler of Qt's messages before the command line quieted them.
QtMessageHandler previousMessageHandler = nullptr;

// Keeps Qt's debug, info and warning output off stderr; critical and fatal messages still go there.
void QuietQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtCriticalMsg && type != QtFatalMsg) return;
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The file's place as the comparison of two paths needs it: the real file where one exists.
QString ComparablePath(const QString& file) {
    const QFileInfo info(file);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Makes the folder of --out-dir with the folders on its way, by the bytes of its name; true when
// it stands as a folder.
bool MakeFolder(const QString& folder) {
    std::error_code error;
    const std::filesystem::path path(FileNamePath(folder));
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

// The report input of a measurement file, evaluated as the document window does when it opens
// the file and makes a report: the stored range (thinned series mapped), corrected, fitted anew,
// the standard values and the fit's quality of that fit. Empty reason on success.
QString MeasurementReportInput(const QString& file, ReportInput& input) {
    const MeasurementEvaluation evaluated = EvaluateMeasurementFile(FileNamePath(file));
    if (!evaluated.readable()) return QString::fromStdString(MessageText(*evaluated.error));
    const LoadResult& load = evaluated.load;
    const TDaten& record = evaluated.d;
    input = MakeReportInput(record, QFileInfo(file).absoluteFilePath(), evaluated.quality,
                            [record](const QString& chartName, const QSize& size) {
                                return RenderRecordChart(record, chartName, size);
                            });
    if (load.thinned) input.thinningStep = ThinningStep(load.nMax);
    if (load.damaged) NoteDamagedFile(input);
    return {};
}

// The report input of a test file of several probes, evaluated as its window does.
QString TestReportInput(const QString& file, ReportInput& input) {
    const Outcome<MultiProbeTest> read = ReadTestFile(FileNamePath(file));
    if (!read) return QString::fromStdString(MessageText(read.error()));
    input = MakeTestReportInput(*read, QFileInfo(file).absoluteFilePath());
    return {};
}

// The names of the reports, of all or of one document's, as a message lists them:
// "grafik, liste, versuch oder asce", or quoted: "\"versuch\" und \"asce\"".
QString ReportNames(const QString& lastJoin, bool quoted,
                    std::optional<ReportDocument> document = std::nullopt) {
    QStringList names;
    for (const ReportKindInfo& info : ReportKinds())
        if (!document || info.document == *document)
            names.append(quoted ? QStringLiteral("\"%1\"").arg(QLatin1String(info.name))
                                : QString::fromLatin1(info.name));
    if (names.size() < 2) return names.join(QString());
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + lastJoin + last;
}

}  // namespace

bool ReportCommand::Handles(const QStringList& arguments) {
    for (const QString& argument : arguments)
        if (IsCommandOption(argument)) return true;
    return false;
}

void ReportCommand::PrepareProcess(int argc, char** argv) {
    bool command = false;
    bool platformChosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    for (int i = 1; i < argc; ++i) {
        // Qt takes its options with one dash or two.
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            platformChosen = true;
        command = command || IsCommandOption(QString::fromLocal8Bit(argv[i]));
    }
    if (!command) return;
    // The pictures of the charts are drawn by hidden widgets, of which an offscreen platform
    // reports what it cannot do; a script reads only the messages of its reports.
    previousMessageHandler = qInstallMessageHandler(QuietQtMessages);
    if (!platformChosen && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

std::optional<ReportCommand::Request> ReportCommand::Parse(const QStringList& arguments, QString& message) {
    Request request;
    if (arguments.size() == 1 &&
        (arguments[0] == QLatin1String("--help") || arguments[0] == QLatin1String("-h"))) {
        request.help = true;
        return request;
    }
    if (arguments.size() == 1 && arguments[0] == QLatin1String("--version")) {
        request.version = true;
        return request;
    }
    if (arguments.isEmpty() || arguments[0] != QLatin1String("--report")) {
        message = QStringLiteral("--report steht als erstes Argument.");
        if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h")))
            message = QStringLiteral("--help steht allein.");
        else if (arguments.contains(QLatin1String("--version")))
            message = QStringLiteral("--version steht allein.");
        return std::nullopt;
    }
    if (arguments.size() < 2 || arguments[1].startsWith(u'-')) {
        message = QStringLiteral("nach --report fehlt der Name des Berichts (%1).")
                      .arg(ReportNames(QStringLiteral(" oder "), false));
        return std::nullopt;
    }
    const ReportKindInfo* kind = FindReportKind(arguments[1]);
    if (!kind) {
        message = QStringLiteral("unbekannter Bericht \"%1\" (%2).")
                      .arg(arguments[1], ReportNames(QStringLiteral(" oder "), false));
        return std::nullopt;
    }
    request.name = QLatin1String(kind->name);
    request.templateName = QLatin1String(kind->templateName);

    std::optional<QString> outDir;
    bool filesOnly = false;  // after "--" every argument is a file
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const auto value = [&](const QString& option) -> std::optional<QString> {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                message = QStringLiteral("nach %1 fehlt der Name.").arg(option);
                return std::nullopt;
            }
            return arguments[++i];
        };
        if (!filesOnly && a == QLatin1String("-o")) {
            if (request.jobs.empty() || !request.jobs.back().pdf.isEmpty()) {
                message = QStringLiteral("-o folgt auf die Datei, deren Bericht es benennt.");
                return std::nullopt;
            }
            const std::optional<QString> pdf = value(a);
            if (!pdf) return std::nullopt;
            request.jobs.back().pdf = *pdf;
        } else if (!filesOnly &&
                   (a == QLatin1String("--out-dir") || a.startsWith(QLatin1String("--out-dir=")))) {
            if (outDir) {
                message = QStringLiteral("--out-dir ist mehr als einmal angegeben.");
                return std::nullopt;
            }
            outDir = a.contains(u'=') ? std::optional<QString>(a.section(u'=', 1)) : value(a);
            if (!outDir || outDir->isEmpty()) {
                message = QStringLiteral("nach --out-dir fehlt der Ordner.");
                return std::nullopt;
            }
        } else if (!filesOnly && a == QLatin1String("--")) {
            filesOnly = true;
        } else if (!filesOnly && a.startsWith(u'-') && a.size() > 1) {
            message = QStringLiteral("unbekannte Option \"%1\".").arg(a);
            return std::nullopt;
        } else if (a.isEmpty()) {
            message = QStringLiteral("ein leerer Dateiname ist angegeben.");
            return std::nullopt;
        } else {
            request.jobs.push_back({a, QString()});
        }
    }
    if (request.jobs.empty()) {
        message = QStringLiteral("keine Datei angegeben.");
        return std::nullopt;
    }
    request.outDir = outDir.value_or(QString());

    QSet<QString> inputs;
    for (const Job& job : request.jobs)
        inputs.insert(ComparablePath(job.file));
    QSet<QString> outputs;
    for (Job& job : request.jobs) {
        if (job.pdf.isEmpty()) {
            if (!outDir) {
                message =
                    QStringLiteral("für %1 ist keine Ausgabe angegeben (-o DATEI.pdf oder --out-dir ORDNER).")
                        .arg(FileNameForDisplay(job.file));
                return std::nullopt;
            }
            job.pdf = QDir(*outDir).filePath(QFileInfo(job.file).fileName() + u'.' + request.name +
                                             QStringLiteral(".pdf"));
        }
        const QString output = ComparablePath(job.pdf);
        // A report never replaces a file that is reported, nor another report of the same call.
        if (inputs.contains(output)) {
            message = QStringLiteral("die Ausgabe %1 ist eine der gelesenen Dateien.")
                          .arg(FileNameForDisplay(job.pdf));
            return std::nullopt;
        }
        if (outputs.contains(output)) {
            message =
                QStringLiteral("zwei Berichte hätten dieselbe Ausgabe %1.").arg(FileNameForDisplay(job.pdf));
            return std::nullopt;
        }
        outputs.insert(output);
    }
    return request;
}

QString ReportCommand::HelpText() {
    return QStringLiteral(
        "Aufruf: vyr [DATEI ...]\n"
        "        vyr --report NAME DATEI -o AUSGABE.pdf [DATEI -o AUSGABE.pdf ...]\n"
        "        vyr --report NAME --out-dir ORDNER DATEI ...\n"
        "        vyr --help\n"
        "        vyr --version\n"
        "\n"
        "Ohne Optionen öffnet vyr das Programmfenster mit den genannten Dateien.\n"
        "\n"
        "  --report NAME      schreibt den Bericht NAME jeder Datei als PDF, ohne Fenster,\n"
        "                     so wie ihn die Druckausgabe druckt:\n"
        "                       grafik   Grafikbericht einer Einzelmessung (.vyr)\n"
        "                       liste    Listenbericht einer Einzelmessung (.vyr)\n"
        "                       versuch  Bericht eines Versuchs mit mehreren Sonden (.vyrm)\n"
        "                       asce     Bericht eines Versuchs mit mehreren Sonden nach\n"
        "                                ASCE/EWRI 2-06 (.vyrm)\n"
        "  -o AUSGABE.pdf     die PDF-Datei des Berichts der Datei davor\n"
        "  --out-dir ORDNER   der Ordner der Berichte der Dateien ohne -o, je DATEI.NAME.pdf\n"
        "  -h, --help         zeigt diese Hilfe\n"
        "  --version          zeigt Namen und Version\n"
        "\n"
        "Ohne Bildschirm (weder DISPLAY noch WAYLAND_DISPLAY gesetzt) läuft --report offscreen.\n"
        "Rückgabewert: 0 alle Berichte geschrieben, 1 eine Datei nicht lesbar oder ein Bericht\n"
        "nicht geschrieben (die übrigen werden geschrieben), 2 falscher Aufruf.\n"
        "\n"
        "Beispiel: vyr --report grafik becken1.vyr -o becken1-grafik.pdf\n");
}

int ReportCommand::RunInApplication(const QStringList& arguments, const ShellEnvironment& environment) {
    const AppFolders folders = AppFolders::resolve(environment.programFile, environment.documentsFolder);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return ReportCommand(folders.ProgramPath()).Run(arguments, out, err);
}

ReportCommand::ReportCommand(QString programPath) : programPath_(std::move(programPath)) {}

int ReportCommand::Run(const QStringList& arguments, QTextStream& out, QTextStream& err) const {
    QString message;
    const std::optional<Request> request = Parse(arguments, message);
    if (!request) {
        err << "vyr: " << message << "\n"
            << "Aufruf: vyr --help zeigt die Möglichkeiten.\n";
        err.flush();
        return BadArguments;
    }
    if (request->help) {
        out << HelpText();
        out.flush();
        return AllWritten;
    }
    if (request->version) {
        out << QString::fromStdString(VersionLine("vyr"));
        out.flush();
        return AllWritten;
    }

    const QString templateFile = programPath_ + request->templateName;
    if (!QFileInfo(templateFile).isFile()) {
        err << "vyr: Berichtsvorlage nicht gefunden: " << QDir::toNativeSeparators(templateFile) << "\n";
        err.flush();
        return SomeFailed;
    }
    if (!request->outDir.isEmpty() && !MakeFolder(request->outDir)) {
        err << "vyr: Der Ordner kann nicht angelegt werden: "
            << QDir::toNativeSeparators(FileNameForDisplay(request->outDir)) << "\n";
        err.flush();
        return SomeFailed;
    }
    // The pages are made here, as their chart pictures are drawn by widgets; writing a page as PDF
    // needs none and runs on other threads beside the making of the next pages. A few pages at
    // most wait to be written, so that a long list of files does not fill the memory.
    QThreadPool writers;
    writers.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    const int mostWaiting = 2 * writers.maxThreadCount();
    struct Pending {
        const Job* job;
        QString reason;                // why the page could not be made
        std::future<QString> written;  // the writing of the page made: why it failed, or nothing
    };
    std::deque<Pending> pending;
    int exitCode = AllWritten;
    // The messages go out in the order of the files.
    const auto finishFirst = [&] {
        Pending& first = pending.front();
        const QString reason = first.reason.isEmpty() ? first.written.get() : first.reason;
        if (!reason.isEmpty()) {
            err << "vyr: " << FileNameForDisplay(first.job->file) << ": " << reason << "\n";
            err.flush();
            exitCode = SomeFailed;
        }
        pending.pop_front();
    };
    for (const Job& job : request->jobs) {
        ReportPage page;
        const QString reason = ProducePage(request->name, job, page);
        if (reason.isEmpty()) {
            auto writing = std::make_shared<std::packaged_task<QString()>>(
                [page = std::move(page), pdf = job.pdf] { return WriteReportPdf(page, pdf); });
            pending.push_back({&job, QString(), writing->get_future()});
            writers.start([writing] { (*writing)(); });
        } else {
            pending.push_back({&job, reason, std::future<QString>()});
        }
        while (static_cast<int>(pending.size()) > mostWaiting)
            finishFirst();
    }
    while (!pending.empty())
        finishFirst();
    return exitCode;
}

QString ReportCommand::ProducePage(const QString& name, const Job& job, ReportPage& page) const {
    const ReportKindInfo* kind = FindReportKind(name);
    if (!kind) return QStringLiteral("unbekannter Bericht \"%1\".").arg(name);

    // A file of the other kind gets the reader's message when it cannot be read at all.
    const bool testFile = IsTestFile(FileNamePath(job.file));
    const bool severalProbes = kind->document == ReportDocument::Test;
    if (testFile && !severalProbes)
        return QStringLiteral("Die Datei ist ein Versuch mit mehreren Sonden; ihre Berichte sind %1.")
            .arg(ReportNames(QStringLiteral(" und "), true, ReportDocument::Test));
    if (!testFile && severalProbes && ReadFileStart(FileNamePath(job.file), 1))
        return QStringLiteral("Die Datei ist kein Versuch mit mehreren Sonden; ihre Berichte sind %1.")
            .arg(ReportNames(QStringLiteral(" und "), true, ReportDocument::Measurement));

    ReportInput input;
    const QString readError =
        severalProbes ? TestReportInput(job.file, input) : MeasurementReportInput(job.file, input);
    if (!readError.isEmpty()) return readError;

    try {
        page = ProduceReportPage(&input, programPath_ + QLatin1String(kind->templateName));
    } catch (const std::exception&) {
        return QStringLiteral("Der Bericht konnte nicht erstellt werden.");
    }
    return {};
}

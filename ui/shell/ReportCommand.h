#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QTextStream;
struct ReportPage;

// The command line without a window:
//   vyr --report NAME FILE -o OUT.pdf [FILE -o OUT.pdf ...]
//   vyr --report NAME --out-dir DIR FILE ...   (each report named FILE.NAME.pdf in DIR)
//   vyr --help
//   vyr --version
// writes the report NAME of every file as PDF exactly as the report window prints it: the same
// templates of the program folder, placeholders, chart pictures, margins and footer. A measurement
// (.vyr) is evaluated as when it is opened, a test of several probes (.vyrm) as its window does.
struct ShellEnvironment;

class ReportCommand {
  public:
    // Exit codes of the command line.
    static constexpr int AllWritten = 0;    // every report was written (or the help or version shown)
    static constexpr int SomeFailed = 1;    // a file could not be read or a report not written
    static constexpr int BadArguments = 2;  // nothing was written

    // One report to write: the file as given and the PDF file.
    struct Job {
        QString file;
        QString pdf;
    };
    // What the arguments ask for: a report for each job, the help or the version.
    struct Request {
        bool help = false;
        bool version = false;
        QString name;          // grafik, liste, versuch or asce
        QString templateName;  // its template file in the program folder
        std::vector<Job> jobs;
        QString outDir;  // the folder of --out-dir, made when missing; empty without
    };

    // Whether the arguments after the program name ask for the command line rather than the
    // frame: one of them is --report, --help, -h or --version.
    static bool Handles(const QStringList& arguments);

    // Before the application object is made, for the command line only: without a display
    // (neither DISPLAY nor WAYLAND_DISPLAY set) it runs on the offscreen platform unless a
    // platform was chosen (QT_QPA_PLATFORM, -platform); and Qt's own debug and warning output
    // stays off stderr, which carries the command's messages alone. The frame is left as it is.
    static void PrepareProcess(int argc, char** argv);

    // The request of the arguments after the program name; none, with the German reason in
    // `message`, for arguments that are not a valid call.
    static std::optional<Request> Parse(const QStringList& arguments, QString& message);

    // The text of `vyr --help`.
    static QString HelpText();

    // Runs the command line in the running application: the templates come from the program
    // folder (as `environment` gives it), the help goes to stdout and the messages to stderr.
    // Returns the exit code.
    static int RunInApplication(const QStringList& arguments, const ShellEnvironment& environment);

    // programPath: the folder of the report templates, ending in '/'.
    explicit ReportCommand(QString programPath);

    // Carries out the arguments; the help and the version go to `out`, every message, in German and naming
    // its file, to `err`. Returns the exit code. A report that fails leaves the others to be written.
    int Run(const QStringList& arguments, QTextStream& out, QTextStream& err) const;

  private:
    // The filled page of the report `name` (grafik, liste, versuch or asce) of one job's file; empty on
    // success, else the German reason (without the file's name).
    QString ProducePage(const QString& name, const Job& job, ReportPage& page) const;

    QString programPath_;
};

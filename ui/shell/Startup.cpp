#include "Startup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "AppIcons.h"
#include "IcebergStyle.h"
#include "NativeFileNames.h"
#include "ReportCommand.h"
#include "ShellEnvironment.h"
#include "TMainForm.h"
#include "TfrmOutp.h"

bool InstallGermanTranslation(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void PrepareApplication(QApplication& app) {
    InstallGermanTranslation(app);
    QCoreApplication::setOrganizationName(QStringLiteral("KQ"));
    QCoreApplication::setApplicationName(QStringLiteral("VYR"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vyr"));
    // Numbers follow the user's regional settings; without any (the C locale) the German ones apply.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    ApplyIcebergClassico(app);
    QApplication::setWindowIcon(AppIcon(AppIconKind::Program));
}

int RunApplication(QApplication& app, int argc, char** argv) {
    PrepareApplication(app);
    // The arguments as the file system's bytes, so that any file name reaches its file.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(FileNameFromBytes(QByteArray(argv[i])));
    if (ReportCommand::Handles(arguments))
        return ReportCommand::RunInApplication(arguments, ShellEnvironment::fromApplication(argc, argv));

    // The report window, hidden until a preview, lives as long as the frame that uses it.
    TfrmOutp reportWindow;
    reportWindow.setAttribute(Qt::WA_QuitOnClose, false);
    TMainForm mainForm(ShellEnvironment::fromApplication(argc, argv));
    reportWindow.setFolders(mainForm.Folders().ProgramPath(), mainForm.Folders().DataPath());
    // The preview opens centred on the frame; while open it stays where the user put it.
    mainForm.setReportRunner(
        [&mainForm, &reportWindow](const ReportInput& input, ReportKind kind, bool preview) {
            if (preview && !reportWindow.isVisible()) {
                QRect place = reportWindow.frameGeometry();
                place.moveCenter(mainForm.frameGeometry().center());
                reportWindow.move(place.topLeft());
            }
            return reportWindow.Execute(input, kind, preview);
        });

    mainForm.show();
    const int exitCode = QApplication::exec();
    return exitCode;
}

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
#include "TAboutBox.h"
#include "TCsDialog.h"
#include "TMainForm.h"
#include "TfrmOutp.h"

namespace {
// The report window, created hidden at start-up and kept until the program ends.
TfrmOutp* frmOutp = nullptr;
}  // namespace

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

    TMainForm mainForm(ShellEnvironment::fromApplication(argc, argv));
    AboutBox = new TAboutBox(&mainForm);
    CsDialog = new TCsDialog;
    frmOutp = new TfrmOutp;
    frmOutp->setAttribute(Qt::WA_QuitOnClose, false);
    frmOutp->setFolders(mainForm.Folders().ProgramPath(), mainForm.Folders().DataPath());
    // The preview opens centred on the frame; while open it stays where the user put it.
    mainForm.setReportRunner([&mainForm](const ReportInput& input, ReportKind kind, bool preview) {
        if (preview && !frmOutp->isVisible()) {
            QRect place = frmOutp->frameGeometry();
            place.moveCenter(mainForm.frameGeometry().center());
            frmOutp->move(place.topLeft());
        }
        return frmOutp->Execute(input, QString::fromLatin1(ReportKindInfoOf(kind).templateName), preview);
    });

    mainForm.show();
    const int exitCode = QApplication::exec();

    delete frmOutp;
    frmOutp = nullptr;
    delete CsDialog;
    CsDialog = nullptr;
    AboutBox = nullptr;  // owned by the frame
    return exitCode;
}

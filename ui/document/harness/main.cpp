// Shows one measurement document in a window of its own, optionally loading a file:
//   vyr-document-harness [FILE] [--result] [--maximized]
#include <QApplication>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include "NativeFileNames.h"
#include "TMDIChild.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QString file;
    bool resultView = false;
    bool maximized = false;
    // Taken from argv as the application object left it, so that a name that is not UTF-8 keeps its bytes.
    for (int i = 1; i < argc; ++i) {
        const QString arg = FileNameFromBytes(QByteArray(argv[i]));
        if (arg == QLatin1String("--result"))
            resultView = true;
        else if (arg == QLatin1String("--maximized"))
            maximized = true;
        else
            file = arg;
    }

    QMainWindow frame;
    auto* child = new TMDIChild;
    frame.setCentralWidget(child);
    frame.menuBar()->addMenu(child->viewMenu());
    QObject::connect(child, &QWidget::windowTitleChanged, &frame, &QWidget::setWindowTitle);
    child->setFileId(QStringLiteral("Noname1"));
    if (!file.isEmpty() && !child->ReadFile(file)) return 1;
    frame.resize(child->minimumSize());
    // Without a window manager the frame is sized by hand.
    if (maximized) frame.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    frame.show();
    if (resultView) QTimer::singleShot(0, child->viewMenu()->actions().at(1), &QAction::trigger);
    return app.exec();
}

// The program vyr: evaluates oxygen-transfer tests; its arguments are test files to open, or
// `--report` to write reports as PDF without a window (`--help` lists the options).
#include <QApplication>

#include "ReportCommand.h"
#include "Startup.h"

int main(int argc, char* argv[]) {
    // The platform is fixed when the application object is made.
    ReportCommand::PrepareProcess(argc, argv);
    // The application object takes Qt's own options (-platform, -style, …) out of argc and argv.
    QApplication app(argc, argv);
    return RunApplication(app, argc, argv);
}

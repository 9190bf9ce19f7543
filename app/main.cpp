// The program vyr: evaluates oxygen-transfer tests; its first argument is a test file to open.
#include <QApplication>

#include "Startup.h"

int main(int argc, char* argv[]) {
    // The application object takes Qt's own options (-platform, -style, …) out of argc and argv.
    QApplication app(argc, argv);
    return RunApplication(app, argc, argv);
}

#pragma once

class QApplication;
class QCoreApplication;

// Loads Qt's own German texts, so that standard buttons read "Abbrechen"; false when they are not
// installed (the program's own texts are German anyway).
bool InstallGermanTranslation(QCoreApplication& app);

// What the frame and the command line share: German texts, the program's names, German numbers
// where the user set none, the style and the icon.
void PrepareApplication(QApplication& app);

// The program from start to end: the preparation, then either the command line without a window
// (--report, --help) or the frame, the about box, the saturation calculator and the report window
// and the message loop. Returns the program's exit code. argc and argv are main()'s after the
// application object has taken Qt's own options out of them.
int RunApplication(QApplication& app, int argc, char** argv);

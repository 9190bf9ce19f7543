#pragma once

class QApplication;
class QCoreApplication;

// Loads Qt's own German texts, so that standard buttons read "Abbrechen"; false when they are not
// installed (the program's own texts are German anyway).
bool InstallGermanTranslation(QCoreApplication& app);

// The program from start to end: German texts, style, the frame, the about box, the saturation
// calculator and the report window, then the message loop. Returns the program's exit code. argc
// and argv are main()'s after the application object has taken Qt's own options out of them.
int RunApplication(QApplication& app, int argc, char** argv);

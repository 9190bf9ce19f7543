#pragma once

#include <QString>
#include <QStringList>

// What the frame takes from its surroundings; tests fill it with folders of their own.
struct ShellEnvironment {
    QString programFile;      // full path of the running program file
    QString documentsFolder;  // the user's documents folder, empty when unknown
    QString recentFilesFile;  // the recent-files file "VYR.ini"; empty: the list is not stored
    QStringList arguments;    // the command-line arguments after the program name

    // The running program's environment. The recent-files file lies in the user's application-data
    // folder (QStandardPaths::AppDataLocation, e.g. ~/.local/share/KQ/VYR/VYR.ini), so the
    // organisation and application names must be set before. argc and argv are main()'s, as the
    // application object left them (without Qt's own options); an argument keeps its bytes, so that a
    // file name that is not UTF-8 opens.
    static ShellEnvironment fromApplication(int argc, char** argv);
};

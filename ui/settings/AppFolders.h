#pragma once

#include <QString>

// The program's folders, resolved once when the frame is created.
class AppFolders {
  public:
    // programFile: full path of the running program file; documentsFolder: the user's documents
    // folder, empty or blank when unknown. Reads the optional settings file beside the program.
    static AppFolders resolve(const QString& programFile, const QString& documentsFolder);

    // The settings file beside the program: its name with the extension replaced by ".ini".
    static QString settingsFileFor(const QString& programFile);

    // Folder of the program file, with a trailing delimiter (report templates, manual).
    const QString& ProgramPath() const { return FProgramPath; }
    // Data folder with one trailing delimiter, or the settings file's value as written
    // (where a report proposes its PDF file).
    const QString& DataPath() const { return FDataPath; }
    // DataPath with one trailing delimiter removed (initial folder of the file dialogs).
    const QString& DataDir() const { return FDataDir; }

  private:
    QString FProgramPath;
    QString FDataPath;
    QString FDataDir;
};

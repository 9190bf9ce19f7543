#include "ShellEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "NativeFileNames.h"

ShellEnvironment ShellEnvironment::fromApplication(int argc, char** argv) {
    ShellEnvironment env;
    env.programFile = QCoreApplication::applicationFilePath();

    // Qt names a documents folder even when the account has none; the report pictures must be
    // written somewhere that exists, so the home folder stands in for a missing one.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && !QFileInfo(documents).isDir()) documents = QDir::homePath();
    if (!documents.isEmpty() && !QFileInfo(documents).isDir()) documents.clear();
    env.documentsFolder = documents;

    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!appData.isEmpty()) env.recentFilesFile = appData + QStringLiteral("/VYR.ini");

    // Not QCoreApplication::arguments(), which decodes the bytes as UTF-8 and loses the others.
    for (int i = 1; i < argc; ++i)
        env.arguments.append(FileNameFromBytes(QByteArray(argv[i])));
    return env;
}

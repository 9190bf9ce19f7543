#include "ShellEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

ShellEnvironment ShellEnvironment::fromApplication() {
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

    env.arguments = QCoreApplication::arguments().mid(1);
    return env;
}

#pragma once

#include <QDir>
#include <QTemporaryDir>

#include "ShellEnvironment.h"

// The frame's environment inside a scratch folder: the program in bin/, the documents in docs/
// (both made), the recent-files list in appdata/VYR.ini.
inline ShellEnvironment ScratchShellEnvironment(const QTemporaryDir& dir) {
    QDir(dir.path()).mkpath(QStringLiteral("bin"));
    QDir(dir.path()).mkpath(QStringLiteral("docs"));
    ShellEnvironment env;
    env.programFile = dir.filePath(QStringLiteral("bin/vyr"));
    env.documentsFolder = dir.filePath(QStringLiteral("docs"));
    env.recentFilesFile = dir.filePath(QStringLiteral("appdata/VYR.ini"));
    return env;
}

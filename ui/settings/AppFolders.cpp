/*
 * Resolves the program's folders from the path of the running program file. The program folder is
 * that file's absolute folder plus '/'. The data folder starts as the documents folder, or "n/a",
 * with one trailing delimiter; when the ini file beside the program exists, its [Data] Path value
 * replaces it as written. DataDir is derived last, so it follows that override.
 */
#include "AppFolders.h"

#include <QFileInfo>

#include "IniFile.h"

namespace {

bool isDelimiter(QChar c) {
#ifdef Q_OS_WIN
    return c == u'/' || c == u'\\';
#else
    return c == u'/';
#endif
}

bool endsWithDelimiter(const QString& path) {
    return !path.isEmpty() && isDelimiter(path.back());
}

}  // namespace

QString AppFolders::settingsFileFor(const QString& programFile) {
    const QFileInfo info(programFile);
    // completeBaseName drops only the last extension: "/opt/q/a.b.exe" gives "/opt/q/a.b.ini".
    return info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".ini");
}

AppFolders AppFolders::resolve(const QString& programFile, const QString& documentsFolder) {
    AppFolders folders;
    folders.FProgramPath = QFileInfo(programFile).absolutePath();
    if (!endsWithDelimiter(folders.FProgramPath)) folders.FProgramPath += u'/';

    // An unknown documents folder gives the relative folder "n/a", which normally does not exist.
    const QString documents = documentsFolder.trimmed().isEmpty() ? QStringLiteral("n/a") : documentsFolder;
    folders.FDataPath = endsWithDelimiter(documents) ? documents : documents + u'/';

    const QString settingsFile = settingsFileFor(programFile);
    if (QFileInfo::exists(settingsFile))
        folders.FDataPath =
            IniFile(settingsFile).value(QStringLiteral("Data"), QStringLiteral("Path"), folders.FDataPath);

    folders.FDataDir = folders.FDataPath;
    if (endsWithDelimiter(folders.FDataDir)) folders.FDataDir.chop(1);
    return folders;
}

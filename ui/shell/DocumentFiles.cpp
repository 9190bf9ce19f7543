/*
 * Helpers for document file names and the save dialog. They make captions into file base names,
 * number unnamed documents and compare paths. They pick the folder a dialog starts in and build
 * the save filter from the table of document file types. AskDocumentSaveName puts these together:
 * it chooses the proposed name, then hands the dialog request to DialogService.
 */
#include "DocumentFiles.h"

#include <QFileInfo>
#include <QStringList>
#include <filesystem>

#include "DialogService.h"
#include "DocumentWindow.h"
#include "NativeFileNames.h"

namespace {

// The files of the documents, by suffix, as the save dialog lists them.
struct DocumentFileType {
    const char* suffix;
    const char* description;
};
// The order of this table is the order in which the other documents' filters follow the own one.
constexpr DocumentFileType kDocumentFileTypes[] = {
    {"vyr", "VYR-Dateien"},
    {"vyrm", "VYR-Versuche"},
};

QString FilterEntry(const DocumentFileType& type) {
    return QStringLiteral("%1 (*.%2)").arg(QLatin1String(type.description), QLatin1String(type.suffix));
}

}  // namespace

QString FileBaseNameOf(const QString& text) {
    QString name = text;
    // Control characters and characters that file systems refuse become '_', e.g. "A/B: C" gives
    // "A_B_ C". Trimming comes afterwards, so a name of only spaces becomes "Noname".
    for (QChar& c : name)
        if (c < u' ' || QStringLiteral("/\\:*?\"<>|").contains(c)) c = u'_';
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("Noname") : name;
}

QString UnnamedDocumentName(int number) {
    return QStringLiteral("Noname%1").arg(number);
}

bool SameFile(const QString& a, const QString& b) {
    std::error_code error;
    // equivalent() fails with an error when either file is missing; the comparison then falls back
    // to the two absolute paths.
    if (std::filesystem::equivalent(FileNamePath(a), FileNamePath(b), error)) return true;
    return AbsoluteFileName(a) == AbsoluteFileName(b);
}

QString DocumentFolder(const DocumentWindow& document, const QString& fallback) {
    for (const QString& name : {document.FileId(), document.ProposedFileName()})
        if (!name.isEmpty()) return QFileInfo(AbsoluteFileName(name)).path();
    return fallback;
}

QString SaveFilterFor(const QString& suffix) {
    QStringList own, others;
    // E.g. for "vyrm" this gives "VYR-Versuche (*.vyrm);;VYR-Dateien (*.vyr);;Alle Dateien (*)";
    // an unknown suffix lists both types in table order.
    for (const DocumentFileType& type : kDocumentFileTypes)
        (suffix == QLatin1String(type.suffix) ? own : others).append(FilterEntry(type));
    return (own + others + QStringList{QStringLiteral("Alle Dateien (*)")}).join(QStringLiteral(";;"));
}

QString AskDocumentSaveName(QWidget& parent, const DocumentWindow& document, const QString& dataDir) {
    // Each document proposes a name of its own, never the name chosen for another one.
    const QString suffix = document.FileSuffix();
    QString proposed = document.FileId();
    if (proposed.isEmpty()) proposed = document.ProposedFileName();
    if (proposed.isEmpty())
        proposed = dataDir + QLatin1Char('/') +
                   FileBaseNameOf(QString(document.windowTitle()).remove(QStringLiteral("[*]"))) +
                   QLatin1Char('.') + suffix;
    const QFileInfo start(proposed);
    FileDialogRequest request;
    request.title = QStringLiteral("Daten speichern");
    request.directory = start.path();
    request.fileName = start.fileName();
    request.filter = SaveFilterFor(suffix);
    request.defaultSuffix = suffix;
    return DialogService::instance().saveFileName(&parent, request);
}

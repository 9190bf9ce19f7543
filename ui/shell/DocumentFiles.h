#pragma once

#include <QString>

class DocumentWindow;
class QWidget;

// A caption or a probe's name made fit to be a file's base name: no folder separators and none of
// the characters that file systems refuse; "Noname" for an empty one.
QString FileBaseNameOf(const QString& text);

// The name of the `number`th new document ("Noname3"): its caption and its first save's base name.
QString UnnamedDocumentName(int number);

// Whether two names reach the same file: the same file by links or another spelling of its path,
// or, for a file that is not there (any more), the same path.
bool SameFile(const QString& a, const QString& b);

// The folder that a file dialog for a document starts in: the folder of its file, else of the
// source it came from, else `fallback`.
QString DocumentFolder(const DocumentWindow& document, const QString& fallback);

// The filter of the save dialog for documents of the suffix `suffix`: their own files first, then
// those of the other documents, then all files.
QString SaveFilterFor(const QString& suffix);

// The save dialog ("Daten speichern") for a document, starting at the name its save proposes: its
// own file, the source it came from, or its caption in the data folder `dataDir`, with the
// document's suffix. The chosen name, empty when cancelled.
QString AskDocumentSaveName(QWidget& parent, const DocumentWindow& document, const QString& dataDir);

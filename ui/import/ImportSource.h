#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "Importer.h"
#include "Message.h"

// The text that an import reads: a file's bytes or a clipboard text, with the names it goes by.
struct ImportSource {
    std::string bytes;       // the file's bytes as they are; a clipboard text as UTF-8
    QString plant;           // the plant text of the test: the file's base name; empty for the clipboard
    QString caption;         // what the dialog's title names: the file's name or "Zwischenablage"
    bool clipboard = false;  // the text came from the clipboard
};

// Reads a file for the import, as the importer reads it: a regular file of at most
// MaxImportFileSize bytes. The source, or the importer's message when it cannot be read
// (MessageCode::ImportStopped when a stop is requested meanwhile).
Outcome<ImportSource> ReadImportSource(const QString& fileName, std::stop_token stop = {});

// A source imported with the detection alone, as the dialog first shows it. Made off the GUI
// thread: it touches no widget.
struct PreparedImport {
    ImportSource source;
    std::shared_ptr<const ImportResult> result;  // nullptr when the file could not be read
    std::optional<Message> error;  // why there is nothing a setting could mend: the file cannot be
                                   // read, or it holds no table (empty, binary, no numbers, a line
                                   // too long); none otherwise
};
// Reads the file and imports it.
PreparedImport PrepareFileImport(const QString& fileName, std::stop_token stop);
// Imports a source that holds its bytes (a clipboard text).
PreparedImport PrepareImport(ImportSource source, std::stop_token stop);

// A clipboard text as a source.
ImportSource ClipboardImportSource(const QString& text);

// Whether a text holds a table of several columns (a spreadsheet's cells, an export's lines),
// rather than one column of numbers: its lines split at one delimiter into at least two fields.
bool HasSeveralColumns(const QString& text);

// Whether a file name is one of the text exports that the import reads (*.csv, *.txt).
bool IsImportFileName(const QString& fileName);

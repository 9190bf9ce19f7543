#pragma once

#include <functional>

#include <QString>
#include <QStringList>

// Gives the text that replaces one placeholder: its name as written in the template and the
// parameters written after the name.
using TagHandler = std::function<QString(const QString& TagString, const QStringList& TagParams)>;

// Copies a template and replaces each placeholder, from "<#" up to the next ">", by the text the
// handler returns, unchanged and in the order of the placeholders. The first word after "<#" is
// the name, the rest are parameters. A "<#" without a closing ">" is copied as it stands.
QString ProduceContent(const QString& templateText, const TagHandler& handler);

// Reads a template file: UTF-8 when it begins with a UTF-8 byte-order mark, else Windows-1252.
// Throws std::runtime_error when the file cannot be opened or read.
QString ReadTemplateFile(const QString& fileName);

// ReadTemplateFile, then ProduceContent.
QString ProduceFromFile(const QString& fileName, const TagHandler& handler);

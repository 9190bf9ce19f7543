#include "ImportSource.h"

#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

#include "CellParsing.h"
#include "DelimitedText.h"
#include "Importer.h"
#include "MessageText.h"
#include "NativeFileNames.h"
#include "RegularFile.h"

namespace fs = std::filesystem;

namespace {

// Lines of a clipboard text that are looked at for its shape.
constexpr std::size_t kShapeLines = 2000;

// Bytes read at a time.
constexpr std::size_t kChunk = 1 << 20;

}  // namespace

Outcome<ImportSource> ReadImportSource(const QString& fileName, std::stop_token stop) {
    const std::string utf8Path = FileNamePath(fileName);
    const fs::path path(std::u8string(utf8Path.begin(), utf8Path.end()));
    // The importer names what is wrong (no such file, no regular file, too large); it refuses such
    // a file before it reads it.
    const auto refuse = [&]() -> Message {
        const ImportResult refused = ImportFile(utf8Path);
        return refused.ok() ? Message(MessageCode::FileReadFailed) : refused.error();
    };
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (utf8Path.empty() || (!ec && size > MaxImportFileSize)) return refuse();
    RegularFile file(path);
    if (file.status() != OpenStatus::Ok) return refuse();
    std::string bytes;
    bytes.reserve(ec ? 0 : static_cast<std::size_t>(size));
    for (;;) {
        const std::size_t had = bytes.size();
        bytes.resize(had + kChunk);
        const auto n = file.sgetn(bytes.data() + had, static_cast<std::streamsize>(kChunk));
        bytes.resize(had + static_cast<std::size_t>(std::max<std::streamsize>(n, 0)));
        if (n < static_cast<std::streamsize>(kChunk)) break;
        if (bytes.size() > MaxImportFileSize) return refuse();  // a file that grows while it is read
        if (stop.stop_requested()) return Message(MessageCode::ImportStopped);
    }
    if (file.readFailed()) return Message(MessageCode::FileReadFailed);
    ImportSource source;
    source.bytes = std::move(bytes);
    // The plant text as the importer names it: the base name without the last extension.
    const std::u8string stem = path.stem().u8string();
    source.plant =
        QString::fromUtf8(reinterpret_cast<const char*>(stem.data()), static_cast<qsizetype>(stem.size()));
    source.caption = QFileInfo(FileNameForDisplay(fileName)).fileName();
    return source;
}

PreparedImport PrepareImport(ImportSource source, std::stop_token stop) {
    PreparedImport prepared;
    auto result = std::make_shared<ImportResult>(ImportText(source.bytes, {}, stop));
    // The plant text is the file's base name, as ImportFile names it.
    result->plant = source.plant.toStdString();
    if (!result->shapeFound) prepared.error = result->error();
    prepared.result = std::move(result);
    prepared.source = std::move(source);
    return prepared;
}

PreparedImport PrepareFileImport(const QString& fileName, std::stop_token stop) {
    Outcome<ImportSource> source = ReadImportSource(fileName, stop);
    if (!source) {
        PreparedImport refused;
        refused.error = source.error();
        return refused;
    }
    return PrepareImport(std::move(*source), stop);
}

ImportSource ClipboardImportSource(const QString& text) {
    return {text.toStdString(), QString(), QStringLiteral("Zwischenablage"), true};
}

bool HasSeveralColumns(const QString& text) {
    const std::string utf8 = text.toStdString();
    std::vector<std::string_view> lines = SplitLines(utf8);
    if (lines.size() > kShapeLines) lines.resize(kShapeLines);
    // A line longer than any export is no column of numbers; the import names it.
    if (std::any_of(lines.begin(), lines.end(),
                    [](std::string_view line) { return line.size() > MaxImportLineLength; }))
        return true;
    const std::optional<TableShape> shape = DetectTableShape(lines, std::nullopt, std::nullopt);
    if (!shape || shape->delimiter == '\0' || shape->fieldCount < 2) return false;
    // Lines that are each one number with a decimal comma ("7,5") are one column, however short.
    if (shape->delimiter == ',')
        return !std::all_of(lines.begin(), lines.end(), [](std::string_view line) {
            const std::size_t first = line.find_first_not_of(" \t");
            return first == std::string_view::npos ||
                   LooksNumeric(line.substr(first, line.find_last_not_of(" \t") - first + 1));
        });
    return true;
}

bool IsImportFileName(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == QLatin1String("csv") || suffix == QLatin1String("txt");
}

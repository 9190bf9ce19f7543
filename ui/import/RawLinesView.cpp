/*
 * Shows the first lines of a file's bytes, decoded in a chosen encoding, each behind a
 * right-aligned line number, and colours single lines after an import. showText stores the shown
 * lines in lines_ and builds one text block per line. markLines relies on that: line n is block n
 * − 1, and lines beyond lines_ are ignored. showText must therefore run before markLines for the
 * same bytes, and it drops all earlier marks.
 */
#include "RawLinesView.h"

#include <QFontDatabase>
#include <QTextBlock>
#include <algorithm>

#include "DelimitedText.h"
#include "LocalNumbers.h"
#include "TextDecoding.h"

namespace {

// Bytes read for the lines shown: enough for kShownLines lines of any export.
constexpr std::size_t kShownBytes = 64 * 1024;

// Width of the line numbers, in digits.
constexpr int kNumberWidth = 4;

}  // namespace

RawLinesView::RawLinesView(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("RawLines"));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(12);
    setFont(mono);
    // A tab advances to the next multiple of eight space widths, as in a terminal.
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 8);
    setToolTip(
        QStringLiteral("Die ersten Zeilen der Datei, wie sie sind; markiert: Kopfzeile (blau), "
                       "verworfene Zeilen (rot), Fehler (orange)"));
}

void RawLinesView::showText(const std::string& bytes, TextEncoding encoding) {
    // Only the start is decoded: a 200 KiB file is cut at 65,536 bytes. For UTF-16, an odd cut is
    // lowered by one, so no half character is decoded.
    std::size_t cut = std::min(bytes.size(), kShownBytes);
    // A two-byte encoding is cut between two characters.
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) cut &= ~std::size_t(1);
    const DecodedText text = DecodeText(std::string_view(bytes).substr(0, cut), encoding);
    std::vector<std::string_view> lines = SplitLines(text.utf8);
    // The last line of a cut text may be cut off itself.
    if (cut < bytes.size() && lines.size() > 1) lines.pop_back();
    // lines_ is what markLines checks line numbers against, so it holds at most kShownLines
    // entries.
    if (lines.size() > static_cast<std::size_t>(kShownLines)) lines.resize(kShownLines);
    lines_.assign(lines.begin(), lines.end());

    QString shown;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) shown += QLatin1Char('\n');
        shown += QString::number(i + 1).rightJustified(kNumberWidth) + QStringLiteral(" │ ") +
                 FromUtf8View(lines_[i]);
    }
    setPlainText(shown);
    // Marks of an earlier text would point at the wrong blocks.
    setExtraSelections({});
}

void RawLinesView::markLines(const ImportResult& result) {
    QList<QTextEdit::ExtraSelection> marks;
    const auto mark = [&](int line, const QColor& color) {
        if (line < 1 || line > static_cast<int>(lines_.size())) return;
        QTextEdit::ExtraSelection s;
        s.cursor = QTextCursor(document()->findBlockByNumber(line - 1));
        s.format.setBackground(color);
        // Colours the whole row, not just the characters of the line.
        s.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks.append(s);
    };
    if (result.shapeFound) mark(result.detection.headerLine, QColor(205, 225, 250));
    if (result.ok()) {
        for (const DroppedReading& d : result.dropped) {
            // The loop ends at the first dropped line past the shown ones; any entries after it
            // are not marked.
            if (d.line > static_cast<int>(lines_.size())) break;
            mark(d.line, QColor(250, 215, 215));
        }
    } else {
        mark(result.errorLine, QColor(255, 200, 140));
    }
    setExtraSelections(marks);
}

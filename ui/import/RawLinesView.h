#pragma once

#include <QPlainTextEdit>
#include <optional>
#include <string>
#include <vector>

#include "ImportSettings.h"
#include "Importer.h"

// The first lines of the text to import as they are, each with its line number, read in a given
// encoding. The header line, the rows that were dropped and the line of an error are marked.
class RawLinesView : public QPlainTextEdit {
    Q_OBJECT
  public:
    static constexpr int kShownLines = 100;

    explicit RawLinesView(QWidget* parent = nullptr);

    // Shows the first lines of the bytes, read in `encoding`.
    void showText(const std::string& bytes, TextEncoding encoding);
    // Marks the header line, the dropped rows and the error line of a result among the lines shown.
    void markLines(const ImportResult& result);

    // The lines shown (UTF-8), the first at index 0.
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
};

/*
 * Turns a template into a page. ReadTemplateFile yields the text, and ProduceContent walks it from
 * each "<#" to the next ">", asking the handler for that placeholder's text. SplitParams cuts what
 * follows the name into parameters. Nothing is kept between calls.
 */
#include "TemplateProducer.h"

#include <stdexcept>

#include <QFile>
#include <QStringDecoder>

namespace {

// The parameters after the name, split at blanks; a value in double quotes may hold blanks.
QStringList SplitParams(const QString& text) {
    QStringList params;
    QString current;
    bool quoted = false;
    bool any = false;
    // A quote only toggles the quoted state and is dropped. `any` lets an empty pair of quotes
    // still count, so `a "" b` gives three parameters: a, an empty one and b.
    for (const QChar ch : text) {
        if (ch == u'"') {
            quoted = !quoted;
            any = true;
        } else if (ch.isSpace() && !quoted) {
            if (any) params.append(current);
            current.clear();
            any = false;
        } else {
            current.append(ch);
            any = true;
        }
    }
    if (any) params.append(current);
    return params;
}

}  // namespace

QString ProduceContent(const QString& templateText, const TagHandler& handler) {
    QString page;
    page.reserve(templateText.size());
    qsizetype pos = 0;
    while (pos < templateText.size()) {
        const qsizetype open = templateText.indexOf(u"<#", pos);
        if (open < 0) break;
        // The placeholder ends at the first ">" after "<#", even inside quotes, so "x<#DATUM>y"
        // becomes "x", then the handler's text for DATUM, then "y".
        const qsizetype close = templateText.indexOf(u'>', open + 2);
        if (close < 0) break;
        page.append(QStringView(templateText).mid(pos, open - pos));

        const QString inner = templateText.mid(open + 2, close - open - 2).trimmed();
        qsizetype nameEnd = 0;
        while (nameEnd < inner.size() && !inner.at(nameEnd).isSpace())
            ++nameEnd;
        page.append(handler(inner.left(nameEnd), SplitParams(inner.mid(nameEnd))));
        pos = close + 1;
    }
    page.append(QStringView(templateText).mid(pos));
    return page;
}

QString ReadTemplateFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("template cannot be opened: " + fileName.toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error("template cannot be read: " + fileName.toStdString());

    static constexpr char bom[] = "\xEF\xBB\xBF";
    // Only the three-byte UTF-8 mark is stripped; a UTF-8 file without it is decoded as
    // Windows-1252.
    if (bytes.startsWith(bom)) return QString::fromUtf8(bytes.mid(3));
    QStringDecoder ansi("windows-1252");
    return ansi.decode(bytes);
}

QString ProduceFromFile(const QString& fileName, const TagHandler& handler) {
    return ProduceContent(ReadTemplateFile(fileName), handler);
}

/*
 * Checks the template producer. ProduceContent finds placeholders written "<#NAME params>", passes
 * each name as written and its parameters to a handler, and puts the handler's string in place of
 * the placeholder; all other text is copied as it is. A placeholder ends at its first ">", and one
 * without ">" is copied unchanged. ReadTemplateFile decodes UTF-8 after a byte order mark and
 * Windows-1252 otherwise, and raises std::runtime_error for a path it cannot read.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TemplateProducer.h"

namespace {

// One row of the table below; name becomes the suffix of the generated test's name.
struct ProduceCase {
    const char* name;
    const char* templateText;
    const char* expected;
};

// The handler shows what it was given: name and parameters in brackets.
QString Echo(const QString& tag, const QStringList& params) {
    // Joining with "|" lets each expected text show how the producer split the parameters, with
    // quotes already removed; with no parameters the result is only "[NAME]".
    return QStringLiteral("[") + tag + (params.isEmpty() ? QString() : u'|' + params.join(u'|')) + u']';
}

class ProduceContentTest : public ::testing::TestWithParam<ProduceCase> {};

TEST_P(ProduceContentTest, ReplacesPlaceholdersInPlace) {
    const ProduceCase& c = GetParam();
    EXPECT_EQ(ProduceContent(QString::fromUtf8(c.templateText), Echo), QString::fromUtf8(c.expected));
}

const ProduceCase produceCases[] = {
    {"NoPlaceholder", "<p>Text & <b>mehr</b></p>", "<p>Text & <b>mehr</b></p>"},
    {"Single", "<td><#KENNUNG></td>", "<td>[KENNUNG]</td>"},
    {"NameAsWritten", "<#kEnNung>", "[kEnNung]"},
    {"Parameters", "<#DIAG width=600 alt=\"zwei Worte\">", "[DIAG|width=600|alt=zwei Worte]"},
    {"Adjacent", "<#A><#B>x<#C>", "[A][B]x[C]"},
    {"EndsAtFirstBracket", "<#A b>c>", "[A|b]c>"},
    {"UnclosedCopied", "a<#B c", "a<#B c"},
    {"HtmlCommentUntouched", "<!-- <b> --><#X>", "<!-- <b> -->[X]"},
    {"Umlauts", "Größe: <#TEMP> °C", "Größe: [TEMP] °C"},
};

// Test names come from the case names, so each must stay a valid GoogleTest identifier.
INSTANTIATE_TEST_SUITE_P(Cases, ProduceContentTest, ::testing::ValuesIn(produceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProduceContent, CallsHandlerInOrderAndInsertsReplacementUnscanned) {
    QStringList calls;
    const QString page =
        ProduceContent(QStringLiteral("<#B>-<#A>-<#B>"), [&](const QString& tag, const QStringList&) {
            calls.append(tag);
            // The replacement holds "<#Z>", but inserted text is not scanned again: Z never
            // reaches the handler and appears literally three times.
            return QStringLiteral("<#Z>&<i>");
        });
    EXPECT_EQ(calls, QStringList({"B", "A", "B"}));
    EXPECT_EQ(page, QStringLiteral("<#Z>&<i>-<#Z>&<i>-<#Z>&<i>"));
}

class ReadTemplateTest : public ::testing::Test {
  protected:
    QString write(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("t.htm"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The QFile closes when it leaves scope, so the bytes are on disk before the caller reads
        // the path.
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(ReadTemplateTest, DecodesUtf8WithByteOrderMark) {
    const QString text = ReadTemplateFile(write("\xEF\xBB\xBF<p>\xC3\xA4 \xCE\xB1 \xE2\x82\xAC</p>"));
    EXPECT_EQ(text, QStringLiteral("<p>ä α €</p>"));
}

TEST_F(ReadTemplateTest, DecodesWindows1252WithoutByteOrderMark) {
    // Without the mark the same UTF-8 bytes are read as single-byte characters.
    EXPECT_EQ(ReadTemplateFile(write("<p>\xE4\xB5\x80\xB3</p>")), QStringLiteral("<p>äµ€³</p>"));
    EXPECT_EQ(ReadTemplateFile(write("\xC3\xA4")), QStringLiteral("Ã¤"));
}

TEST_F(ReadTemplateTest, UnreadableTemplateRaisesError) {
    EXPECT_THROW(ReadTemplateFile(dir.filePath(QStringLiteral("fehlt.htm"))), std::runtime_error);
    EXPECT_THROW(ReadTemplateFile(dir.path()), std::runtime_error);
    int calls = 0;
    EXPECT_THROW(ProduceFromFile(dir.filePath(QStringLiteral("fehlt.htm")),
                                 [&](const QString&, const QStringList&) {
                                     ++calls;
                                     return QString();
                                 }),
                 std::runtime_error);
    // The read failed before any placeholder was handled.
    EXPECT_EQ(calls, 0);
}

}  // namespace

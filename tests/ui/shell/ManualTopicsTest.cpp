// The manual beside the program: F1 in an entry field of the test data opens it at the field's
// help topic, an anchor of that number.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include "TestKeys.h"

namespace {

// Each field's topic is an anchor that the manual holds once, and the heading there names the
// field: two controls that share a number by mistake open the other one's section.
TEST(ManualTopicsTest, EachTestValueOpensASectionThatNamesIt) {
    QFile file(QStringLiteral(VYR_SOURCE_DIR "/resources/help/VYRW.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString manual = QString::fromUtf8(file.readAll());
    for (const TestKey& key : TestKeys()) {
        if (key.help == 0) continue;
        const QString anchor = QStringLiteral("<a name=\"%1\"></a>").arg(key.help);
        const QString label = QString::fromUtf8(key.label.data(), static_cast<qsizetype>(key.label.size()));
        ASSERT_EQ(manual.count(anchor), 1) << key.help;
        const qsizetype at = manual.indexOf(anchor);
        const QString heading = manual.mid(at, manual.indexOf(QStringLiteral("</h"), at) - at);
        EXPECT_TRUE(heading.contains(label, Qt::CaseInsensitive))
            << key.key << " opens " << heading.toStdString();
    }
}

}  // namespace

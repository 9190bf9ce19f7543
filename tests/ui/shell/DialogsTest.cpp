// The about box and Qt's German texts.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "Startup.h"
#include "TAboutBox.h"

TEST(AboutBoxTest, ShowsDescriptionAndClosesWithOk) {
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(box.lbDescr->text(),
              QStringLiteral("Auswertung von Sauerstoff-\neintragsmessungen nach\n"
                             "DWA Merkblatt M 209,\nDIN EN 12255-15 und\nASCE Standard"));
    EXPECT_TRUE(box.lbDescr->font().bold());
    EXPECT_EQ(box.OKButton->text(), QStringLiteral("OK"));
    box.show();
    QTest::mouseClick(box.OKButton, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST(StartupTest, StandardButtonsSpeakGerman) {
    ASSERT_TRUE(InstallGermanTranslation(*QCoreApplication::instance()));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
}

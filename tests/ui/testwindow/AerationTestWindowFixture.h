#pragma once

#include <gtest/gtest.h>

#include <QLocale>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "AerationTestWindow.h"
#include "MeasurementFile.h"
#include "ScriptedDialogs.h"
#include "TestRecords.h"

// A shown, active test window with scripted dialogs and a scratch folder, as the tests of the
// test window use it.
class AerationTestWindowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_TRUE(dir.isValid());
        window = new AerationTestWindow;
        window->resize(1200, 800);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void TearDown() override { delete window.data(); }

    template <class T>
    T* find(const char* name) const {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QTableWidget* table() const { return find<QTableWidget>("GridSonden"); }
    // A measurement file of 60 model readings with the test data of the example test.
    QString vyrFile(const QString& name, double temperature = 12.3) {
        TDaten d = TypicalTestData();
        d.Temp = temperature;
        FillModelSeries(d, 60);
        d.E.Anf = 1;
        d.E.Ende = 60;
        const QString path = dir.filePath(name);
        EXPECT_TRUE(SaveToFile(path.toStdString(), d).ok());
        return path;
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    QPointer<AerationTestWindow> window;
};

#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <cmath>

#include "ScriptedDialogs.h"
#include "TEditFloat.h"
#include "TMDIChild.h"

// A shown document window under the German locale, with scripted dialogs.
class DocumentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QStandardPaths::setTestModeEnabled(true);
        child = new TMDIChild;
        child->show();
        child->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(child));
    }
    void TearDown() override { delete child.data(); }

    template <class T>
    T* find(const char* name) const {
        T* w = child->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    TEditFloat* floatField(const char* name) const { return find<TEditFloat>(name); }
    QSpinBox* spin(const char* name) const { return find<QSpinBox>(name); }
    QTableWidget* grid() const { return find<QTableWidget>("GridKonz"); }
    QString label(const char* name) const { return find<QLabel>(name)->text(); }
    QString cell(int row) const { return grid()->item(row - 1, 0)->text(); }

    // Writes a cell as the user does: select its row (committing the row left), set the text.
    void enterCell(int row, const QString& text) {
        grid()->setCurrentCell(row - 1, 0);
        grid()->item(row - 1, 0)->setText(text);
    }
    // Fills rows 1 … n and commits the last one by moving on.
    void enterSeries(const QStringList& texts) {
        for (int i = 0; i < texts.size(); ++i)
            enterCell(i + 1, texts[i]);
        grid()->setCurrentCell(texts.size() < 100 ? texts.size() : 0, 0);
    }
    // n noise-free values of a reaeration curve, one per minute, with German decimal commas.
    static QStringList ModelSeries(int n, double cs = 9, double c0 = 0.5, double kPerMinute = 0.08) {
        QStringList texts;
        for (int i = 0; i < n; ++i)
            texts.append(QLocale().toString(cs - (cs - c0) * std::exp(-kPerMinute * i), 'f', 6));
        return texts;
    }
    // Types into a float field and confirms with Enter.
    void typeAndEnter(const char* field, const QString& text) {
        TEditFloat* f = floatField(field);
        f->clear();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Return);
    }
    QAction* action(const char* name) const { return find<QAction>(name); }
    void showResult() { action("ViewResult")->trigger(); }

    ScriptedDialogs dialogs;
    QPointer<TMDIChild> child;
};

// What keeps both document windows readable and usable from the keyboard at any size: the order of
// the Tab key, notes that wrap, the probe table's columns, the charts' value range and the
// splitters that keep where the user put them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QValueAxis>
#include <algorithm>
#include <memory>

#include "AerationTestWindow.h"
#include "ChartSetup.h"
#include "ProbeTable.h"
#include "ScriptedDialogs.h"
#include "TMDIChild.h"
#include "TestRecords.h"

namespace {

// The object names of the widgets that Tab reaches one after the other from `first`; a field
// that takes several presses (the sections of a date) counts once.
QStringList TabWalk(QWidget* first, int presses) {
    first->setFocus();
    QStringList names{first->objectName()};
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString name = QApplication::focusWidget()->objectName();
        if (names.last() != name) names.append(name);
    }
    return names;
}

// Shows a window active at a size, as the frame's designed size gives it.
void ShowActive(QWidget& window) {
    window.resize(780, 520);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

const QStringList kStripKeys = {"edKennung", "edVolumen", "edTemp", "edLeitf"};

}  // namespace

// Tab goes through the strip as it is read, the first row left to right then the second, and
// then into the page.
TEST(AerationTestLayoutTest, TabGoesThroughTheStripRowByRowThenIntoThePage) {
    ScriptedDialogs dialogs;
    struct Case {
        const char* window;
        QStringList expected;
    };
    const Case cases[] = {
        {"test", kStripKeys + QStringList{"edLuftdruck", "edDatum", "edVersNr", "edLeistung", "edQLuft",
                                          "edHe", "edHoehe", "GridSonden"}},
        {"measurement", kStripKeys + QStringList{"edDatum", "edVersNr", "edLeistung", "edQLuft", "edHe",
                                                 "PageControl1Tabs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QWidget> window;
        if (QString::fromLatin1(c.window) == u"test") {
            window = std::make_unique<AerationTestWindow>();
        } else {
            auto child = std::make_unique<TMDIChild>();
            child->findChild<QTabWidget*>("PageControl1")->tabBar()->setObjectName("PageControl1Tabs");
            window = std::move(child);
        }
        ShowActive(*window);
        auto* kennung = window->findChild<QWidget*>("edKennung");
        ASSERT_NE(kennung, nullptr);
        const QStringList walked = TabWalk(kennung, 2 * static_cast<int>(c.expected.size()));
        EXPECT_EQ(walked.mid(0, c.expected.size()), c.expected);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A long note wraps in every notes box of both windows: it is read whole without scrolling sideways.
TEST(AerationTestLayoutTest, LongNotesWrapInEveryNotesBox) {
    AerationTestWindow test;
    TMDIChild measurement;
    const QString note = QStringLiteral("Sonde SN-123456789012 weicht um 12 % vom Mittel ab, ") +
                         QString(60, u'x') + QStringLiteral(" und noch viel mehr Text");
    for (QPlainTextEdit* box : {test.findChild<QPlainTextEdit*>("KommentarVersuch"),
                                test.findChild<QPlainTextEdit*>("KommentarSonde"),
                                measurement.findChild<QPlainTextEdit*>("Kommentar")}) {
        ASSERT_NE(box, nullptr);
        SCOPED_TRACE(box->objectName().toStdString());
        // The box by itself, at the width that a narrow window leaves it.
        QWidget* parent = box->parentWidget();
        box->setParent(nullptr);
        box->setMaximumHeight(QWIDGETSIZE_MAX);
        box->show();
        box->resize(180, 200);
        box->setPlainText(note);
        QApplication::processEvents();
        EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
        EXPECT_NE(box->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_GT(box->document()->firstBlock().layout()->lineCount(), 2);
        box->hide();
        box->setParent(parent);
    }
}

// The probe table's columns are as wide as what they show: a name of twenty characters and the
// interval column stand whole, and the name is also its cell's tool tip.
TEST(AerationTestLayoutTest, ProbeColumnsFitTheirContent) {
    ScriptedDialogs dialogs;
    AerationTestWindow window;
    ShowActive(window);
    MultiProbeTest t = ModelTest(3, 60);
    t.probes[1].name = "SN-123456789012-Tank";
    window.SetTest(t, false);
    auto* table = window.findChild<QTableWidget*>("GridSonden");
    ASSERT_NE(table, nullptr);
    const QFontMetrics metrics(table->font());
    for (int column : {int(ProbeTable::Name), int(ProbeTable::KLA20)}) {
        SCOPED_TRACE(column);
        for (int row = 0; row < table->rowCount(); ++row)
            EXPECT_GE(table->columnWidth(column),
                      metrics.horizontalAdvance(table->item(row, column)->text()) +
                          (column == ProbeTable::Name ? 16 : 0));
    }
    EXPECT_EQ(table->item(1, ProbeTable::Name)->toolTip(), QStringLiteral("SN-123456789012-Tank"));
    // A long position stays narrower and is read whole in its tool tip.
    t.probes[2].position = std::string(60, 'p');
    window.SetTest(t, false);
    EXPECT_LT(table->columnWidth(ProbeTable::Position), metrics.horizontalAdvance(QString(60, u'p')));
    EXPECT_EQ(table->item(2, ProbeTable::Position)->toolTip(), QString(60, u'p'));
}

// A reading below 0 lies within the chart of all probes.
TEST(AerationTestLayoutTest, ProbesChartHoldsReadingsBelowZero) {
    ScriptedDialogs dialogs;
    AerationTestWindow window;
    ShowActive(window);
    MultiProbeTest t = ModelTest(2, 60);
    t.probes[0].values[0] = -0.8;
    window.SetTest(t, false);
    QChart* chart = nullptr;
    for (QChartView* view : window.findChildren<QChartView*>())
        if (view->chart()->objectName() == u"ChartSonden") chart = view->chart();
    ASSERT_NE(chart, nullptr);
    EXPECT_LE(LeftAxis(*chart)->min(), -0.8);
    double highest = 0;
    for (const ProbeSeries& p : t.probes)
        for (double v : p.values)
            highest = std::max(highest, v);
    EXPECT_GE(LeftAxis(*chart)->max(), highest);
}

// Each divider between the charts and the table opens where the user last dragged it.
TEST(AerationTestLayoutTest, DraggedSplittersKeepTheirPlaceInTheNextWindow) {
    ScriptedDialogs dialogs;
    QList<QList<int>> dragged;
    const QStringList names = {"SplitterVersuch", "SplitterDiagramme"};
    {
        AerationTestWindow window;
        ShowActive(window);
        for (const QString& name : names) {
            auto* splitter = window.findChild<QSplitter*>(name);
            ASSERT_NE(splitter, nullptr) << name.toStdString();
            // The first divider dragged by 40 pixels, as the mouse does.
            QSplitterHandle* handle = splitter->handle(1);
            const QPoint grip = handle->rect().center();
            const QPoint step = splitter->orientation() == Qt::Vertical ? QPoint(0, 40) : QPoint(40, 0);
            const QList<int> before = splitter->sizes();
            QMouseEvent press(QEvent::MouseButtonPress, grip, handle->mapToGlobal(grip), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &press);
            QMouseEvent move(QEvent::MouseMove, grip + step, handle->mapToGlobal(grip + step), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, grip + step, handle->mapToGlobal(grip + step),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &release);
            ASSERT_NE(splitter->sizes(), before) << name.toStdString();
            dragged.append(splitter->sizes());
        }
    }
    AerationTestWindow next;
    ShowActive(next);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(next.findChild<QSplitter*>(names[i])->sizes(), dragged[i]) << names[i].toStdString();

    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "KQ", "VYR");
    settings.remove("Splitter");
}

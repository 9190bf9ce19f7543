/*
 * Builds the two evaluation columns of the side panel, a tab bar and a check box, and lets Arrange
 * decide which of them are visible. The own column holds a heading, the cs20 entry row and the
 * summary panel. The ASCE column holds a heading and its panel. Visibility depends on three pieces
 * of state: the check box, roomForColumns_ and the tab bar's current index. Arrange runs once at
 * construction and again after each change to any of them.
 */
#include "SummaryArea.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include "AsceSummaryPanel.h"
#include "FormControls.h"
#include "LocalNumbers.h"
#include "TEditFloat.h"
#include "TestKeys.h"
#include "TestSummaryPanel.h"

namespace {

// The same two strings serve as tab texts and as column headings, so a tab and the heading that
// replaces it read alike.
const QString kOwnHeading = QStringLiteral("Versuch");
const QString kAsceHeading = QStringLiteral("ASCE/EWRI 2-06");

// Fixing each column at ColumnWidth makes two columns side by side take exactly ColumnsWidth (2 ×
// 264 + 6 = 534 px) with the spacing set in the constructor.
QWidget* NewColumn(QWidget* parent) {
    auto* column = new QWidget(parent);
    column->setFixedWidth(SummaryArea::ColumnWidth);
    auto* box = new QVBoxLayout(column);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(6);
    return column;
}

}  // namespace

SummaryArea::SummaryArea(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlAuswertungen"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);

    sideBySide_ = new QCheckBox(QStringLiteral("Nebeneinander"), this);
    sideBySide_->setObjectName(QStringLiteral("cbNebeneinander"));
    SetHint(
        sideBySide_,
        QStringLiteral("Beide Auswertungen nebeneinander zeigen, wo das Fenster breit genug ist\r\n(sonst "
                       "als Register)"));
    // The check box gets a copy of the area's font with bold cleared, so it reads plain whatever
    // weight the area inherits.
    QFont plain = font();
    plain.setBold(false);
    sideBySide_->setFont(plain);
    box->addWidget(sideBySide_, 0, Qt::AlignRight);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("tabAuswertung"));
    tabs_->addTab(kOwnHeading);
    tabs_->addTab(kAsceHeading);
    tabs_->setTabToolTip(0, QStringLiteral("Auswertung des Versuchs"));
    tabs_->setTabToolTip(1, QStringLiteral("Auswertung nach ASCE/EWRI 2-06"));
    // Without a base line and without expanding, the tabs keep the width of their texts.
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    box->addWidget(tabs_);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(ColumnSpacing);
    box->addLayout(columns);

    // The program's own evaluation: cs20 stands beside it, not in the strip.
    ownColumn_ = NewColumn(this);
    // The cast holds because NewColumn always installs a QVBoxLayout on the column.
    auto* own = static_cast<QVBoxLayout*>(ownColumn_->layout());
    ownHeading_ = NewLabel(QStringLiteral("lbVersuch"), kOwnHeading, ownColumn_);
    own->addWidget(ownHeading_);
    // Relies on the key table holding "CS"; label, field and unit all take their names and texts
    // from that key.
    const TestKey& csKey = *FindTestKey("CS");
    auto* cs = new QHBoxLayout;
    csField_ = NewFloatField(FromUtf8View(csKey.field), ownColumn_);
    SetHint(csField_, FromUtf8View(csKey.hint), csKey.help);
    cs->addWidget(NewLabel(FromUtf8View(csKey.labelName), FromUtf8View(csKey.label), ownColumn_));
    cs->addWidget(csField_);
    cs->addWidget(NewLabel(FromUtf8View(csKey.unitName), FromUtf8View(csKey.unit), ownColumn_));
    cs->addStretch(1);
    own->addLayout(cs);
    summaryPanel_ = new TestSummaryPanel(ownColumn_);
    own->addWidget(summaryPanel_);
    own->addStretch(1);
    columns->addWidget(ownColumn_, 0, Qt::AlignTop);

    asceColumn_ = NewColumn(this);
    auto* asce = static_cast<QVBoxLayout*>(asceColumn_->layout());
    asceHeading_ = NewLabel(QStringLiteral("lbAsce"), kAsceHeading, asceColumn_);
    asce->addWidget(asceHeading_);
    ascePanel_ = new AsceSummaryPanel(asceColumn_);
    asce->addWidget(ascePanel_);
    asce->addStretch(1);
    columns->addWidget(asceColumn_, 0, Qt::AlignTop);
    // The trailing stretch takes any spare width, so the fixed-width columns stay packed to the
    // left.
    columns->addStretch(1);

    connect(tabs_, &QTabBar::currentChanged, this, &SummaryArea::Arrange);
    // Arrange runs before the signal, so a listener already sees the new layout.
    connect(sideBySide_, &QCheckBox::toggled, this, [this](bool sideBySide) {
        Arrange();
        emit sideBySideChosen(sideBySide);
    });
    // At first the box is unchecked and there is room, so this shows the tab bar with tab 0, the
    // own evaluation.
    Arrange();
}

bool SummaryArea::SideBySide() const {
    return sideBySide_->isChecked();
}

void SummaryArea::SetSideBySide(bool sideBySide) {
    // The blocker keeps toggled from reaching the lambda, so no sideBySideChosen is emitted;
    // Arrange must therefore be called here.
    const QSignalBlocker quiet(sideBySide_);
    sideBySide_->setChecked(sideBySide);
    Arrange();
}

void SummaryArea::SetRoomForColumns(bool room) {
    // Reporting the same room again changes nothing, so the layout is not redone.
    if (room == roomForColumns_) return;
    roomForColumns_ = room;
    Arrange();
}

// Checked but without room gives false: the tabs show, yet the user's choice is kept, and the
// columns return once SetRoomForColumns(true) arrives.
bool SummaryArea::ShowsColumns() const {
    return SideBySide() && roomForColumns_;
}

// Side by side, each column has its heading; as tabs, the tab names the one shown.
void SummaryArea::Arrange() {
    const bool both = ShowsColumns();
    tabs_->setVisible(!both);
    ownHeading_->setVisible(both);
    asceHeading_->setVisible(both);
    // In tab mode with index 1, only the ASCE column shows. In column mode the index is ignored
    // but kept, so falling back to tabs shows the same tab as before.
    ownColumn_->setVisible(both || tabs_->currentIndex() == 0);
    asceColumn_->setVisible(both || tabs_->currentIndex() == 1);
}

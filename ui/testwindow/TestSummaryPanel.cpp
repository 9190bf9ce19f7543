#include "TestSummaryPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "FormControls.h"
#include "LocalNumbers.h"
#include "ShownMessages.h"

namespace {

struct SummaryRow {
    const char* caption;  // rich text
    const char* name;     // of the value label
    const char* unit;
    const char* hint;
};

const SummaryRow kRows[TestSummaryPanel::RowCount] = {
    {"Ausgewertet", "vlSonden", "", "Sonden mit Ergebnis, die in das Ergebnis des Versuchs eingehen"},
    {"α·k<sub>L</sub>a<sub>20</sub> Mittel", "vlKla20Mw", "1/h",
     "Mittelwert von α·kLa20 über die ausgewerteten Sonden"},
    {"95 %-Bereich", "vlKla20Vb", "1/h",
     "Vertrauensbereich des Mittelwerts:\r\nMittel ± t(0,975; k − 1) · s / √k (ab 2 Sonden)"},
    {"Std.-abw. s", "vlKla20S", "1/h", "Standardabweichung von α·kLa20 über die Sonden (Teiler k − 1)"},
    {"Var.-koeff. VK", "vlKla20Vk", "%", "Standardabweichung im Verhältnis zum Mittelwert"},
    {"α·SOTR", "vlSotr", "kg/h", "Sauerstoffeintrag unter Standardbedingungen:\r\nMittel über die Sonden"},
    {"α·SSOTR", "vlSsotr", "g/(m³*m)", "Spezifischer Sauerstoffeintrag\r\nunter Standardbedingungen"},
    {"α·SSOTE", "vlSsote", "%/m",
     "Prozentuale Sauerstoffausnutzung\r\nunter Standardbedingungen (SSOTR / 2,99)"},
    {"α·SAE", "vlSae", "kg/kWh", "Sauerstoffertrag unter Standardbedingungen"},
};

QString Fixed(const std::optional<double>& v, int decimals) {
    return v ? FormatLocalFixed(*v, 0, decimals) : QStringLiteral("-");
}

}  // namespace

TestSummaryPanel::TestSummaryPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlVersuch"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    panel->setFrameShadow(QFrame::Plain);
    panel->setAutoFillBackground(true);
    QPalette grey = panel->palette();
    grey.setColor(QPalette::Window, QColor(240, 240, 240));
    panel->setPalette(grey);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < RowCount; ++i) {
        const SummaryRow& row = kRows[i];
        auto* caption = new QLabel(QString::fromUtf8(row.caption), panel);
        caption->setTextFormat(Qt::RichText);
        SetHint(caption, QString::fromUtf8(row.hint));
        values_[i] = NewLabel(QString::fromUtf8(row.name), QStringLiteral("-"), panel,
                              Qt::AlignRight | Qt::AlignVCenter);
        SetHint(values_[i], QString::fromUtf8(row.hint));
        grid->addWidget(caption, i, 0);
        grid->addWidget(values_[i], i, 1);
        grid->addWidget(NewLabel(QString(), QString::fromUtf8(row.unit), panel), i, 2);
    }
    grid->setColumnStretch(0, 1);
    box->addWidget(panel);

    KommentarVersuch = new QPlainTextEdit(this);
    KommentarVersuch->setObjectName(QStringLiteral("KommentarVersuch"));
    KommentarVersuch->setReadOnly(true);
    SetHint(KommentarVersuch, QStringLiteral("Hinweise zum Versuch"), 1304);
    QPalette notes = KommentarVersuch->palette();
    notes.setColor(QPalette::Base, QColor(240, 240, 240));
    notes.setColor(QPalette::Text, Qt::red);
    KommentarVersuch->setPalette(notes);
    KommentarVersuch->setMinimumHeight(60);
    KommentarVersuch->setMaximumHeight(110);
    box->addWidget(KommentarVersuch);
}

void TestSummaryPanel::ShowSummary(const TestSummary& s, std::size_t probeCount) {
    values_[0]->setText(QStringLiteral("%1 von %2").arg(s.probes).arg(probeCount));
    values_[1]->setText(Fixed(s.kLa20Mean, 2));
    values_[2]->setText(s.kLa20Ci95 ? FormatLocalFixed(s.kLa20Ci95->first, 0, 2) + QStringLiteral(" … ") +
                                          FormatLocalFixed(s.kLa20Ci95->second, 0, 2)
                                    : QStringLiteral("-"));
    values_[3]->setText(Fixed(s.kLa20Sd, 3));
    values_[4]->setText(s.kLa20Cv ? FormatLocalFixed(*s.kLa20Cv * 100, 0, 1) : QStringLiteral("-"));
    values_[5]->setText(Fixed(s.SOTR, 1));
    values_[6]->setText(Fixed(s.SSOTR, 2));
    values_[7]->setText(Fixed(s.SSOTE, 2));
    values_[8]->setText(Fixed(s.SAE, 2));
    KommentarVersuch->setPlainText(ShownTexts(s.notes).join(QLatin1Char('\n')));
}

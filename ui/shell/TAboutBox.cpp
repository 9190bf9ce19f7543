/*
 * Builds the modal, fixed-size about dialog. A light panel stacks the program icon, the name, the
 * version and the fixed description. Below it sits a centred OK button that accepts the dialog.
 * The name and version labels are left empty here, and the frame sets their text before each
 * exec().
 */
#include "TAboutBox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "AppIcons.h"

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Info"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    // Without auto-fill the panel would not paint the light Window colour set in its palette.
    panel->setAutoFillBackground(true);
    QPalette light = panel->palette();
    light.setColor(QPalette::Window, QColor(0xf7, 0xfa, 0xfc));
    panel->setPalette(light);

    ProgramIcon = new QLabel(panel);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setPixmap(AppIcon(AppIconKind::Program).pixmap(64, 64));
    ProgramIcon->setAlignment(Qt::AlignCenter);

    lbAppName = new QLabel(panel);
    lbAppName->setObjectName(QStringLiteral("lbAppName"));
    QFont nameFont = lbAppName->font();
    nameFont.setBold(true);
    // The name is bold at 2.2 times the panel's default point size.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 2.2);
    lbAppName->setFont(nameFont);
    lbAppName->setAlignment(Qt::AlignCenter);

    lbVersion = new QLabel(panel);
    lbVersion->setObjectName(QStringLiteral("lbVersion"));
    lbVersion->setAlignment(Qt::AlignCenter);

    lbDescr = new QLabel(panel);
    lbDescr->setObjectName(QStringLiteral("lbDescr"));
    QFont descrFont = lbDescr->font();
    descrFont.setBold(true);
    lbDescr->setFont(descrFont);
    lbDescr->setAlignment(Qt::AlignCenter);
    // The explicit line breaks keep the description a narrow centred column instead of letting it
    // widen the dialog.
    lbDescr->setText(
        QStringLiteral("Auswertung von Sauerstoff-\n"
                       "eintragsmessungen nach\n"
                       "DWA Merkblatt M 209,\n"
                       "DIN EN 12255-15 und\n"
                       "ASCE Standard"));

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(24, 18, 24, 18);
    panelLayout->setSpacing(8);
    panelLayout->addWidget(ProgramIcon);
    panelLayout->addWidget(lbAppName);
    panelLayout->addWidget(lbVersion);
    panelLayout->addSpacing(8);
    panelLayout->addWidget(lbDescr);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // As the default button, OK is pressed by Enter.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // Equal stretches on both sides keep the button centred.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    // SetFixedSize ties the dialog's size to the layout's size hint. The user cannot resize it,
    // and it follows the name and version texts set later.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

/*
 * Sets the application's look: the Fusion style, a fixed blue-grey palette with grey text for
 * disabled widgets, and a style sheet read from the resources. IcebergWorkspaceColor returns a
 * fixed colour for the document area.
 */
#include "IcebergStyle.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QPalette>
#include <QStyleFactory>

void ApplyIcebergClassico(QApplication& app) {
    // If Fusion cannot be created, the current style stays, but the palette and the sheet are
    // still applied.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);

    QPalette pal;
    const QColor text(0x1e, 0x2b, 0x38);
    pal.setColor(QPalette::Window, QColor(0xe8, 0xed, 0xf2));
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::AlternateBase, QColor(0xf1, 0xf5, 0xf9));
    pal.setColor(QPalette::ToolTipBase, QColor(0xf7, 0xfa, 0xfc));
    pal.setColor(QPalette::ToolTipText, text);
    pal.setColor(QPalette::PlaceholderText, QColor(0x87, 0x96, 0xa5));
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Button, QColor(0xdf, 0xe6, 0xed));
    pal.setColor(QPalette::ButtonText, text);
    pal.setColor(QPalette::BrightText, Qt::white);
    pal.setColor(QPalette::Light, Qt::white);
    pal.setColor(QPalette::Midlight, QColor(0xee, 0xf2, 0xf6));
    pal.setColor(QPalette::Mid, QColor(0xb4, 0xc0, 0xcc));
    pal.setColor(QPalette::Dark, QColor(0x8c, 0x9a, 0xa8));
    pal.setColor(QPalette::Shadow, QColor(0x5a, 0x66, 0x72));
    pal.setColor(QPalette::Highlight, QColor(0x4a, 0x7a, 0xa6));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::Link, QColor(0x2f, 0x6e, 0xa3));
    const QColor disabledText(0x8e, 0x9a, 0xa6);
    // The colours set above apply to every colour group; these four lines then override only the
    // disabled group.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    pal.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    pal.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0xa9, 0xb8, 0xc6));
    app.setPalette(pal);

    QFile sheet(QStringLiteral(":/vyr/style/iceberg.qss"));
    // If the resource cannot be opened, no style sheet is set and nothing is reported.
    if (sheet.open(QIODevice::ReadOnly)) app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

QColor IcebergWorkspaceColor() {
    return QColor(0x9a, 0xab, 0xbc);
}

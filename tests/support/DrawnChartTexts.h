#pragma once

#include <QChart>
#include <QGraphicsTextItem>
#include <QStringList>

// The texts that a chart draws (title, axis titles and labels, legend entries), as they stand on
// screen: Qt Charts draws each through a text item that reads its text as rich text.
inline QStringList DrawnChartTexts(const QChart& chart) {
    QStringList texts;
    QList<const QGraphicsItem*> items{&chart};
    while (!items.isEmpty()) {
        const QGraphicsItem* item = items.takeFirst();
        if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item))
            texts.append(text->toPlainText());
        for (const QGraphicsItem* child : item->childItems())
            items.append(child);
    }
    return texts;
}

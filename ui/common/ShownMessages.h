#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "Message.h"
#include "MessageText.h"

// A message of the core worded for a control of a window.
inline QString ShownText(const Message& message) {
    return QString::fromStdString(MessageText(message));
}

// Each message worded, in order.
inline QStringList ShownTexts(const std::vector<Message>& messages) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(messages.size()));
    for (const Message& m : messages)
        texts.append(ShownText(m));
    return texts;
}

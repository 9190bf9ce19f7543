#pragma once

#include <QByteArray>
#include <QString>

// Where the user put the dividers of a window's splitters, in the per-user settings (organisation
// "KQ", application "VYR"): "Splitter/<name>" holds the state of the splitter of that object name
// as the splitter writes it. Without a stored state, or without readable settings, it is empty.
class SplitterStore {
  public:
    static QByteArray state(const QString& splitterName);
    static void setState(const QString& splitterName, const QByteArray& state);
};

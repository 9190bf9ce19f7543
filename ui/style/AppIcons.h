#pragma once

#include <QIcon>

// The pictures of the frame's commands and the program's own picture, drawn at any size.
enum class AppIconKind {
    Program,
    FileNew,
    FileOpen,
    FileSave,
    EditCut,
    EditCopy,
    EditPaste,
    WindowCascade,
    WindowTileHorizontal,
    WindowTileVertical,
    PrintGraph,
    PrintList,
    PreviewGraph,
    PreviewList,
};

QIcon AppIcon(AppIconKind kind);

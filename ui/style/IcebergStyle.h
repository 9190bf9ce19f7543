#pragma once

class QApplication;
class QColor;

// The visual style "Iceberg Classico": Fusion with a light, cool blue-grey palette.
void ApplyIcebergClassico(QApplication& app);

// The colour behind the document windows of the frame.
QColor IcebergWorkspaceColor();

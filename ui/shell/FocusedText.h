#pragma once

// The standard cut and copy of the focused text: an entry field (also the editor of a spin,
// date or combo field), a text box or a notes box. Nothing happens for any other control.
void CutFocusedText();
void CopyFocusedText();

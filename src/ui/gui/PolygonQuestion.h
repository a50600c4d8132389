#pragma once

class IniFile;
class QWidget;

// The question whether to finish the polygon: no owner window, kept above `above`.
// True when the user answers Yes.
bool AskClosePolygon(const IniFile& langIni, QWidget* above);

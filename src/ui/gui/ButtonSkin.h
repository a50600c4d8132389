#pragma once

#include <QString>

class IniFile;
class ResourceModule;
class QWidget;
class TButtonImage;

// Loads the button's pictures "RES_<group>_<caption>_HOVER/_ON/_OFF" (else without the
// group; their @2x twins on a screen of device pixel ratio above 1) and its hint from lang.ini.
// Returns true when at least one picture was found.
bool BindButtonSkin(TButtonImage& button, const ResourceModule& module, const IniFile& langIni,
                    const QString& group);

// Skins every image button under `window` whose caption is set, in creation order.
void SkinWindowButtons(QWidget& window, const ResourceModule& module, const IniFile& langIni,
                       const QString& group);

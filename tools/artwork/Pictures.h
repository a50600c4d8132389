#pragma once

// The drawers behind DrawPicture, grouped by what they draw.
#include <QImage>
#include <QRect>
#include <QString>

#include <string>

namespace artwork {

// Backgrounds.cpp: whole windows and their stored pictures.
QImage DrawIntro();
const QImage& EditorBack();     // RES_EDITMAIN_BACK
const QImage& ElementsBack();   // FELGI_BACK
const QImage& ColourBack();     // COLOR_BACK
const QImage& TextEditorBack(); // NAPIS_BACK
// A piece the editor's background is put together from (RES_EDITMAIN_BACK_*); null when the
// name is not one.
QImage EditorBackPiece(const std::string& name);
QImage DrawHueBar(int width, int height);
// A piece of a window background: what a button placed at rect covers.
QImage Crop(const QImage& back, const QRect& rect);

// Controls.cpp: slider tracks and the knobs and markers with alpha.
QImage DrawSliderTrack(int width, int height, bool softness);
QImage DrawVolumeTrack(int width, int height);
QImage DrawKnob(const QString& name, int width, int height);

// Buttons.cpp: every image button; a null image when the name is not a button.
QImage DrawButton(const QString& name, int width, int height);

} // namespace artwork

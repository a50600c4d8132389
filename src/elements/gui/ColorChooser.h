#pragma once

#include "elements/ColourField.h"
#include "elements/gui/ToolWindow.h"

#include <QImage>

#include <vector>

struct TColourState;

// The colour chooser: hue bar, colour field and swatch. It edits the record ColourTarget
// points at, and writes it only on OK.
class TColorChooser : public ToolWindow {
    Q_OBJECT
public:
    TColorChooser(EditorState& state, const IniFile& langIni, const ResourceModule& resources);

    // Shows the target record: its colour, its hue and both markers.
    void LoadSettings();
    // Renders the field from ChooserHue and takes the swatch from under the field marker.
    void RenderColors();
    // Pointer moves, in the coordinates of the control they happen over.
    void Image2MouseMove(Qt::MouseButtons buttons, QPoint p); // hue bar
    void Image4MouseMove(Qt::MouseButtons buttons, QPoint p); // hue marker
    void Image3MouseMove(Qt::MouseButtons buttons, QPoint p); // colour field
    void Image5MouseMove(Qt::MouseButtons buttons, QPoint p); // field marker
    void ButtonImage1Click();                                 // OK
    void ButtonImage2Click();                                 // CANCEL

    FieldRgb ChooserHue{0, 0, 0};
    FieldRgb SwatchColour() const { return swatch_; }
    const std::vector<uint8_t>& Field() const { return field_; }

    QLabel *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr, *Image4 = nullptr,
           *Image5 = nullptr;
    QLabel* Label1 = nullptr;
    TButtonImage *ButtonImage1 = nullptr, *ButtonImage2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void setSwatch(FieldRgb colour);

    QImage hueBar_;
    std::vector<uint8_t> field_;
    FieldRgb swatch_{0, 0, 0};
};

#pragma once

#include <QImage>
#include <QString>

#include <memory>

// The picture an element shows, kept with the element so that a project file can carry it
// and reopen anywhere: a catalogue picture with its grey version, or a rendered text.
struct ElementArt {
    QImage Picture; // ARGB32; for a text, black lettering on white (drawn as a mask)
    QImage Grey;    // the version recolouring shows; null when there is none
    bool Text = false;
    QString TextString; // a text's words, font family and point size
    QString Font;
    int FontSize = 0;
};
using ElementArtPtr = std::shared_ptr<const ElementArt>;

#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Size of a rendered text at a font size: its advance width and line height in pixels.
struct TextExtent {
    int Width = 0;
    int Height = 0;
};

// The largest font size, counted up from 2 one step at a time, at which the text still fits
// a side x side picture. `measure` measures the text at a size.
int FitFontSize(const std::function<TextExtent(int size)>& measure, int side = 512);

// The font families as the text editor lists them: each once, without the foundry that Qt
// adds in brackets to tell same-named families apart, sorted without regard to case.
QStringList FontFamilyChoices(const QStringList& families);
// Where the list starts: DejaVu Sans when it is there, else the desktop's default family,
// else the first entry.
int DefaultFontIndex(const QStringList& choices, const QString& desktopDefault);

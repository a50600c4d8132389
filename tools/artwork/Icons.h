#pragma once

// Every icon the pictures use, drawn from the icon font or as vectors.
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace artwork {

enum class Icon {
    // from the icon font
    FolderOpen,
    Picture,
    Trash,
    Eraser,
    Move,
    Scale,
    Rotate,
    Brush,
    Save,
    SaveProject,
    FitWheel,
    Print,
    Zoom,
    Hand,
    Play,
    Stop,
    Pause,
    Next,
    Help,
    Camera,
    Font,
    Flag,
    Check,
    Cross,
    Volume,
    ChevronUp,
    ChevronDown,
    Music,
    Eye,
    Undo,
    Redo,
    // drawn by hand
    Mirror,
    ClosePhoto,
    AreaNew,
    AreaAdd,
    AreaSubtract,
    Spray,
    Level,
    Palette,
    Rim,
    Brow,
    Sticker,
    Corners,
    Opacity,
    TintWindow,
    Minimise,
    Close,
    OneToOne,
    FitView, // four corners: the whole photo in view
    BrushSize,
    BrushSoftness,
    AddRim,
    AddSticker,
    AddBrow,
    AddText,
    Selection,
    Car,
    Fill,
    SmartSelect, // a car found inside a dragged frame
};

// Draws the icon centred in box, as large as fits, in colour; shadow adds a soft drop shadow.
// The icon's outline fitted into box, for drawing with a pen of one's own.
QPainterPath IconPath(Icon icon, const QRectF& box);

void DrawIcon(QPainter& p, Icon icon, const QRectF& box, const QColor& colour, bool shadow = true);

} // namespace artwork

#pragma once

#include <QCursor>

#include <array>
#include <optional>
#include <string>

// Cursors by index 0..32, loaded from data/cursors/<n>.ico. Index 0 replaces the default
// cursor, 32 is the cursor of every window, 1..31 are the drawing panel's mode cursors. On a
// screen of device pixel ratio above 1 the twins <n>@2x.ico are taken where present.
class CursorTable {
public:
    static constexpr int Count = 33;

    void Load(const std::string& cursorDir, qreal devicePixelRatio = 1);
    // The cursor at `index`, or the default cursor when that slot is empty.
    QCursor Cursor(int index) const;
    bool Has(int index) const;

private:
    std::array<std::optional<QCursor>, Count> slots_;
    QCursor default_{Qt::ArrowCursor};
};

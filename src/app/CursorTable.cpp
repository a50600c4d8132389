/*
 * Loads numbered .ico cursors from a directory, rejecting any picture wider or taller than 256
 * pixels or one that fails to decode. Slot 0 replaces the default cursor, and Cursor returns that
 * default for an empty, zero or out-of-range index.
 */
#include "app/CursorTable.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>

namespace {
// A cursor picture is small; anything else is not a cursor.
std::optional<QCursor> loadCursor(const QString& path) {
    QImageReader reader(path);
    const QSize size = reader.size();
    // The size comes from the image header before decoding, so an oversized file is never decoded.
    if (!size.isValid() || size.width() > 256 || size.height() > 256) return std::nullopt;
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return QCursor(QPixmap::fromImage(image)); // hot spot at the centre
}
} // namespace

void CursorTable::Load(const std::string& cursorDir) {
    for (int n = 0; n < Count; ++n) {
        const QString path = QString::fromStdString(cursorDir) + QString::number(n) + ".ico";
        // A missing file leaves its slot unchanged, but a file that exists and fails to load
        // empties it.
        if (!QFile::exists(path)) continue;
        std::optional<QCursor> cursor = loadCursor(path);
        if (n == 0) {
            // A broken file 0 sets the default back to the arrow.
            default_ = cursor.value_or(QCursor(Qt::ArrowCursor));
        } else {
            slots_[n] = cursor;
        }
    }
}

bool CursorTable::Has(int index) const {
    return index > 0 && index < Count && slots_[index].has_value();
}

QCursor CursorTable::Cursor(int index) const {
    return Has(index) ? *slots_[index] : default_;
}

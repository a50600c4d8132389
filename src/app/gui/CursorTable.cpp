#include "app/gui/CursorTable.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>

namespace {
// A cursor picture is small; anything else is not a cursor.
std::optional<QCursor> loadCursor(const QString& path, int scale) {
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > 256 || size.height() > 256) return std::nullopt;
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    QPixmap picture = QPixmap::fromImage(image);
    picture.setDevicePixelRatio(scale);
    // The hot spot is the centre. Qt's X11 back end hands it to the server as it stands, beside
    // the image's device pixels; the other back ends take it in logical pixels.
    const bool devicePixels = QGuiApplication::platformName() == QLatin1String("xcb");
    const int spot = image.width() / 2 / (devicePixels ? 1 : scale);
    return QCursor(picture, spot, spot);
}

QString pathOf(const std::string& cursorDir, int n, const char* suffix) {
    return QString::fromStdString(cursorDir) + QString::number(n) + suffix + ".ico";
}
} // namespace

void CursorTable::Load(const std::string& cursorDir, qreal devicePixelRatio) {
    for (int n = 0; n < Count; ++n) {
        const QString path = pathOf(cursorDir, n, "");
        if (!QFile::exists(path)) continue;
        const QString twin = pathOf(cursorDir, n, "@2x");
        std::optional<QCursor> cursor;
        if (devicePixelRatio > 1 && QFile::exists(twin)) cursor = loadCursor(twin, 2);
        if (!cursor) cursor = loadCursor(path, 1);
        if (n == 0) {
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

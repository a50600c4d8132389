/*
 * Helps a text element choose its font. It finds the size at which a text fills a square picture,
 * and it builds a family list, deduplicated and sorted, together with its starting entry.
 */
#include "elements/NapisFit.h"

#include <QRegularExpression>

#include <algorithm>

int FitFontSize(const std::function<TextExtent(int size)>& measure, int side) {
    // A text that never outgrows the picture (no glyphs at all) stops at a sane size.
    constexpr int LargestSize = 4096;
    // Returns the size one below the first that overflows. If size 40 is the first too high or too
    // wide, 39 comes back. If size 2 already overflows, the result is 1. If no size overflows, it
    // is 4095.
    int size = 2;
    for (; size < LargestSize; ++size) {
        const TextExtent e = measure(size);
        if (e.Height > side || e.Width > side) break;
    }
    return size - 1;
}

QStringList FontFamilyChoices(const QStringList& families) {
    // Matches a trailing bracketed part and the spaces around it.
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*$"));
    QStringList out;
    for (QString family : families) {
        family.remove(foundry);
        family = family.trimmed();
        // Names that differ only in case count as one, and the spelling met first is kept.
        if (!family.isEmpty() && !out.contains(family, Qt::CaseInsensitive)) out.append(family);
    }
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return out;
}

int DefaultFontIndex(const QStringList& choices, const QString& desktopDefault) {
    for (const QString& wanted : {QStringLiteral("DejaVu Sans"), desktopDefault}) {
        const auto found = std::find_if(choices.begin(), choices.end(), [&](const QString& c) {
            return QString::compare(c, wanted, Qt::CaseInsensitive) == 0;
        });
        // An empty desktop default never matches. With neither name found, the first entry is
        // used, or -1 for an empty list.
        if (!wanted.isEmpty() && found != choices.end()) return int(found - choices.begin());
    }
    return choices.isEmpty() ? -1 : 0;
}

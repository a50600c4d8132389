#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace content {

// Small seeded generator: std distributions differ between libraries, this does not.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    double Unit() { return double(Next() >> 11) / double(1ull << 53); } // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint64_t state_;
};

// One catalogue picture: the full picture is a power-of-two canvas with the motif of
// usefulWidth x usefulHeight centred in it.
struct CataloguePicture {
    QString name;
    int usefulWidth;
    int usefulHeight;
    int canvasWidth;
    int canvasHeight;
    std::function<void(QImage& canvas)> draw; // draws the colour version, alpha around it
    // A light rendering of the same shape for the grey version, where the colour version is
    // too dark to be tinted; empty: the grey version is derived from the colour one.
    std::function<void(QImage& canvas)> drawGray = {};
};

struct CatalogueGroup {
    QString folder; // as listed in data/data.ini
    bool withGray;  // stickers and brows carry a grey version for recolouring
    std::vector<CataloguePicture> pictures;
};

std::vector<CataloguePicture> Rims();
// The face of rim number index (0-based) cropped to its useful square, for the photos.
QImage RimFace(int index);
std::vector<CataloguePicture> Stickers();
std::vector<CataloguePicture> Brows();

// The three sample photos: file name, the finished picture and where the car is in it
// (white on black: the car's own pixels, wheels and glass included, for the tests).
// A wheel as drawn, face-on: centre, tyre radius and the radius of the rim's lip, pixels.
struct SampleWheel {
    double cx, cy, tyre, rim;
};
struct SamplePhoto {
    QString file;
    QImage image;
    QImage carMask;
    std::vector<SampleWheel> wheels;
};
std::vector<SamplePhoto> SamplePhotos();

// 16-bit stereo PCM at 44.1 kHz, written as a WAV file.
struct Track {
    QString name;
    QString title;
    std::vector<std::int16_t> samples; // interleaved left, right
};
std::vector<Track> Tracks();
bool WriteWav(const Track& track, const QString& path);

// Converts the tool pictures drawn by the artwork tool into PNGs for the help page.
bool WriteHelpPictures(const QString& artworkResDir, const QString& helpDir);

QImage ContactSheet(const std::vector<CatalogueGroup>& groups, const QString& appDataDir,
                    const std::vector<SamplePhoto>& photos);

// Thumbnail for the chooser's 96x96 tile: the useful part scaled to fit, centred; a motif
// darker on average than this grey gets a light halo to stand out on the tile.
constexpr int DarkMotifGrey = 90;
QImage Thumbnail(const QImage& big, int usefulWidth, int usefulHeight);
// Grey version for recolouring: the brightest ink becomes white, alpha kept.
QImage GrayVersion(const QImage& colour);

} // namespace content

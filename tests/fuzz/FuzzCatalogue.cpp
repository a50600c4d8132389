// The catalogue loader on a folder made from the input: the main index file and one index
// file that every group folder gets, separated by a line "----"; the first pictures each
// group names get a small thumbnail, so that loading goes past them.
#include "app/IniFile.h"
#include "elements/Catalogue.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path scratchDir() {
    const fs::path base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    return base / ("carstyler-fuzz-catalogue-" + std::to_string(getpid()));
}

// A 2x2 PNG with transparency.
const unsigned char Thumbnail[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d,
    0x24, 0x00, 0x00, 0x00, 0x13, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xd0,
    0x00, 0xc2, 0x0c, 0x0c, 0xff, 0x21, 0x10, 0x00, 0x39, 0xe4, 0x06, 0xfb, 0x1a, 0xb7, 0x09, 0x59,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
constexpr size_t ThumbnailsPerGroup = 8;
constexpr size_t MaxGroupFolders = 16;

bool inside(const fs::path& dir, const fs::path& path) {
    return path.lexically_normal().string().rfind(dir.string() + "/", 0) == 0;
}

void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = scratchDir();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    fs::create_directories(dir, ignored);

    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find("\n----\n");
    const std::string index = input.substr(0, cut);
    const std::string group = cut == std::string::npos ? std::string() : input.substr(cut + 6);
    write(dir / "data.ini", index);
    // Group folders are named as the index names them, so that the loader finds their
    // files whatever the name; names that lead outside the scratch folder are left alone.
    TCatalogue probe;
    LoadCatalogue(probe, (dir / "data.ini").string());
    if (probe.size() > MaxGroupFolders) probe.resize(MaxGroupFolders); // the rest stay absent
    for (const TElementGroup& g : probe) {
        const fs::path folder = dir / g.Name;
        if (g.Name.empty() || g.Name.find('\0') != std::string::npos || !inside(dir, folder))
            continue;
        fs::create_directories(folder / "small", ignored);
        write(folder / "data.ini", group);
    }
    IniFile pictures;
    pictures.LoadFromText(group);
    const std::string thumbnail(reinterpret_cast<const char*>(Thumbnail), sizeof Thumbnail);
    for (const TElementGroup& g : probe)
        for (size_t p = 1; p <= ThumbnailsPerGroup; ++p) {
            const std::string name = pictures.ReadString("pics", "pic" + std::to_string(p));
            const fs::path file = dir / g.Name / "small" / (name + "m.png");
            // An empty name would give every picture without a key one shared thumbnail:
            // thousands of decodes that only measure the PNG reader's speed.
            if (!name.empty() && name.find('\0') == std::string::npos && inside(dir, file))
                write(file, thumbnail);
        }

    TCatalogue catalogue;
    LoadCatalogue(catalogue, (dir / "data.ini").string());
    for (const TElementGroup& g : catalogue)
        if (g.PictureCount < 0 || size_t(g.PictureCount) != g.Pictures.size()) __builtin_trap();
    return 0;
}

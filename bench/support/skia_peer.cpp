/*
 * Writes a sprite list out as binary and turns the frame and figures that another process leaves
 * in the same folder back into memory. Nothing is kept between calls, so the folder is the only
 * link: lists go out before that process runs, results are read after it. A failed open for
 * writing throws, while absent results come back empty.
 */
#include "skia_peer.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "bench_device.h"

namespace {

// The four bytes go out in the machine's own order, so the reader must assume the same.
void Put(std::ofstream& out, int32_t v) {
    out.write(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

void WriteSpriteListFile(const std::string& dir, const TSpriteList& list) {
    const std::string path = dir + "/" + list.Name + ".sprites";
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error(path + ": cannot be written");
    Put(out, list.Texture.Width);
    Put(out, list.Texture.Height);
    // Additive is tested first, so a list with both flags set is written as 2.
    Put(out, list.Additive ? 2 : list.Blended ? 1 : 0);
    Put(out, static_cast<int32_t>(list.Sprites.size()));
    out.write(reinterpret_cast<const char*>(list.Texture.Texels.data()),
              static_cast<std::streamsize>(list.Texture.Texels.size() * 4));
    for (const TSpriteDraw& s : list.Sprites) {
        Put(out, s.Alpha);
        Put(out, s.Bright);
        for (const TFloatPoint& p : s.Corners) {
            out.write(reinterpret_cast<const char*>(&p.X), sizeof p.X);
            out.write(reinterpret_cast<const char*>(&p.Y), sizeof p.Y);
        }
    }
    if (!out) throw std::runtime_error(path + ": cannot be written");
}

std::optional<std::vector<uint8_t>> ReadSkiaFrame565(const std::string& dir,
                                                     const std::string& list) {
    std::ifstream in(dir + "/" + list + ".rgba", std::ios::binary);
    if (!in) return std::nullopt;
    const size_t pixels = static_cast<size_t>(kScreenW) * kScreenH;
    std::vector<uint8_t> rgba(pixels * 4);
    // A file shorter than a full frame counts as no frame.
    if (!in.read(reinterpret_cast<char*>(rgba.data()), static_cast<std::streamsize>(rgba.size())))
        return std::nullopt;
    std::vector<uint8_t> out(pixels * 2);
    // Adding 127 before dividing rounds to nearest: 128 to five bits is (3968 + 127) / 255 = 16,
    // where plain division gives 15.
    const auto to = [](uint32_t v, uint32_t most) { return (v * most + 127) / 255; };
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = &rgba[i * 4];
        const auto v = static_cast<uint16_t>(to(p[0], 31) << 11 | to(p[1], 63) << 5 | to(p[2], 31));
        out[i * 2] = static_cast<uint8_t>(v & 0xFF);
        out[i * 2 + 1] = static_cast<uint8_t>(v >> 8);
    }
    return out;
}

std::map<std::string, std::map<std::string, double>> ReadSkiaFigures(const std::string& dir) {
    std::map<std::string, std::map<std::string, double>> figures;
    std::ifstream in(dir + "/figures.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string list, name;
        double value = 0;
        // Blank lines name no list and add no entry.
        if (!(words >> list)) continue;
        while (words >> name >> value) figures[list][name] = value;
    }
    return figures;
}

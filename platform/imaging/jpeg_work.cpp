#include "platform/imaging/jpeg_work.h"

// clang-format off
#include <cstdio>  // libjpeg's header needs FILE and size_t declared first
#include <jpeglib.h>
// clang-format on

namespace {

const jpeg_component_info* ComponentOf(const jpeg_decompress_struct& info, uint8_t id) {
    for (int i = 0; i < info.num_components; ++i) {
        if (info.comp_info[i].component_id == id) return &info.comp_info[i];
    }
    return nullptr;
}

uint64_t BlocksOf(const jpeg_component_info& c) {
    return uint64_t{c.width_in_blocks} * c.height_in_blocks;
}

uint64_t DivideUp(uint64_t a, uint64_t b) {
    return (a + b - 1) / b;
}

}  // namespace

uint64_t JpegScanBlocks(const jpeg_decompress_struct& Info, const TJpegScanComponents& Scan) {
    if (Scan.Count == 1) {
        const jpeg_component_info* c = ComponentOf(Info, Scan.Ids[0]);
        return c != nullptr ? BlocksOf(*c) : 0;
    }
    uint64_t perMcu = 0;
    for (int i = 0; i < Scan.Count; ++i) {
        const jpeg_component_info* c = ComponentOf(Info, Scan.Ids[i]);
        if (c != nullptr) perMcu += uint64_t(c->h_samp_factor) * uint64_t(c->v_samp_factor);
    }
    const uint64_t across = DivideUp(Info.image_width, uint64_t(Info.max_h_samp_factor) * DCTSIZE);
    const uint64_t down = DivideUp(Info.image_height, uint64_t(Info.max_v_samp_factor) * DCTSIZE);
    return across * down * perMcu;
}

uint64_t JpegOutputBlocks(const jpeg_decompress_struct& Info) {
    uint64_t blocks = 0;
    for (int i = 0; i < Info.num_components; ++i) blocks += BlocksOf(Info.comp_info[i]);
    return blocks;
}

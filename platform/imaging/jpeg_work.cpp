/*
 * Prices each decoding step as a count of 8 x 8 blocks times a rate per block, all in whole
 * numbers. A scan takes its blocks from the components it lists and its rate from the coding mode,
 * band and refinement bits, while the output and single-pass figures take the blocks of the whole
 * frame. The budget is a multiple of the single-pass figure, or of a fixed floor when that is
 * larger, so scan and output work can be summed and compared with it directly.
 */
#include "platform/imaging/jpeg_work.h"

// clang-format off
#include <cstdio>  // libjpeg's header needs FILE and size_t declared first
#include <jpeglib.h>
// clang-format on

#include <algorithm>

namespace {

// Rates per block, in tenths of a nanosecond (jpeg_work.h tells where they come from).
constexpr uint64_t kOutputRate = 280;
constexpr uint64_t kDcFirstRate = 50;
constexpr uint64_t kDcRefineRate = 60;
constexpr uint64_t kHuffmanAcFirstRate = 50;
constexpr uint64_t kArithmeticAcFirstRate = 60;
constexpr uint64_t kHuffmanRefineRate = 80;
constexpr uint64_t kArithmeticRefineRate = 180;
constexpr uint64_t kHuffmanRefineCoefficientRate = 3;
constexpr uint64_t kArithmeticCoefficientRate = 27;  // any AC or sequential scan
constexpr uint64_t kSequentialRate = 50;

// The floor of the budget: the single-pass work of a 1024 x 1024 picture of three
// full-resolution components in Huffman coding.
constexpr uint64_t kFloorBlocks = uint64_t{1024 / 8} * (1024 / 8) * 3;

// Identifiers come from the scan header and need not exist in the frame, hence the null answer; of
// duplicates in the frame the first wins.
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

uint64_t AllBlocks(const jpeg_decompress_struct& info) {
    uint64_t blocks = 0;
    for (int i = 0; i < info.num_components; ++i) blocks += BlocksOf(info.comp_info[i]);
    return blocks;
}

// Arithmetic coding is charged for all 64 coefficients whatever the data: 50 + 64 * 27 = 1778,
// against 50 for Huffman.
uint64_t SequentialRate(bool arithmetic) {
    return arithmetic ? kSequentialRate + 64 * kArithmeticCoefficientRate : kSequentialRate;
}

// The rate per block of one scan of its kind.
uint64_t RateOf(const jpeg_decompress_struct& info, const TJpegScanHeader& scan) {
    const bool arithmetic = info.arith_code != 0;
    if (!info.progressive_mode) return SequentialRate(arithmetic);
    const bool first = scan.Ah == 0;
    if (scan.Ss == 0) return first ? kDcFirstRate : kDcRefineRate;
    // Ss and Se are unchecked bytes of the file. The clamp keeps a reversed band, such as 10 to 5,
    // from going negative and turning into a huge unsigned number.
    const uint64_t band = static_cast<uint64_t>(std::clamp(scan.Se - scan.Ss + 1, 1, 63));
    if (arithmetic) {
        return (first ? kArithmeticAcFirstRate : kArithmeticRefineRate) +
               band * kArithmeticCoefficientRate;
    }
    // Only refinement depends on the band here: coefficients 1 to 63 cost 80 + 63 * 3 = 269 a
    // block, the first scan a flat 50.
    return first ? kHuffmanAcFirstRate : kHuffmanRefineRate + band * kHuffmanRefineCoefficientRate;
}

// The blocks one scan decodes.
uint64_t ScanBlocks(const jpeg_decompress_struct& info, const TJpegScanHeader& scan) {
    if (scan.Count == 1) {
        const jpeg_component_info* c = ComponentOf(info, scan.Ids[0]);
        return c != nullptr ? BlocksOf(*c) : 0;
    }
    uint64_t perMcu = 0;
    for (int i = 0; i < scan.Count; ++i) {
        const jpeg_component_info* c = ComponentOf(info, scan.Ids[i]);
        if (c != nullptr) perMcu += uint64_t(c->h_samp_factor) * uint64_t(c->v_samp_factor);
    }
    // An interleaved scan codes whole MCUs, padding included. For 17 x 17 pixels with 2 x 2 luma
    // and two 1 x 1 chroma components that is 2 * 2 MCUs of 6 blocks, 24 in all, while luma alone
    // in a scan has 3 * 3 = 9.
    const uint64_t across = DivideUp(info.image_width, uint64_t(info.max_h_samp_factor) * DCTSIZE);
    const uint64_t down = DivideUp(info.image_height, uint64_t(info.max_v_samp_factor) * DCTSIZE);
    return across * down * perMcu;
}

}  // namespace

uint64_t JpegScanWork(const jpeg_decompress_struct& Info, const TJpegScanHeader& Scan) {
    return ScanBlocks(Info, Scan) * RateOf(Info, Scan);
}

uint64_t JpegOutputWork(const jpeg_decompress_struct& Info) {
    return AllBlocks(Info) * kOutputRate;
}

uint64_t JpegSinglePassWork(const jpeg_decompress_struct& Info) {
    return AllBlocks(Info) * (kOutputRate + SequentialRate(Info.arith_code != 0));
}

uint64_t JpegWorkBudget(const jpeg_decompress_struct& Info) {
    // The floor uses the Huffman rate even for an arithmetic picture: 49152 blocks * 330 =
    // 16,220,160, which makes the smallest budget 81,100,800 units, about 8.1 ms.
    const uint64_t floor = kFloorBlocks * (kOutputRate + SequentialRate(false));
    return kJpegSinglePasses * std::max(JpegSinglePassWork(Info), floor);
}

#pragma once
// What decoding a JPEG picture costs, reckoned from its headers before any of it is decoded.
//
// Each scan decodes the blocks of the components it codes, and the output pass turns every block
// into pixels once. What a block costs in a scan depends on the kind of scan far more than on its
// data: measured on flat pictures, whose coded data costs next to nothing (BM_ScanKindCost in
// bench/loader_bench), a block costs about 5 ns in a DC scan, a sequential scan or a first AC
// scan that an end-of-band run covers, 8 ns plus 0.3 ns per coefficient of its band in a
// refinement scan (18 ns with arithmetic coding), and 28 ns in the output pass (a flat baseline
// picture: 33 ns a block in all). Arithmetic coding can code a coefficient that is not 0 in next
// to no bits, so its AC and sequential scans are also charged what such a coefficient costs,
// 2.7 ns per coefficient of the band (BM_ScanKindCostOnNoise). Huffman coding pays for such
// coefficients in bits of the file, so their cost grows with the file, not with the scan count.
//
// The work is counted in tenths of a nanosecond of one core at those rates.
#include <cstdint>

#include "platform/imaging/jpeg_scans.h"

struct jpeg_decompress_struct;

// How many single-pass decodes of its own pixels one picture may cost. A single-pass decode is
// one sequential scan of every block and the output pass, in the picture's own coding. The
// progressive scripts a standard encoder writes come to about 3 (2.8 for colour with subsampled
// chroma, 3.1 for gray, 2.9 with arithmetic coding), so 5 leaves room for a richer script while a
// picture in hundreds of scans, which costs tens of single passes, is refused.
inline constexpr uint64_t kJpegSinglePasses = 5;

// The work of one scan of the picture: the blocks of its one component, or the whole MCUs of an
// interleaved scan, at the rate of its kind. Info is after jpeg_read_header; components the frame
// does not have count nothing (the decoder refuses them).
uint64_t JpegScanWork(const jpeg_decompress_struct& Info, const TJpegScanHeader& Scan);

// The work of the output pass: every block of every component once.
uint64_t JpegOutputWork(const jpeg_decompress_struct& Info);

// The work of a single-pass decode of the picture.
uint64_t JpegSinglePassWork(const jpeg_decompress_struct& Info);

// The most work the picture may take: kJpegSinglePasses single-pass decodes of its pixels, and
// never less than that of a 1024 x 1024 colour picture (about 8 ms), so that small pictures,
// whose decoding costs nothing to speak of, load whatever their scan count.
uint64_t JpegWorkBudget(const jpeg_decompress_struct& Info);

#pragma once
// What decoding a JPEG picture costs, counted in 8 x 8 blocks: each scan decodes the blocks of
// the components it codes, and the output pass turns every block into pixels once. The time of
// a progressive or many-scan file grows with scans x blocks (about 30-50 ns per block and scan),
// so the scan count alone says little: ten scans of a large picture cost more than a hundred of
// a small one.
#include <cstdint>

#include "platform/imaging/jpeg_scans.h"

struct jpeg_decompress_struct;

// The most block decodes one picture may take. It is chosen so that every picture up to the
// largest texture side (8192 x 8192 pixels) passes with three full-resolution components and
// the scans that a standard progressive script writes: such a script decodes each block of a
// component at most six times (two DC scans and four AC scans), and the output pass once more,
// so the budget is seven decodes of each of the 3 x 1024 x 1024 blocks. A file that asks for
// more, like a 4096 x 4096 gray picture in 100 scans (26476544 decodes), is refused before any
// of it is decoded, in well under a millisecond.
inline constexpr uint64_t JpegWorkBudget = uint64_t{8192 / 8} * (8192 / 8) * 3 * 7;

// The blocks that one scan of the picture decodes: the blocks of its one component, or the
// whole MCUs of an interleaved scan. Info is after jpeg_read_header; components the frame does
// not have count nothing (the decoder refuses them).
uint64_t JpegScanBlocks(const jpeg_decompress_struct& Info, const TJpegScanComponents& Scan);

// The blocks of the output pass: every block of every component once.
uint64_t JpegOutputBlocks(const jpeg_decompress_struct& Info);

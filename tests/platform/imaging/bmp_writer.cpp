/*
 * Builds BMP files in memory from a description whose fields are written unchecked, so a test can
 * ask for a broken file as easily as a sound one. WriteBmp appends the file header, info header,
 * masks, colour table, gap and pixel data in that order. PackRows turns pixel values into the
 * padded rows a test can hand over as that pixel data.
 */
#include "tests/platform/imaging/bmp_writer.h"

#include "platform/imaging/bmp_writer.h"

std::vector<uint8_t> WriteBmp(const TBmpFile& f) {
    const bool core = f.HeaderSize == 12;
    const bool masksAfter = f.HeaderSize == 40 && f.Compression == 3;
    const uint32_t entrySize = core ? 3 : 4;
    // With a 40-byte header and two colours the table ends at 14 + 40 + 8 = 62; with bit masks and
    // no table, at 14 + 40 + 12 = 66.
    const uint32_t tableEnd = 14 + f.HeaderSize + (masksAfter ? 12 : 0) +
                              static_cast<uint32_t>(f.Table.size()) * entrySize;
    const uint32_t offset = f.PixelOffset.value_or(tableEnd);

    std::vector<uint8_t> out;
    PutBmpFileHeader(out, offset + static_cast<uint32_t>(f.Pixels.size()), offset);
    PutLe32(out, f.HeaderSize);
    if (core) {
        PutLe16(out, static_cast<uint32_t>(f.Width));
        PutLe16(out, static_cast<uint32_t>(f.Height));
        PutLe16(out, 1);
        PutLe16(out, f.BitCount);
    } else {
        PutLe32(out, static_cast<uint32_t>(f.Width));
        PutLe32(out, static_cast<uint32_t>(f.Height));
        PutLe16(out, 1);
        PutLe16(out, f.BitCount);
        PutLe32(out, f.Compression);
        PutLe32(out, static_cast<uint32_t>(f.Pixels.size()));
        PutLe32(out, 2835);
        PutLe32(out, 2835);
        PutLe32(out, f.ColorsUsed);
        PutLe32(out, 0);
        if (f.HeaderSize >= 52) {
            for (int i = 0; i < 3; ++i) PutLe32(out, f.Compression == 3 ? f.Masks[i] : 0);
        }
        if (f.HeaderSize >= 56) PutLe32(out, f.Compression == 3 ? f.Masks[3] : 0);
        out.resize(14 + f.HeaderSize, 0);  // colour space fields of the larger headers
        if (masksAfter) {
            for (int i = 0; i < 3; ++i) PutLe32(out, f.Masks[i]);
        }
    }
    for (const auto& e : f.Table) {
        // The table is given red first but stored blue first; the core header's entries lack the
        // fourth, zero byte.
        out.push_back(e[2]);
        out.push_back(e[1]);
        out.push_back(e[0]);
        if (!core) out.push_back(0);
    }
    // Fills the gap with zeros when PixelOffset lies past the table. A smaller offset cuts off
    // bytes already written.
    out.resize(offset, 0);
    out.insert(out.end(), f.Pixels.begin(), f.Pixels.end());
    return out;
}

std::vector<uint8_t> PackRows(const std::vector<std::vector<uint32_t>>& Rows, int BitCount,
                              bool TopDown) {
    const size_t width = Rows.empty() ? 0 : Rows[0].size();
    // Rounds the row up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, so (72 + 31) / 32
    // * 4 = 12 bytes.
    const size_t stride = (width * BitCount + 31) / 32 * 4;
    std::vector<uint8_t> out(stride * Rows.size(), 0);
    for (size_t r = 0; r < Rows.size(); ++r) {
        const size_t stored = TopDown ? r : Rows.size() - 1 - r;
        uint8_t* row = out.data() + stored * stride;
        for (size_t x = 0; x < width; ++x) {
            const uint32_t v = Rows[r][x];
            switch (BitCount) {
                case 1:
                    // The leftmost pixel takes the highest bit: x = 9 lands in byte 1, shifted by
                    // 6.
                    row[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - x % 8));
                    break;
                case 4:
                    row[x / 2] |= static_cast<uint8_t>((v & 15) << (x % 2 == 0 ? 4 : 0));
                    break;
                default:
                    for (int b = 0; b < BitCount / 8; ++b) {
                        row[x * (BitCount / 8) + b] = static_cast<uint8_t>(v >> (8 * b));
                    }
            }
        }
    }
    return out;
}

/*
 * Answers GDI-style queries straight from a TDibPicture. A handle is the picture's address in
 * another type, so it owns nothing, needs no release and must not be used after the picture is
 * moved or destroyed. GetObject and GetPaletteEntries turn the handle back into a picture and copy
 * out a description built at that moment.
 */
#include "platform/imaging/gdi_objects.h"

#include <algorithm>
#include <cstring>

#include "platform/imaging/dib_picture.h"

// A handle is the address of the picture it stands for.
HBITMAP BitmapHandleOf(const TDibPicture* Picture) {
    return reinterpret_cast<HBITMAP>(const_cast<TDibPicture*>(Picture));
}

HPALETTE PaletteHandleOf(const TDibPicture* Picture) {
    return reinterpret_cast<HPALETTE>(const_cast<TDibPicture*>(Picture));
}

namespace {

const TDibPicture* PictureOf(HBITMAP Bitmap) {
    return reinterpret_cast<TDibPicture*>(Bitmap);
}
const TDibPicture* PictureOf(HPALETTE Palette) {
    return reinterpret_cast<TDibPicture*>(Palette);
}

BITMAP DescribeBitmap(const TDibPicture& p) {
    BITMAP bm{};
    bm.bmWidth = p.Width;
    bm.bmHeight = p.Height;
    bm.bmWidthBytes = static_cast<LONG>(p.Stride);
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(p.BitCount);
    // Points into the picture's own storage, so it lasts only as long as that storage does.
    bm.bmBits = const_cast<uint8_t*>(p.Bits.data());
    return bm;
}

DIBSECTION DescribeSection(const TDibPicture& p) {
    DIBSECTION ds{};
    ds.dsBm = DescribeBitmap(p);
    BITMAPINFOHEADER& h = ds.dsBmih;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = p.Width;
    // The sign carries the row order: a top-down picture 480 rows high reports -480, while
    // bmHeight stays 480.
    h.biHeight = p.TopDown ? -p.Height : p.Height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(p.BitCount);
    // 16- and 32-bit pictures report their masks even for the default layouts; for other depths
    // the masks stay 0.
    const bool masked = p.BitCount == 16 || p.BitCount == 32;
    h.biCompression = masked ? BI_BITFIELDS : BI_RGB;
    h.biSizeImage = static_cast<DWORD>(p.Bits.size());
    h.biClrUsed = static_cast<DWORD>(p.ColorTable.size());
    if (masked) {
        ds.dsBitfields[0] = p.Masks.Red;
        ds.dsBitfields[1] = p.Masks.Green;
        ds.dsBitfields[2] = p.Masks.Blue;
    }
    return ds;
}

}  // namespace

int GetObject(HBITMAP Bitmap, int Size, void* Buffer) {
    const TDibPicture* p = PictureOf(Bitmap);
    // A negative Size must go here, since the casts below would make it huge.
    if (p == nullptr || Buffer == nullptr || Size < 0) return 0;
    // The larger record is tried first, because a buffer that holds a DIBSECTION would also pass
    // the BITMAP test.
    if (static_cast<size_t>(Size) >= sizeof(DIBSECTION)) {
        const DIBSECTION ds = DescribeSection(*p);
        std::memcpy(Buffer, &ds, sizeof ds);
        return sizeof ds;
    }
    if (static_cast<size_t>(Size) >= sizeof(BITMAP)) {
        const BITMAP bm = DescribeBitmap(*p);
        std::memcpy(Buffer, &bm, sizeof bm);
        return sizeof bm;
    }
    return 0;
}

UINT GetPaletteEntries(HPALETTE Palette, UINT Start, UINT Count, PALETTEENTRY* Entries) {
    const TDibPicture* p = PictureOf(Palette);
    if (p == nullptr) return 0;
    const size_t size = p->ColorTable.size();
    if (Entries == nullptr) return static_cast<UINT>(size);
    // Keeps size - Start from wrapping. With 256 entries, Start 250 and Count 10 copy 6.
    if (Start >= size) return 0;
    const size_t count = std::min<size_t>(Count, size - Start);
    std::copy_n(p->ColorTable.begin() + Start, count, Entries);
    return static_cast<UINT>(count);
}

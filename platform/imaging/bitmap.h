#pragma once
// The bitmap class: a picture read from a BMP file by our reader, or taken over from a decoded
// JPEG or PNG image, held at its own depth with its colour table and masks, its rows addressable by
// index, convertible to 32 bits per pixel.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/imaging/dib_picture.h"
#include "platform/imaging/gdi_objects.h"
#include "platform/imaging/picture_file.h"

enum TPixelFormat {
    pfDevice,
    pf1bit,
    pf4bit,
    pf8bit,
    pf15bit,
    pf16bit,
    pf24bit,
    pf32bit,
    pfCustom
};

// LoadFromFile and LoadFromMemory (picture_file.h) read BMP files with our reader
// (bmp_reader.h).
class TBitmap : public TPictureFile {
  public:
    TBitmap();  // empty
    ~TBitmap();

    // Takes over the picture of a decoded JPEG or PNG image as its decoder made it (jpeg_decoder.h,
    // png_decoder.h), with the name it was loaded under. An empty image leaves the bitmap empty.
    void Assign(const TPictureFile& Source);

    // pf1bit, pf4bit, pf8bit, pf15bit (16 bits, X1R5G5B5), pf16bit (16 bits, R5G6B5), pf24bit or
    // pf32bit; pfDevice when empty.
    TPixelFormat PixelFormat() const;
    // pf32bit converts the picture to 32 bits per pixel (pixel_convert.h); pf8bit expands 1- and
    // 4-bit pictures to 8 bits. Setting the format the picture has, or any format on an empty
    // bitmap, changes nothing. Other conversions are not offered: they throw EImageError.
    void SetPixelFormat(TPixelFormat Value);

    // Address of the first byte of row Row, row 0 being the top row. Rows lie one constant signed
    // distance apart, negative for bottom-up storage. Row may be 0 to Height - 1; row 1 is also
    // answered for a picture of one row, with the address at which a second row would start (not
    // to be read or written). Throws std::out_of_range for any other row, or an empty bitmap.
    uint8_t* ScanLine(int32_t Row);

    // For GetObject; nil when empty. A conversion gives the bitmap a new handle.
    HBITMAP Handle() const;
    // For GetPaletteEntries: the colour table of a picture of 8 bits or fewer; nil otherwise.
    HPALETTE Palette() const;

  private:
    // Gives the bitmap a picture of its own when it shares one with the JPEG image it came from.
    void Unshare();
};

/*
 * Turns a picture described by a callback into JPEG bytes in memory, builds scan scripts for such
 * pictures, and can afterwards forge the size the bytes declare. Encoding asks the callback for
 * one pixel at a time, packs a row and hands it to libjpeg, whose output is copied into a vector.
 * A script goes in through the picture's scan list and takes precedence over the progressive flag.
 * The size patch works on finished bytes, so it comes after encoding.
 */
#include "tests/platform/imaging/jpeg_writer.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdlib>
#include <stdexcept>

std::vector<uint8_t> WriteJpeg(const TJpegFile& f) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);  // a fault here is a fault of the test: libjpeg exits
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(f.Width);
    info.image_height = static_cast<JDIMENSION>(f.Height);
    info.input_components = f.Components;
    info.in_color_space = f.Components == 1   ? JCS_GRAYSCALE
                          : f.Components == 4 ? JCS_CMYK
                                              : JCS_RGB;
    jpeg_set_defaults(&info);
    // This has to follow jpeg_set_defaults, which picks YCbCr for RGB input; setting the colour
    // space again also puts every component back at full resolution.
    if (f.KeepRgb) jpeg_set_colorspace(&info, JCS_RGB);
    jpeg_set_quality(&info, f.Quality, TRUE);
    info.arith_code = f.Arithmetic ? TRUE : FALSE;
    std::vector<jpeg_scan_info> scans;
    if (!f.Scans.empty()) {
        for (const TJpegScan& s : f.Scans) {
            jpeg_scan_info si{};
            if (s.Component < 0) {
                si.comps_in_scan = f.Components;
                for (int c = 0; c < f.Components; ++c) si.component_index[c] = c;
            } else {
                si.comps_in_scan = 1;
                si.component_index[0] = s.Component;
            }
            si.Ss = s.Ss;
            si.Se = s.Se;
            si.Ah = s.Ah;
            si.Al = s.Al;
            scans.push_back(si);
        }
        // libjpeg keeps this pointer, not a copy, so it is taken only once the vector has stopped
        // growing, and the vector must live until compression finishes.
        info.scan_info = scans.data();
        info.num_scans = static_cast<int>(scans.size());
    } else if (f.Progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(f.Width) * f.Components);
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < f.Width; ++x) {
            const std::array<uint8_t, 4> v = f.Pixel(x, y);
            for (int c = 0; c < f.Components; ++c)
                row[static_cast<size_t>(x) * f.Components + c] = v[c];
        }
        JSAMPROW address = row.data();
        jpeg_write_scanlines(&info, &address, 1);
    }
    jpeg_finish_compress(&info);
    // The buffer and size are final only after jpeg_finish_compress. libjpeg leaves the buffer to
    // the caller, so it is copied and then freed here.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

std::vector<TJpegScan> GrayScanScript(int Count) {
    std::vector<TJpegScan> scans;
    if (Count % 2 == 1) {
        scans.push_back({0, 0, 0, 0, 1});
        scans.push_back({0, 0, 0, 1, 0});
        --Count;
    } else {
        scans.push_back({0, 0, 0, 0, 0});
    }
    --Count;
    // Count AC scans: bands 1..63 first at Al = passes - 1, then refined down to 0.
    const int passes = (Count + 62) / 63;
    // For Count 66, one DC scan leaves 65 AC scans and two passes: coefficients 1 to 63 go out at
    // Al 1, then 1 and 2 are refined with Ah 1, Al 0. Count 2 gives a single AC scan at Al 0.
    for (int pass = 0; pass < passes && Count > 0; ++pass) {
        for (int k = 1; k <= 63 && Count > 0; ++k, --Count) {
            const int al = passes - 1 - pass;
            scans.push_back({0, k, k, pass == 0 ? 0 : al + 1, al});
        }
    }
    return scans;
}

void PatchJpegSize(std::vector<uint8_t>& Data, uint16_t Width, uint16_t Height) {
    // The search starts past the two-byte start marker and stops at the first frame header.
    // Marker, length and precision take five bytes, so height comes at i + 5 and width at i + 7,
    // high byte first: 640 becomes 0x02 0x80.
    for (size_t i = 2; i + 9 < Data.size(); ++i) {
        const uint8_t m = Data[i + 1];
        if (Data[i] == 0xFF && (m == 0xC0 || m == 0xC1 || m == 0xC2 || m == 0xC9 || m == 0xCA)) {
            Data[i + 5] = static_cast<uint8_t>(Height >> 8);
            Data[i + 6] = static_cast<uint8_t>(Height);
            Data[i + 7] = static_cast<uint8_t>(Width >> 8);
            Data[i + 8] = static_cast<uint8_t>(Width);
            return;
        }
    }
    throw std::runtime_error("no frame header in the JPEG data");
}

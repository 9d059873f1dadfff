#pragma once
// The scans of a JPEG file, found by walking its markers without decoding anything: what the
// decoder will be asked to do, known before it starts.
#include <array>
#include <cstdint>
#include <functional>

#include "platform/imaging/byte_source.h"

// What one scan codes: its components, by their identifiers in the frame header, and the band of
// coefficients with its successive-approximation bits, as its header gives them.
struct TJpegScanHeader {
    int Count = 0;
    std::array<uint8_t, 4> Ids{};
    int Ss = 0;   // first coefficient of the band (0: DC)
    int Se = 63;  // last coefficient of the band
    int Ah = 0;   // the bit position refined; 0 in a first scan
    int Al = 0;   // the bit position coded
};

// Calls Visit for each scan header of the JPEG data in Source, in file order, until Visit answers
// false. Marker segments are skipped by their lengths, the coded data of a scan up to the next
// marker that is neither a restart marker nor a stuffed byte. The walk ends quietly at the end of
// the picture, at the end of the data or at anything malformed: the decoder reports such faults
// itself. Throws EImageError on a read error of Source.
void ForEachJpegScan(TByteSource& Source, const std::function<bool(const TJpegScanHeader&)>& Visit);

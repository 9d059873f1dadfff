#pragma once
// The scans of a JPEG file, found by walking its markers without decoding anything: what the
// decoder will be asked to do, known before it starts.
#include <array>
#include <cstdint>
#include <functional>

#include "platform/imaging/byte_source.h"

// The components one scan codes, by their identifiers in the frame header.
struct TJpegScanComponents {
    int Count = 0;
    std::array<uint8_t, 4> Ids{};
};

// Calls Visit for each scan header of the JPEG data in Source, in file order, until Visit answers
// false. Marker segments are skipped by their lengths, the coded data of a scan up to the next
// marker that is neither a restart marker nor a stuffed byte. The walk ends quietly at the end of
// the picture, at the end of the data or at anything malformed: the decoder reports such faults
// itself. Throws EImageError on a read error of Source.
void ForEachJpegScan(TByteSource& Source,
                     const std::function<bool(const TJpegScanComponents&)>& Visit);

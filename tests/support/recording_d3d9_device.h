#pragma once
// Inside the stand-in: the recording Direct3D device that the recording Direct3D object makes.
#include "tests/support/recording_d3d9.h"

namespace recording_d3d9 {

// A new device holding one reference for the caller.
IDirect3DDevice9* NewRecordingDevice(TRecorder& rec);

// printf-style formatting for log lines.
std::string LogLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace recording_d3d9

#include "platform/imaging/jpeg_decoder.h"

// clang-format off
#include <cstdio>  // libjpeg's header needs FILE and size_t declared first
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstring>
#include <memory>

#include "platform/imaging/image_error.h"
#include "platform/imaging/image_limits.h"

// Libjpeg reports fatal errors by calling error_exit, which must not return. Ours longjmps back
// to the one function that drives the decoder (RunDecoder). Nothing between the two has a
// destructor to run: the jump crosses only libjpeg's frames and our plain callbacks, and all the
// state lives in a TJpegSession that the caller owns. RunDecoder then destroys the decompressor,
// which frees everything libjpeg allocated, and reports failure.

namespace {

constexpr size_t ChunkBytes = 64 * 1024;

struct TJpegSession {
    jpeg_decompress_struct Info;
    jpeg_error_mgr Errors;
    jpeg_source_mgr Input;
    jpeg_progress_mgr Progress;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX + 128];
    TByteSource* Source;
    uint64_t Position;  // file offset of the next chunk
    JOCTET Chunk[ChunkBytes];
};

TJpegSession& SessionOf(j_common_ptr info) {
    return *static_cast<TJpegSession*>(info->client_data);
}
TJpegSession& SessionOf(j_decompress_ptr info) {
    return *static_cast<TJpegSession*>(info->client_data);
}

void SetMessage(TJpegSession& s, const char* text) {
    std::snprintf(s.Message, sizeof s.Message, "%s", text);
}

[[noreturn]] void Fail(TJpegSession& s) {
    std::longjmp(s.Jump, 1);
}

// error_exit, and emit_message for warnings: the message, then back to RunDecoder.
void OnError(j_common_ptr info) {
    TJpegSession& s = SessionOf(info);
    const int code = info->err->msg_code;
    if (code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY) {
        std::snprintf(s.Message, sizeof s.Message,
                      "decoding needs more than the %ld MiB of memory allowed for a JPEG picture",
                      JpegMemoryLimit / (1024 * 1024));
    } else {
        char text[JMSG_LENGTH_MAX];
        (*info->err->format_message)(info, text);
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
        SetMessage(s, text);
    }
    Fail(s);
}

void OnMessage(j_common_ptr info, int level) {
    if (level < 0) OnError(info);  // a warning: the data is damaged
}

void OnProgress(j_common_ptr info) {
    const auto d = reinterpret_cast<j_decompress_ptr>(info);
    if (info->is_decompressor && d->input_scan_number > JpegMaxScans) {
        TJpegSession& s = SessionOf(info);
        std::snprintf(s.Message, sizeof s.Message,
                      "has more than %d scans, more than a JPEG picture needs", JpegMaxScans);
        Fail(s);
    }
}

// The source: chunks of the byte source, read as libjpeg asks for them.
bool ReadChunk(TJpegSession& s, size_t& got) noexcept {
    try {
        got = s.Source->ReadAt(s.Position, std::span(s.Chunk));
        return true;
    } catch (const EImageError& e) {
        SetMessage(s, e.Fault().c_str());
    } catch (const std::exception& e) {
        SetMessage(s, e.what());
    }
    return false;
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr info) {
    TJpegSession& s = SessionOf(info);
    size_t got = 0;
    if (!ReadChunk(s, got)) Fail(s);
    if (got == 0) {
        WARNMS(info, JWRN_JPEG_EOF);  // does not return: warnings are errors
        s.Chunk[0] = 0xFF;            // should it ever return: end the data with an EOI marker
        s.Chunk[1] = JPEG_EOI;
        got = 2;
    }
    s.Position += got;
    s.Input.next_input_byte = s.Chunk;
    s.Input.bytes_in_buffer = got;
    return TRUE;
}

void SkipInput(j_decompress_ptr info, long count) {
    TJpegSession& s = SessionOf(info);
    if (count <= 0) return;
    const auto n = static_cast<size_t>(count);
    if (n <= s.Input.bytes_in_buffer) {
        s.Input.next_input_byte += n;
        s.Input.bytes_in_buffer -= n;
    } else {
        s.Position += n - s.Input.bytes_in_buffer;
        s.Input.bytes_in_buffer = 0;
    }
}

// The checks made on the header, before anything is allocated for the picture.
bool AcceptHeader(TJpegSession& s) noexcept {
    jpeg_decompress_struct& d = s.Info;
    switch (d.jpeg_color_space) {
        case JCS_GRAYSCALE:
            d.out_color_space = JCS_GRAYSCALE;
            break;
        case JCS_YCbCr:
        case JCS_RGB:
            d.out_color_space = JCS_EXT_BGR;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            SetMessage(s, "is a CMYK JPEG picture, which is not supported");
            return false;
        default:
            std::snprintf(s.Message, sizeof s.Message,
                          "has %d colour components of unknown meaning, which is not supported",
                          d.num_components);
            return false;
    }
    try {
        CheckImageSize(d.image_width, d.image_height, s.Source->Name());
    } catch (const EImageError& e) {
        SetMessage(s, e.Fault().c_str());
        return false;
    }
    const uint64_t pixels = uint64_t{d.image_width} * d.image_height;
    if (s.Source->Size() * JpegMaxPixelsPerByte < pixels) {
        std::snprintf(
            s.Message, sizeof s.Message, "%llu bytes cannot hold a JPEG picture of %u x %u pixels",
            static_cast<unsigned long long>(s.Source->Size()), d.image_width, d.image_height);
        return false;
    }
    return true;
}

// Makes room for rows up to Rows; the storage grows with the rows decoded, so a file that ends
// early never costs the memory of the whole picture.
bool ReserveRows(TJpegSession& s, TDibPicture& p, size_t rows) noexcept {
    const size_t needed = rows * p.Stride;
    if (needed <= p.Bits.size()) return true;
    const size_t total = p.Stride * static_cast<size_t>(p.Height);
    const size_t grown = std::min(total, std::max(needed, 2 * p.Bits.size()));
    if (!p.Bits.Resize(grown)) {
        std::snprintf(s.Message, sizeof s.Message,
                      "not enough memory for a picture of %d x %d pixels", p.Width, p.Height);
        return false;
    }
    return true;
}

bool RunDecoder(TJpegSession& s, TDibPicture& p) {
    if (setjmp(s.Jump) != 0) {
        jpeg_destroy_decompress(&s.Info);
        return false;
    }
    jpeg_create_decompress(&s.Info);
    s.Info.mem->max_memory_to_use = JpegMemoryLimit;
    s.Info.src = &s.Input;
    s.Info.progress = &s.Progress;
    jpeg_read_header(&s.Info, TRUE);
    if (!AcceptHeader(s)) {
        jpeg_destroy_decompress(&s.Info);
        return false;
    }
    jpeg_start_decompress(&s.Info);
    p.Width = static_cast<int32_t>(s.Info.output_width);
    p.Height = static_cast<int32_t>(s.Info.output_height);
    p.BitCount = s.Info.output_components == 1 ? 8 : 24;
    p.TopDown = true;
    p.Stride = StrideOf(p.Width, p.BitCount);
    while (s.Info.output_scanline < s.Info.output_height) {
        const size_t row = s.Info.output_scanline;
        if (!ReserveRows(s, p, row + 1)) {
            jpeg_destroy_decompress(&s.Info);
            return false;
        }
        JSAMPROW address = p.Bits.data() + row * p.Stride;
        jpeg_read_scanlines(&s.Info, &address, 1);
    }
    jpeg_finish_decompress(&s.Info);
    jpeg_destroy_decompress(&s.Info);
    return true;
}

}  // namespace

TDibPicture DecodeJpeg(TByteSource& Source) {
    auto s = std::make_unique<TJpegSession>();
    s->Source = &Source;
    jpeg_std_error(&s->Errors);
    s->Errors.error_exit = OnError;
    s->Errors.emit_message = OnMessage;
    s->Info.err = &s->Errors;
    s->Info.client_data = s.get();
    s->Input.init_source = InitSource;
    s->Input.fill_input_buffer = FillInput;
    s->Input.skip_input_data = SkipInput;
    s->Input.resync_to_restart = jpeg_resync_to_restart;
    s->Input.term_source = TermSource;
    s->Progress.progress_monitor = OnProgress;

    TDibPicture p;
    if (!RunDecoder(*s, p)) throw EImageError(Source.Name(), s->Message);
    if (p.BitCount == 8) {
        p.ColorTable.resize(256);
        for (int i = 0; i < 256; ++i) {
            const auto v = static_cast<BYTE>(i);
            p.ColorTable[i] = PALETTEENTRY{v, v, v, 0};
        }
    }
    return p;
}

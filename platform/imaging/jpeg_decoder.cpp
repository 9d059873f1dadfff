#include "platform/imaging/jpeg_decoder.h"

// clang-format off
#include <cstdio>  // libjpeg's header needs FILE and size_t declared first
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <string>

#include "platform/imaging/image_error.h"
#include "platform/imaging/image_faults.h"
#include "platform/imaging/image_limits.h"
#include "platform/imaging/jpeg_faults.h"
#include "platform/imaging/jpeg_scans.h"
#include "platform/imaging/jpeg_work.h"

// Libjpeg reports fatal errors by calling error_exit, which must not return. Ours longjmps back
// to the one function that drives the decoder (RunDecoder). Nothing between the two has a
// destructor to run: the jump crosses only libjpeg's frames and our plain callbacks, and all the
// state lives in a TJpegSession that the caller owns. RunDecoder then destroys the decompressor,
// which frees everything libjpeg allocated, and reports failure.

namespace {

constexpr size_t ChunkBytes = 64 * 1024;

struct TJpegSession {
    jpeg_decompress_struct info_;
    jpeg_error_mgr errors_;
    jpeg_source_mgr input_;
    jpeg_progress_mgr progress_;
    std::jmp_buf jump_;
    char message_[JMSG_LENGTH_MAX + 256];
    TByteSource* source_;
    uint64_t position_;  // file offset of the next chunk
    int countedScans_;   // scans whose blocks are in work_
    uint64_t work_;      // work asked for so far (jpeg_work.h), output pass included
    JOCTET chunk_[ChunkBytes];
};

TJpegSession& SessionOf(j_common_ptr info) {
    return *static_cast<TJpegSession*>(info->client_data);
}
TJpegSession& SessionOf(j_decompress_ptr info) {
    return *static_cast<TJpegSession*>(info->client_data);
}

void SetMessage(TJpegSession& s, const std::string& text) {
    std::snprintf(s.message_, sizeof s.message_, "%s", text.c_str());
}

[[noreturn]] void Fail(TJpegSession& s) {
    std::longjmp(s.jump_, 1);
}

// The fault of a picture whose Scans (the words that name them) come to Work, over its budget:
// in single-pass decodes of its own pixels, the measure the budget is set in.
std::string OverBudget(const jpeg_decompress_struct& d, const std::string& scans, uint64_t work) {
    const uint64_t single = JpegSinglePassWork(d);
    return "is too costly to decode: " + scans + " would take as long as " +
           std::to_string((work + single / 2) / single) + " single-pass decodes of its " +
           std::to_string(d.image_width) + " x " + std::to_string(d.image_height) +
           " pixels, where " + std::to_string(JpegWorkBudget(d) / single) + " are allowed";
}

// error_exit, and emit_message for warnings: the message, then back to RunDecoder.
void OnError(j_common_ptr info) {
    TJpegSession& s = SessionOf(info);
    const int code = info->err->msg_code;
    if (code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY) {
        std::snprintf(s.message_, sizeof s.message_,
                      "decoding needs more than the %ld MiB of memory allowed for a JPEG picture",
                      JpegMemoryLimit / (1024 * 1024));
    } else if (code == JERR_EMPTY_IMAGE && info->is_decompressor) {
        const auto d = reinterpret_cast<j_decompress_ptr>(info);
        SetMessage(s, EmptyJpegPicture(d->image_width, d->image_height));
    } else {
        char text[JMSG_LENGTH_MAX];
        (*info->err->format_message)(info, text);
        SetMessage(s, DescribeJpegFault(code, info->err->msg_parm.i, text));
    }
    Fail(s);
}

void OnMessage(j_common_ptr info, int level) {
    if (level < 0) OnError(info);  // a warning: the data is damaged
}

// Called as the decoder goes, at least once per row of blocks: each scan's work is added when the
// scan begins, and the decoder stops once the work is over the budget.
void OnProgress(j_common_ptr info) {
    if (!info->is_decompressor) return;
    const auto d = reinterpret_cast<j_decompress_ptr>(info);
    TJpegSession& s = SessionOf(info);
    if (d->input_scan_number <= s.countedScans_ || d->comps_in_scan <= 0) return;
    TJpegScanHeader scan;
    scan.Count = std::min(d->comps_in_scan, int(scan.Ids.size()));
    for (int i = 0; i < scan.Count; ++i) {
        scan.Ids[i] = static_cast<uint8_t>(d->cur_comp_info[i]->component_id);
    }
    scan.Ss = d->Ss;
    scan.Se = d->Se;
    scan.Ah = d->Ah;
    scan.Al = d->Al;
    s.work_ += JpegScanWork(*d, scan);
    s.countedScans_ = d->input_scan_number;
    if (s.work_ > JpegWorkBudget(*d)) {
        SetMessage(
            s, OverBudget(*d, "its first " + std::to_string(s.countedScans_) + " scans", s.work_));
        Fail(s);
    }
}

// The source: chunks of the byte source, read as libjpeg asks for them.
bool ReadChunk(TJpegSession& s, size_t& got) noexcept {
    try {
        got = s.source_->ReadAt(s.position_, std::span(s.chunk_));
        return true;
    } catch (const EImageError& e) {
        SetMessage(s, e.Fault());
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
        s.chunk_[0] = 0xFF;           // should it ever return: end the data with an EOI marker
        s.chunk_[1] = JPEG_EOI;
        got = 2;
    }
    s.position_ += got;
    s.input_.next_input_byte = s.chunk_;
    s.input_.bytes_in_buffer = got;
    return TRUE;
}

void SkipInput(j_decompress_ptr info, long count) {
    TJpegSession& s = SessionOf(info);
    if (count <= 0) return;
    const auto n = static_cast<size_t>(count);
    if (n <= s.input_.bytes_in_buffer) {
        s.input_.next_input_byte += n;
        s.input_.bytes_in_buffer -= n;
    } else {
        s.position_ += n - s.input_.bytes_in_buffer;
        s.input_.bytes_in_buffer = 0;
    }
}

// The checks made on the header, before anything is allocated for the picture.
bool AcceptHeader(TJpegSession& s) noexcept {
    jpeg_decompress_struct& d = s.info_;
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
            std::snprintf(s.message_, sizeof s.message_,
                          "has %d colour components of unknown meaning, which is not supported",
                          d.num_components);
            return false;
    }
    try {
        CheckImageSize(d.image_width, d.image_height, s.source_->Name());
    } catch (const EImageError& e) {
        SetMessage(s, e.Fault());
        return false;
    }
    return true;
}

// The work of the whole file, from its scan headers, against the budget: a costly file is
// refused before any of its data is decoded.
bool WithinBudget(TJpegSession& s) noexcept {
    const jpeg_decompress_struct& d = s.info_;
    uint64_t work = JpegOutputWork(d);
    int scans = 0;
    try {
        ForEachJpegScan(*s.source_, [&](const TJpegScanHeader& scan) {
            ++scans;
            work += JpegScanWork(d, scan);
            return true;
        });
    } catch (const EImageError& e) {
        SetMessage(s, e.Fault());
        return false;
    } catch (const std::exception& e) {
        SetMessage(s, e.what());
        return false;
    }
    if (work <= JpegWorkBudget(d)) return true;
    SetMessage(s, OverBudget(d, "its " + std::to_string(scans) + " scans", work));
    return false;
}

// Makes room for rows up to Rows; the storage grows with the rows decoded, so a file that ends
// early never costs the memory of the whole picture.
bool ReserveRows(TJpegSession& s, TDibPicture& p, size_t rows) noexcept {
    const size_t needed = rows * p.Stride;
    if (needed <= p.Bits.size()) return true;
    const size_t total = p.Stride * static_cast<size_t>(p.Height);
    const size_t grown = std::min(total, std::max(needed, 2 * p.Bits.size()));
    if (!p.Bits.Resize(grown)) {
        SetMessage(s, NoMemoryForPicture(p.Width, p.Height, total));
        return false;
    }
    return true;
}

bool RunDecoder(TJpegSession& s, TDibPicture& p) {
    if (setjmp(s.jump_) != 0) {
        jpeg_destroy_decompress(&s.info_);
        return false;
    }
    jpeg_create_decompress(&s.info_);
    s.info_.mem->max_memory_to_use = JpegMemoryLimit;
    s.info_.src = &s.input_;
    s.info_.progress = &s.progress_;
    jpeg_read_header(&s.info_, TRUE);
    if (!AcceptHeader(s) || !WithinBudget(s)) {
        jpeg_destroy_decompress(&s.info_);
        return false;
    }
    s.work_ = JpegOutputWork(s.info_);
    jpeg_start_decompress(&s.info_);
    p.Width = static_cast<int32_t>(s.info_.output_width);
    p.Height = static_cast<int32_t>(s.info_.output_height);
    p.BitCount = s.info_.output_components == 1 ? 8 : 24;
    p.TopDown = true;
    p.Stride = StrideOf(p.Width, p.BitCount);
    while (s.info_.output_scanline < s.info_.output_height) {
        const size_t row = s.info_.output_scanline;
        if (!ReserveRows(s, p, row + 1)) {
            jpeg_destroy_decompress(&s.info_);
            return false;
        }
        JSAMPROW address = p.Bits.data() + row * p.Stride;
        jpeg_read_scanlines(&s.info_, &address, 1);
    }
    jpeg_finish_decompress(&s.info_);
    jpeg_destroy_decompress(&s.info_);
    return true;
}

}  // namespace

TDibPicture DecodeJpeg(TByteSource& Source) {
    auto s = std::make_unique<TJpegSession>();
    s->source_ = &Source;
    jpeg_std_error(&s->errors_);
    s->errors_.error_exit = OnError;
    s->errors_.emit_message = OnMessage;
    s->info_.err = &s->errors_;
    s->info_.client_data = s.get();
    s->input_.init_source = InitSource;
    s->input_.fill_input_buffer = FillInput;
    s->input_.skip_input_data = SkipInput;
    s->input_.resync_to_restart = jpeg_resync_to_restart;
    s->input_.term_source = TermSource;
    s->progress_.progress_monitor = OnProgress;

    if (Source.Size() == 0) throw EImageError(Source.Name(), "is empty: it holds no JPEG picture");
    TDibPicture p;
    if (!RunDecoder(*s, p)) throw EImageError(Source.Name(), s->message_);
    if (p.BitCount == 8) {
        p.ColorTable.resize(256);
        for (int i = 0; i < 256; ++i) {
            const auto v = static_cast<BYTE>(i);
            p.ColorTable[i] = PALETTEENTRY{v, v, v, 0};
        }
    }
    return p;
}

/*
 * Binds the shared picture loader to the JPEG decoder and signature.
 */
#include "platform/imaging/jpeg_image.h"

#include "platform/imaging/jpeg_decoder.h"

TJPEGImage::TJPEGImage() : TPictureFile(DecodeJpeg, TPictureKind::Jpeg) {}
TJPEGImage::~TJPEGImage() = default;

/*
 * Ties the shared picture-file base to the PNG decoder and kind.
 */
#include "platform/imaging/png_image.h"

#include "platform/imaging/png_decoder.h"

TPNGImage::TPNGImage() : TPictureFile(DecodePng, TPictureKind::Png) {}
TPNGImage::~TPNGImage() = default;

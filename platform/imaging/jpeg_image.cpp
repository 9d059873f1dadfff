#include "platform/imaging/jpeg_image.h"

#include "platform/imaging/byte_source.h"
#include "platform/imaging/jpeg_decoder.h"

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::LoadFromFile(const std::string& FileName) {
    Picture.reset();
    Name = FileName;
    TFileSource source(FileName);
    Picture = std::make_shared<TDibPicture>(DecodeJpeg(source));
}

void TJPEGImage::LoadFromMemory(std::span<const uint8_t> Data, const std::string& Name) {
    Picture.reset();
    this->Name = Name;
    TMemorySource source(Data, Name);
    Picture = std::make_shared<TDibPicture>(DecodeJpeg(source));
}

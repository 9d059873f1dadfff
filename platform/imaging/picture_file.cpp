/*
 * Both loaders drop the old picture first, then check the signature and decode, so a failure on
 * the way leaves the object empty but already carrying the new name.
 */
#include "platform/imaging/picture_file.h"

#include "platform/imaging/byte_source.h"

void TPictureFile::LoadFromFile(const std::string& FileName) {
    picture_.reset();
    name_ = FileName;
    TFileSource source(FileName);
    Load(source);
}

void TPictureFile::LoadFromMemory(std::span<const uint8_t> Data, const std::string& Name) {
    picture_.reset();
    name_ = Name;
    TMemorySource source(Data, Name);
    Load(source);
}

void TPictureFile::Load(TByteSource& Source) {
    CheckSignatureMatches(Source, kind_);
    picture_ = std::make_shared<TDibPicture>(reader_(Source));
}

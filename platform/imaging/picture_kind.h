#pragma once
// What kind of picture a file holds, told by its first bytes, so that a reader chosen by the
// file's name can say what the file really is when the two disagree.
#include <cstdint>
#include <span>

class TByteSource;

enum class TPictureKind { Unknown, Bmp, Jpeg, Png };

// Bytes enough to recognise every kind below.
inline constexpr size_t PictureSignatureSize = 8;

// The kind whose signature Head starts with; Unknown for none (or too few bytes).
TPictureKind RecogniseSignature(std::span<const uint8_t> Head);

// "BMP", "JPEG" or "PNG".
const char* KindName(TPictureKind Kind);

// Throws EImageError naming Source when its first bytes are the signature of a kind other than
// Expected ("is a PNG picture, but its name says BMP"). Bytes of no known kind pass: the reader
// that was chosen says what is wrong with them.
void CheckSignatureMatches(TByteSource& Source, TPictureKind Expected);

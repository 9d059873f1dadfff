#pragma once
// Libjpeg's errors and warnings in plain words: what is wrong with the file, followed by
// libjpeg's own text where it tells more.
#include <span>
#include <string>

// The fault for libjpeg message Code with its integer Parameters and its text as libjpeg formats
// it, LibjpegText.
std::string DescribeJpegFault(int Code, std::span<const int> Parameters,
                              const std::string& LibjpegText);

// The fault of a frame header that declares a width or height of 0, or no components.
std::string EmptyJpegPicture(unsigned Width, unsigned Height);

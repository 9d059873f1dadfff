// The walk over a JPEG file's scan headers that the decoder's work budget rests on: every scan
// found once, in order, with its components, and nothing taken for a scan that is not one.
#include "platform/imaging/jpeg_scans.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/imaging/jpeg_writer.h"

namespace {

// Lists the component identifiers of each scan in file order. Only the first Count entries of Ids
// belong to a scan, and the callback returns true to keep the walk going.
std::vector<std::vector<int>> ScansOf(const std::vector<uint8_t>& data) {
    TMemorySource source(data, "photo.jpg");
    std::vector<std::vector<int>> scans;
    ForEachJpegScan(source, [&](const TJpegScanHeader& scan) {
        scans.emplace_back(scan.Ids.begin(), scan.Ids.begin() + scan.Count);
        return true;
    });
    return scans;
}

// Coded data escapes each 0xFF with a zero byte, so a noisy picture makes the walk tell such pairs
// from real markers.
TJpegFile Noisy(int components) {
    TJpegFile f;
    f.Width = 40;
    f.Height = 24;
    f.Components = components;
    f.Pixel = [](int x, int y) {
        const auto v = static_cast<uint8_t>((x * 37) ^ (y * 91));  // coded data full of 0xFF
        return std::array<uint8_t, 4>{v, uint8_t(v + 85), uint8_t(v * 3), 0};
    };
    return f;
}

TEST(JpegScans, EachScanIsFoundWithItsComponents) {
    TJpegFile baseline = Noisy(3);
    EXPECT_EQ(ScansOf(WriteJpeg(baseline)), (std::vector<std::vector<int>>{{1, 2, 3}}));

    TJpegFile progressive = Noisy(3);
    progressive.Progressive = true;  // the standard script for YCbCr: ten scans
    // Scans of the first coefficient may carry all components together; in progressive JPEG the
    // other bands must be sent one component at a time.
    EXPECT_EQ(ScansOf(WriteJpeg(progressive)),
              (std::vector<std::vector<int>>{
                  {1, 2, 3}, {1}, {3}, {2}, {1}, {1}, {1, 2, 3}, {3}, {2}, {1}}));

    TJpegFile many = Noisy(1);
    many.Scans = GrayScanScript(150);
    EXPECT_EQ(ScansOf(WriteJpeg(many)), std::vector<std::vector<int>>(150, {1}));
}

TEST(JpegScans, EachScanIsFoundWithItsBandAndBits) {
    TJpegFile file = Noisy(3);
    // Component -1 stands for all of them. The script mixes first passes with refinements, so all
    // four band and bit fields vary.
    file.Scans = {{-1, 0, 0, 0, 1}, {0, 1, 5, 0, 2},  {2, 1, 63, 0, 0}, {1, 1, 63, 0, 0},
                  {0, 6, 63, 0, 2}, {0, 1, 63, 2, 1}, {-1, 0, 0, 1, 0}, {0, 1, 63, 1, 0}};
    const std::vector<uint8_t> data = WriteJpeg(file);
    TMemorySource source(data, "photo.jpg");
    std::vector<std::array<int, 4>> bands;
    ForEachJpegScan(source, [&](const TJpegScanHeader& scan) {
        bands.push_back({scan.Ss, scan.Se, scan.Ah, scan.Al});
        return true;
    });
    std::vector<std::array<int, 4>> written;
    // The expectation comes from the script itself, so a scan that is lost, repeated or moved
    // breaks the match.
    for (const TJpegScan& s : file.Scans) written.push_back({s.Ss, s.Se, s.Ah, s.Al});
    EXPECT_EQ(bands, written);
}

TEST(JpegScans, ScanHeaderBytesInsideOtherSegmentsAreNoScans) {
    const std::vector<uint8_t> plain = WriteJpeg(Noisy(1));
    // A comment segment after the start marker whose text is a whole scan header.
    const std::vector<uint8_t> fake = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00};
    std::vector<uint8_t> commented(plain.begin(), plain.begin() + 2);
    // The segment length counts its own two bytes, 2 + 10 = 12. The walk has to step over the
    // comment by that length, since a plain byte search would report a second scan.
    commented.insert(commented.end(), {0xFF, 0xFE, 0x00, uint8_t(2 + fake.size())});
    commented.insert(commented.end(), fake.begin(), fake.end());
    commented.insert(commented.end(), plain.begin() + 2, plain.end());
    EXPECT_EQ(ScansOf(commented), (std::vector<std::vector<int>>{{1}}));
}

TEST(JpegScans, TheWalkEndsQuietlyOnCutOrForeignData) {
    TJpegFile many = Noisy(1);
    many.Scans = GrayScanScript(20);
    const std::vector<uint8_t> data = WriteJpeg(many);
    const std::vector<uint8_t> half(data.begin(), data.begin() + data.size() / 2);
    // Half the file must still give the scans before the cut: at least one, but not all 20.
    const size_t found = ScansOf(half).size();
    EXPECT_GT(found, 0u);
    EXPECT_LT(found, 20u);
    // Holds a whole scan header, but the data does not begin as a JPEG file, so nothing may be
    // reported.
    EXPECT_TRUE(ScansOf({'B', 'M', 0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 0x3F, 0}).empty());
    EXPECT_TRUE(ScansOf({}).empty());

    int visits = 0;
    TMemorySource source(data, "photo.jpg");
    // Returns false on the third visit. The file has 20 scans, so a count of 3 proves that the
    // walk obeyed.
    ForEachJpegScan(source, [&](const TJpegScanHeader&) { return ++visits < 3; });
    EXPECT_EQ(visits, 3);  // stopped when asked
}

}  // namespace

// Font files that cannot be used: each is refused with an EFontError that names the file and
// says what is wrong, or, where FreeType reads it, draws and measures without a crash and within
// the atlas's limits. Hostile files are made from the test font by cutting or patching it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/d3d_device.h"
#include "gfx/font.h"
#include "gfx/text.h"
#include "platform/fonts/font_error.h"
#include "platform/windows/window.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole font into memory from the folder named by MAZE_FIXTURES, or from the current
// directory when that is unset. A file that cannot be opened gives an empty vector and no error
// here; SetUp's size check is what reports it.
std::vector<uint8_t> TestFont() {
    const char* dir = std::getenv("MAZE_FIXTURES");
    std::ifstream in(std::string(dir ? dir : ".") + "/test_sans.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// TrueType stores its numbers with the high byte first, so they are put together byte by byte,
// whatever the order of the machine. Nothing checks the range: at + 3 must lie inside b.
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}
// Overwrites four bytes in place and never makes b longer. The shifts run 24, 16, 8, 0, so
// 0x12345678 is stored as 12 34 56 78.
void Write32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
void Write16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v >> 8);
    b[at + 1] = static_cast<uint8_t>(v);
}

// The place of Tag's record in the table directory: tag, checksum, offset, length.
size_t TableRecord(const std::vector<uint8_t>& font, const char* tag) {
    // The table count is the 16-bit number at offset 4. The records follow the 12-byte header, 16
    // bytes each, so the third one (i = 2) starts at 12 + 32 = 44.
    const size_t tables = size_t{font[4]} << 8 | font[5];
    for (size_t i = 0; i < tables; ++i) {
        const size_t at = 12 + 16 * i;
        if (std::string(reinterpret_cast<const char*>(&font[at]), 4) == tag) return at;
    }
    // FAIL cannot be used in a function that returns a value, so the failure is recorded and the
    // test runs on. The first record's place is returned to keep the callers' reads and writes
    // inside the file.
    ADD_FAILURE() << "the test font has no " << tag << " table";
    return 12;
}
// The offset field comes after the tag and the checksum, 8 bytes into the record, and counts from
// the start of the file.
size_t TableStart(const std::vector<uint8_t>& font, const char* tag) {
    return Read32(font, TableRecord(font, tag) + 8);
}

class FontFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(device.Init(64, 48, 32, false));
        font = TestFont();
        // The tests cut and patch this font at fixed places without checking its length, so a
        // missing or tiny file has to stop them here.
        ASSERT_GT(font.size(), 1000u) << "the test font is missing";
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("font_files_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        device.Shutdown();
        fs::remove_all(dir);
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = (dir / name).string();
        // The stream is a temporary: it is destroyed at the end of this statement, which flushes
        // and closes the file before its path is handed out.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Declared before the device, which is given its address: members are destroyed in reverse
    // order, so the window outlives the device.
    TWindow window{RECT{0, 0, 640, 480}};
    TD3DDevice device{&window};
    std::vector<uint8_t> font;
    fs::path dir;
};

TEST_F(FontFiles, UnusableFilesAreRefusedInPlainWords) {
    std::vector<uint8_t> noMagic = font;
    Write32(noMagic, 0, 0x12345678);
    std::vector<uint8_t> zeroEm = font;
    // Outlines are scaled by pixels per em divided by this number, so zero leaves no usable scale.
    Write16(zeroEm, TableStart(font, "head") + 18, 0);  // unitsPerEm
    std::vector<uint8_t> tablesBeyondTheEnd = font;
    for (size_t i = 0; i < (size_t{font[4]} << 8 | font[5]); ++i) {
        // Only the offset field of each record changes; the lengths stay. Every table then claims
        // to start almost 2 GiB into a much smaller file.
        Write32(tablesBeyondTheEnd, 12 + 16 * i + 8, 0x7FFFFFF0);
    }
    const struct {
        const char* Name;
        std::string Path;  // the file given to LoadFont
        int32_t Pixels;
        const char* Fault;  // what the message says after the file's name
    } cases[] = {
        {"missing", (dir / "missing.ttf").string(), 16, "the font file cannot be opened"},
        {"a folder", dir.string(), 16, "the font file cannot be read"},
        {"empty", Write("empty.ttf", {}), 16, "the font file is empty"},
        {"a few letters", Write("short.ttf", {'n', 'o', ' ', 'f', 'o', 'n', 't'}), 16,
         "the file is not a font"},
        {"a line of text", Write("text.ttf", std::vector<uint8_t>(40, 'x')), 16,
         "the file is not a font"},
        {"no font's magic number", Write("magic.ttf", noMagic), 16, "the file is not a font"},
        {"cut after its header", Write("cut.ttf", {font.begin(), font.begin() + 100}), 16,
         "the font file is damaged"},
        {"every table beyond the end", Write("beyond.ttf", tablesBeyondTheEnd), 16,
         "the file is not a font"},
        {"an em of no units", Write("zero_em.ttf", zeroEm), 16, "the font file is damaged"},
        {"size 0", Write("size0.ttf", font), 0, "a font 0 pixels high is outside"},
        {"size 1000", Write("size1000.ttf", font), 1000, "a font 1000 pixels high is outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            // Any other exception leaves the loop and fails the test through the framework, so
            // only an EFontError counts as a refusal.
            LoadFont(device, c.Path, c.Pixels);
            ADD_FAILURE() << "loaded";
        } catch (const EFontError& e) {
            EXPECT_EQ(e.FileName(), c.Path);
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test. The message may say more after Fault, as the two size rows allow.
            EXPECT_EQ(std::string(e.what()).rfind(c.Path + ": " + c.Fault, 0), 0u) << e.what();
        }
    }
}

// Files FreeType still opens: glyphs that cannot be loaded or would be far too large draw as
// nothing, and what does draw stays within a few ems of the pen.
TEST_F(FontFiles, DamagedButReadableFontsDrawWithinBounds) {
    std::vector<uint8_t> tinyEm = font;
    // With 16 units to the em, a font 16 pixels high turns each unit into a whole pixel: an
    // outline 1000 units wide would be 1000 pixels wide.
    Write16(tinyEm, TableStart(font, "head") + 18, 16);  // every outline 128 times too large
    std::vector<uint8_t> manyGlyphs = font;
    Write16(manyGlyphs, TableStart(font, "maxp") + 4, 0xFFFF);
    std::vector<uint8_t> noGlyphData = font;
    // Offset 12 in the record is the length. The glyph bytes are still in the file, but the
    // directory says there are none.
    Write32(noGlyphData, TableRecord(font, "glyf") + 12, 0);
    std::vector<uint8_t> hugeAscent = font;
    Write16(hugeAscent, TableStart(font, "hhea") + 4, 0x7FFF);
    const struct {
        const char* Name;
        std::vector<uint8_t> Bytes;
    } cases[] = {
        {"an em of 16 units", tinyEm},
        {"more glyphs counted than stored", manyGlyphs},
        {"no glyph data", noGlyphData},
        {"an ascent of 32767 units", hugeAscent},
        {"cut in half", {font.begin(), font.begin() + font.size() / 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TFont> f;
        try {
            f = LoadFontFromMemory(device, c.Bytes, c.Name, 16);
        } catch (const EFontError& e) {
            // Being refused is as good as being drawn, provided the message starts with the name
            // passed in with the bytes.
            EXPECT_EQ(std::string(e.what()).rfind(std::string(c.Name) + ": ", 0), 0u);
            continue;
        }
        // Kerned pairs, accented Latin, Greek, Cyrillic, U+FFFD, a line break and a byte that is
        // not valid UTF-8, so that many different glyphs of the damaged font are asked for.
        const std::string text = "AVTo Wa \xC3\xA9\xCE\xBB\xD0\x96 \xEF\xBF\xBD\n\xFF?";
        const TTextExtent e = MeasureText(*f, text);
        // Four ems of 64 pixels for each of 20 characters, 1280 in all; the longer line has 13.
        EXPECT_LE(e.InkRight - e.InkLeft, 16 * 4 * 20);
        EXPECT_LE(e.InkBottom - e.InkTop, 16 * 4 * 3 + 2 * f->LineHeight());
        EXPECT_LE(f->LineHeight(), 16 * 4 * 4);
        device.Clear(0xFF000000u);
        device.BeginScene();
        DrawText(*f, 2, 20, text, 0xFFFFFFFFu);
        device.EndScene();
        device.Present();
    }
}

// The control for the tests above: the same bytes, unpatched, load both ways, so the refusals
// there come from the damage and not from the font or the folder.
TEST_F(FontFiles, TheTestFontLoadsAndLoadsAgainFromMemory) {
    const std::string path = Write("good.ttf", font);
    const auto fromFile = LoadFont(device, path, 16);
    const auto fromMemory = LoadFontFromMemory(device, font, "memory", 16);
    EXPECT_EQ(fromFile->LineHeight(), fromMemory->LineHeight());
    EXPECT_GT(fromFile->LineHeight(), 16);
    EXPECT_GT(fromFile->Ascent(), 10);
    EXPECT_EQ(MeasureText(*fromFile, "Text").Width, MeasureText(*fromMemory, "Text").Width);
}

}  // namespace

// PNG files of the desktop: pictures of the asset library, screenshots and shares, and the
// pictures web pages bring, which come from outside and are checked before they are decoded.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <png.h>
#include <unistd.h>

#include "desktop/png_io.h"
#include "hostile_pages.h"
#include "runtime/log.h"

namespace fs = std::filesystem;

namespace {

// A 2x1 RGBA picture written by another encoder: pixel bytes 12 34 56 78 and ff 80 00 40.
const std::string kTwoByOne(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x06"
    "\x00\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x11\x49\x44\x41\x54\x78\xda\x63\x10\x32\x09\xab\xf8\xdf\xc0\xe0"
    "\x00\x00\x0c\x1d\x02\xd4\xd2\xa5\xd4\xfc\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    74);

// Each test gets its own folder under the system's temporary folder. The process id in its name
// keeps test programs running at the same time apart, and `log` gathers the lines the runtime
// logs, so a test can check both that a failure is reported and that success is silent.
class PngIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zanpo_png_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    rt::setLogSink([this](const std::string& line) { log.push_back(line); });
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture, so it is taken out before the fixture and its
    // `log` are destroyed.
    rt::setLogSink(nullptr);
    fs::remove_all(dir);
  }

  std::string path(const std::string& name) const { return (dir / name).string(); }
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
  // file, so it is complete when the caller reads it back. Binary mode keeps the bytes 0d 0a in a
  // PNG as they are.
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The bytes of a PNG this code writes, w x h, every pixel different.
  std::string saved(int w, int h) {
    rt::BitmapData b(w, h);
    // Alpha is the low byte, so `| 0x80u` keeps it at 128 or more. Pixel (0, 0) becomes 0x00000080
    // and pixel (1, 0) becomes 0x9e3779b1. Such scattered values compress badly, which leaves the
    // larger pictures with plenty of image data to cut short or damage.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b.setPixel(x, y, std::uint32_t(x * 2654435761u ^ y * 40503u) | 0x80u);
    std::string name = "saved-" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    // This is EXPECT rather than ASSERT because a fatal assertion returns without a value, which a
    // function returning a string does not allow.
    EXPECT_TRUE(desktop::savePng(b, path(name)));
    return read(name);
  }

  fs::path dir;
  std::vector<std::string> log;
};

// The checksum PNG puts after each chunk, worked out bit by bit over `n` bytes from `at`: the
// register starts as all ones and is inverted at the end. The range must lie within `bytes`, as
// nothing here checks it.
std::uint32_t crc32(const std::string& bytes, std::size_t at, std::size_t n) {
  std::uint32_t c = 0xffffffffu;
  for (std::size_t i = at; i < at + n; ++i) {
    // Without the cast, a byte such as 0x89 could be sign-extended where char is signed and would
    // disturb the upper bits of `c`.
    c ^= static_cast<unsigned char>(bytes[i]);
    // `0u - (c & 1u)` is all ones when the bit about to be shifted out is 1, and zero otherwise,
    // so the polynomial is mixed in for 1 bits alone, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// Overwrites four bytes in place, the highest first, as PNG stores its numbers: 10000 is 0x2710
// and is written as 00 00 27 10. The string does not grow, so `at + 4` must not pass its end.
void putBe32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = char(v >> (24 - 8 * i));
}

// The same picture claiming another size, with a header that is otherwise sound (its CRC
// made to match), so that only the size can make it fail.
std::string withSize(std::string png, std::uint32_t w, std::uint32_t h) {
  // The 8 signature bytes, the 4 length bytes and the 4 type bytes of the first chunk put the
  // width at offset 16 and the height at 20.
  putBe32(png, 16, w);
  putBe32(png, 20, h);
  // The CRC covers the chunk's type and its 13 data bytes, 17 bytes from offset 12, and is stored
  // right after them at 29. It has to be computed after both sizes are in place.
  putBe32(png, 29, crc32(png, 12, 17));
  return png;
}

TEST_F(PngIoTest, DistinctColoursComeBackAsTheyWereWritten) {
  // Every byte of a pixel different, and alpha from clear to opaque, so a swapped channel or
  // byte order cannot pass.
  rt::BitmapData b(4, 2);
  const std::uint32_t colours[8] = {0x12345678u, 0xff000000u, 0x00ff0001u, 0x0000ff80u,
                                    0x000000ffu, 0xfedcba98u, 0x80402010u, 0xffffffffu};
  // Fills row by row: index 5 lands at x = 1, y = 1.
  for (int i = 0; i < 8; ++i) b.setPixel(i % 4, i / 4, colours[i]);
  ASSERT_TRUE(desktop::savePng(b, path("round.png")));
  // The file and the in-memory reader are held to the same result.
  for (auto back : {desktop::loadPng(path("round.png")), desktop::decodePng(read("round.png"))}) {
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), 4);
    ASSERT_EQ(back->height(), 2);
    // The second colour, 0xff000000, is fully clear yet must keep its red, so a path that
    // multiplies colour by alpha would fail here.
    EXPECT_EQ(back->pixels(), b.pixels());
  }
  EXPECT_TRUE(log.empty());
}

// A round trip alone would still pass if writer and reader swapped channels in the same way. Fixed
// bytes from elsewhere pin down the order itself.
TEST_F(PngIoTest, AnotherEncodersBytesReadAsRedGreenBlueAlpha) {
  write("other.png", kTwoByOne);
  for (auto p : {desktop::loadPng(path("other.png")), desktop::decodePng(kTwoByOne)}) {
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pixel(0, 0), 0x12345678u);
    EXPECT_EQ(p->pixel(1, 0), 0xff800040u);
  }
}

TEST_F(PngIoTest, APagePictureIsCheckedBeforeItIsDecoded) {
  std::string five = saved(5, 3);
  std::string tall = saved(3, 5);
  std::string noisy = saved(64, 64);
  std::string corrupt = noisy;
  // XOR with a value other than zero changes the byte whatever it held, so the damage is certain.
  corrupt[corrupt.size() / 2] = char(corrupt[corrupt.size() / 2] ^ 0x5a);
  std::string badHeader = five;
  // Offset 12 is the type of the first chunk, after the signature and the chunk's length.
  badHeader.replace(12, 4, "IHDX");
  struct Case {
    const char* what;
    std::string bytes;
    // The limit is inclusive and applies to both sides: the 5 x 3 picture passes at 5 and fails at
    // 4, the 3 x 5 one fails at 4 by its height alone, and 0 refuses everything instead of meaning
    // unlimited. With INT_MAX the side check lets even 0x7fffffff through, so those two cases must
    // be stopped by the total size.
    int maxSide;
    bool decoded;
  } cases[] = {
      {"a picture within the limit", five, 5, true},
      {"not a PNG", "GIF89a" + std::string(40, '\0'), 2048, false},
      {"no bytes", "", 2048, false},
      {"a first chunk that is not IHDR", badHeader, 2048, false},
      {"too wide", five, 4, false},
      {"too tall", tall, 4, false},
      {"no width", withSize(five, 0, 3), 2048, false},
      {"no height", withSize(five, 5, 0), 2048, false},
      {"a size whose pixels would take 400 MB", withSize(five, 10000, 10000), INT_MAX, false},
      {"a size beyond 32-bit pixel counts", withSize(five, 0x7fffffff, 0x7fffffff), INT_MAX, false},
      {"truncated data", noisy.substr(0, noisy.size() / 2), 2048, false},
      {"corrupt data", corrupt, 2048, false},
      {"no limit at all", five, 0, false},
  };
  for (const auto& c : cases) {
    auto p = desktop::decodePng(c.bytes, c.maxSide);
    EXPECT_EQ(bool(p), c.decoded) << c.what;
  }
}

// A picture written by libpng itself in any of the kinds a page may bring.
struct Written {
  // `depth` counts bits per sample, not per pixel: 16-bit RGB takes 6 bytes a pixel, and 1-bit
  // grey packs eight pixels into a byte.
  int colour, depth, interlace;
  std::vector<png_byte> rows;  // the file's own pixel bytes, row after row
  std::vector<png_color> palette;
  // One alpha per palette entry, from the first on. It may be shorter than the palette, and the
  // entries left over are opaque.
  std::vector<png_byte> transparency;
};

// Encodes into memory and returns the whole file, or an empty string when libpng reports an error;
// the caller asserts that it is not empty, so a bad table entry is not mistaken for a decoder
// failure.
std::string writePng(int w, int h, const Written& p) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, so the jump point is set before the calls that
  // write the picture.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp s, png_bytep data, png_size_t n) {
        static_cast<std::string*>(png_get_io_ptr(s))->append(reinterpret_cast<char*>(data), n);
      },
      nullptr);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), p.depth, p.colour, p.interlace, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The palette and its transparency must be set before png_write_info, which writes those chunks
  // ahead of the image data.
  if (!p.palette.empty()) png_set_PLTE(png, info, p.palette.data(), int(p.palette.size()));
  if (!p.transparency.empty()) png_set_tRNS(png, info, p.transparency.data(), int(p.transparency.size()), nullptr);
  png_write_info(png, info);
  // The row length comes from the data, so `rows` must hold exactly `h` equal rows: 2 bytes over 2
  // rows is 1 byte for 1-bit grey, and 36 bytes is 18 a row for three 16-bit RGB pixels.
  std::size_t rowBytes = p.rows.size() / std::size_t(h);
  std::vector<png_bytep> rows;
  // These pointers lead into `p.rows` without copying. The const_cast is there because libpng
  // takes pointers to non-const rows.
  for (int y = 0; y < h; ++y) rows.push_back(const_cast<png_bytep>(p.rows.data() + std::size_t(y) * rowBytes));
  // For an interlaced picture this call makes all the Adam7 passes itself, so the rows are given
  // whole and in plain order.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST_F(PngIoTest, EveryKindOfPictureComesOutAsStraightRedGreenBlueAlpha) {
  // 3 x 2 pictures; the expected pixels are 0xRRGGBBAA.
  struct Case {
    const char* what;
    Written png;
    // The 1-bit row 0xa0 starts with bits 1 0 1, hence white, black, white. A 16-bit sample keeps
    // its high byte: 0x1299 gives 0x12, where rounding to the nearest would give 0x13. Palette
    // index 0 has alpha 0 but keeps its red, and index 2 has no transparency entry, so it is
    // opaque.
    std::vector<std::uint32_t> want;
  } cases[] = {
      {"grey", {PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, {0, 128, 255, 1, 2, 3}, {}, {}},
       {0x000000ffu, 0x808080ffu, 0xffffffffu, 0x010101ffu, 0x020202ffu, 0x030303ffu}},
      {"grey of 1 bit", {PNG_COLOR_TYPE_GRAY, 1, PNG_INTERLACE_NONE, {0xa0, 0x40}, {}, {}},
       {0xffffffffu, 0x000000ffu, 0xffffffffu, 0x000000ffu, 0xffffffffu, 0x000000ffu}},
      {"grey and alpha", {PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, {10, 0, 20, 128, 30, 255, 0, 1, 0, 2, 0, 3}, {}, {}},
       {0x0a0a0a00u, 0x14141480u, 0x1e1e1effu, 0x00000001u, 0x00000002u, 0x00000003u}},
      {"16-bit colour",
       {PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_NONE,
        {0x12, 0x99, 0x34, 0x99, 0x56, 0x99, 0xff, 0, 0, 0, 0, 0, 0, 0, 0xff, 0, 0, 0,
         0, 0, 0, 0, 0xff, 0, 1, 0, 2, 0, 3, 0, 0xfe, 0, 0xfd, 0, 0xfc, 0},
        {}, {}},
       {0x123456ffu, 0xff0000ffu, 0x00ff00ffu, 0x0000ffffu, 0x010203ffu, 0xfefdfcffu}},
      {"a palette with transparency",
       {PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, {0, 1, 2, 2, 1, 0}, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {0, 128}},
       {0xff000000u, 0x00ff0080u, 0x0000ffffu, 0x0000ffffu, 0x00ff0080u, 0xff000000u}},
      {"interlaced colour and alpha",
       {PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7,
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}, {}, {}},
       {0x01020304u, 0x05060708u, 0x090a0b0cu, 0x0d0e0f10u, 0x11121314u, 0x15161718u}},
  };
  for (const Case& c : cases) {
    std::string bytes = writePng(3, 2, c.png);
    ASSERT_FALSE(bytes.empty()) << c.what;
    std::string why;
    auto p = desktop::decodePng(bytes, desktop::PngLimits{}, &why);
    ASSERT_TRUE(p) << c.what << ": " << why;
    EXPECT_EQ(p->pixels(), c.want) << c.what;
  }
}

TEST_F(PngIoTest, APictureCostsNoMoreThanItsHeaderPromisesAndTheLimitsAllow) {
  std::string five = saved(5, 3);
  // 16 MiB of zeros after a 1 x 1 picture's one row: what the header did not ask for is never
  // inflated; and text and a colour profile that inflate to 16 MiB each are never read.
  const std::string bomb = devserver::hostile::bombPng(std::size_t(16) << 20);
  const std::string chunks = devserver::hostile::chunkBombPng(std::size_t(16) << 20);
  const std::string flat = devserver::hostile::flatPng(2048, 2048, 0x336699);
  struct Case {
    const char* what;
    std::string bytes;
    // The second number caps decoded bytes at four a pixel: 5 x 3 x 4 is 60, so 60 passes and 59
    // does not. The flat picture takes 2048 x 2048 x 4 bytes, exactly 16 MiB, which the default
    // limits still admit and 8 MiB refuses.
    desktop::PngLimits limits;
    int width;  // 0: refused
  } cases[] = {
      {"within both limits", five, {5, 60}, 5},
      {"more decoded bytes than allowed", five, {2048, 59}, 0},
      {"a 1 x 1 header over 16 MiB of image data", bomb, {}, 1},
      {"text and a colour profile that inflate to 16 MiB each", chunks, {}, 1},
      {"16 MiB from a few kilobytes, at the limit", flat, {}, 2048},
      {"the same past a smaller limit", flat, {2048, std::uint64_t(8) << 20}, 0},
  };
  for (const Case& c : cases) {
    std::string why;
    auto p = desktop::decodePng(c.bytes, c.limits, &why);
    EXPECT_EQ(p ? p->width() : 0, c.width) << c.what << ": " << why;
    // A refusal must also say why, since `why` is what a caller has to report.
    if (!p) {
      EXPECT_FALSE(why.empty()) << c.what;
    }
  }
  std::uint32_t w = 0, h = 0;
  EXPECT_TRUE(desktop::pngHeaderSize(five, w, h));
  EXPECT_EQ(w, 5u);
  EXPECT_EQ(h, 3u);
  EXPECT_FALSE(desktop::pngHeaderSize("GIF89a" + std::string(40, '\0'), w, h));
  auto one = desktop::decodePng(bomb);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->pixel(0, 0), 0x000000ffu);
  auto profiled = desktop::decodePng(chunks);
  ASSERT_TRUE(profiled);
  EXPECT_EQ(profiled->pixel(0, 0), 0x102030ffu);
}

TEST_F(PngIoTest, AFileThatCannotBeReadIsLoggedAndGivesNoPicture) {
  std::string noisy = saved(64, 64);
  std::string corrupt = noisy;
  corrupt[corrupt.size() / 2] = char(corrupt[corrupt.size() / 2] ^ 0x5a);
  write("truncated.png", noisy.substr(0, noisy.size() / 2));
  write("corrupt.png", corrupt);
  write("text.png", "not a picture\n");
  write("huge.png", withSize(saved(5, 3), 10000, 10000));
  for (std::string name : {"missing.png", "truncated.png", "corrupt.png", "text.png", "huge.png"}) {
    // Cleared for each name, so the count below shows that one failure logs exactly one line.
    log.clear();
    EXPECT_FALSE(desktop::loadPng(path(name))) << name;
    ASSERT_EQ(log.size(), 1u) << name;
    // Searching backwards from position 0 can match nowhere but at the start, so a result of 0
    // means the line begins with this text.
    EXPECT_EQ(log[0].rfind("image: cannot read " + path(name) + ": ", 0), 0u) << log[0];
  }
  // Refused for its size before 400 MB are given to pixels its data cannot fill.
  EXPECT_NE(log[0].find("too large (10000x10000)"), std::string::npos) << log[0];
}

TEST_F(PngIoTest, AScreenshotThatCannotBeWrittenIsLoggedAndFails) {
  // The folder is missing and savePng is expected to fail instead of creating it.
  EXPECT_FALSE(desktop::savePng(rt::BitmapData(2, 2), path("no-such-folder/shot.png")));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("screenshot: cannot write " + path("no-such-folder/shot.png"), 0), 0u) << log[0];
  // A picture without pixels is refused too, and no empty file may be left behind.
  EXPECT_FALSE(desktop::savePng(rt::BitmapData(0, 0), path("empty.png")));
  EXPECT_FALSE(fs::exists(path("empty.png")));
}

}  // namespace

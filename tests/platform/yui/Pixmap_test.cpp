/*
 * Checks how Y_Pixmap writes and reads JPEG pictures through archives, byte buffers and files, and
 * how it refuses input it cannot take. The helpers build a picture of four flat quarters, encode
 * it in memory and can patch the size its frame header claims, so bad input is derived from a good
 * picture. Refusals are judged by the return value, usually also by the error key, and in the
 * archive tests by the pixmap being empty afterwards. The pixel limit lives in the shared system
 * settings, so the test that changes it must also put it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TestSupport.h"
#include "YUI32U.h"

namespace {

// Four flat quarters: red, green, blue, white.
Y_Pixmap Quarters(int w, int h)
{
    Y_Pixmap p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer division puts the extra column or row of an odd size into the right or
            // bottom half: for w = 5 the right half starts at x = 2 and is three wide.
            const bool right = x >= w / 2, bottom = y >= h / 2;
            Y_Pixmap::RGB c = !bottom ? (right ? Y_Pixmap::RGB{0, 255, 0} : Y_Pixmap::RGB{255, 0, 0})
                                      : (right ? Y_Pixmap::RGB{255, 255, 255} : Y_Pixmap::RGB{0, 0, 255});
            p.SetPixel(x, y, c);
        }
    return p;
}

std::vector<std::uint8_t> Jpeg(int w, int h)
{
    std::vector<std::uint8_t> bytes;
    Y_Error error;
    // A gtest ASSERT cannot be used in a function that returns a value, so a failed encoding is
    // recorded here and the caller goes on with whatever bytes there are.
    EXPECT_TRUE(Quarters(w, h).EncodeJpeg(bytes, error, 95));
    return bytes;
}

// Rewrites the frame header of a JPEG so that it claims another size.
std::vector<std::uint8_t> ClaimSize(std::vector<std::uint8_t> bytes, int w, int h)
{
    // Starts behind the two-byte start marker and takes the first baseline (C0) or progressive
    // (C2) frame marker. The bound on i + 8 keeps the last patched byte inside the vector.
    for (std::size_t i = 2; i + 8 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
            // Marker, segment length and sample precision take five bytes, then come height and
            // width, high byte first. A claimed width of 60000 is 0xEA60, so EA goes to i + 7 and
            // 60 to i + 8.
            bytes[i + 5] = static_cast<std::uint8_t>(h >> 8);
            bytes[i + 6] = static_cast<std::uint8_t>(h);
            bytes[i + 7] = static_cast<std::uint8_t>(w >> 8);
            bytes[i + 8] = static_cast<std::uint8_t>(w);
            return bytes;
        }
    }
    ADD_FAILURE() << "no frame header";
    return bytes;
}

bool Near(const Y_Pixmap::RGB& a, const Y_Pixmap::RGB& b)
{
    // JPEG is lossy, so colours are compared per channel: a difference of 23 passes, 24 does not.
    return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24;
}

}  // namespace

TEST(Pixmap, EncodesAndDecodesThroughAnArchive)
{
    Y_Pixmap original = Quarters(32, 16);
    Y_Archive archive;
    archive.StoreUByte(7);   // something before the picture: the reader starts at the read position
    Y_Error error;
    // Saved as ".JPG" but loaded as ".jpg" below, so the type has to be matched without regard to
    // case.
    ASSERT_TRUE(original.SaveToArchiveRaw(error, ".JPG", archive));
    std::uint8_t lead = 0;
    archive.Reset();
    archive.LoadUByte(lead);

    Y_Pixmap decoded;
    ASSERT_TRUE(decoded.LoadFromArchiveRaw(error, ".jpg", archive, nullptr)) << error.ToText().str();
    EXPECT_TRUE(error.IsEmpty());
    // The decoder must consume the whole picture and leave nothing for a later read from the
    // archive.
    EXPECT_TRUE(archive.AtEnd());
    ASSERT_EQ(decoded.GetWidth(), 32);
    ASSERT_EQ(decoded.GetHeight(), 16);
    // One point in each quarter, kept away from the colour borders at x = 16 and y = 8, where
    // compression smears the colours.
    for (auto [x, y] : {std::pair{2, 2}, {29, 2}, {2, 13}, {29, 13}})
        EXPECT_TRUE(Near(decoded.GetPixel(x, y), original.GetPixel(x, y))) << x << "," << y;
}

TEST(Pixmap, RefusesWhatIsNoDecodablePicture)
{
    const std::vector<std::uint8_t> good = Jpeg(64, 64);
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 20);
    // The patched pictures still hold the data of 64 x 64 pixels, so the TOO_LARGE key shows that
    // the claimed size is judged ahead of the missing data. 65500 x 65500 is 4,290,250,000 pixels,
    // which would turn negative in a signed 32-bit product and slip under a limit.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* type;
        const char* key;
    } cases[] = {
        {"empty", {}, ".jpg", "YUI_ERR_PICTURE_EMPTY"},
        {"png bytes", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13}, ".jpg", "YUI_ERR_PICTURE_DECODE"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, ".jpg", "YUI_ERR_PICTURE_DECODE"},
        {"cut in half", truncated, ".jpg", "YUI_ERR_PICTURE_DECODE"},
        {"header only", headerOnly, ".jpg", "YUI_ERR_PICTURE_DECODE"},
        // The frame header holds 16-bit sizes; this is the largest picture a JPEG can claim.
        {"claims 65500 x 65500", ClaimSize(good, 65500, 65500), ".jpg", "YUI_ERR_PICTURE_TOO_LARGE"},
        {"claims 60000 x 1000", ClaimSize(good, 60000, 1000), ".jpg", "YUI_ERR_PICTURE_TOO_LARGE"},
        {"claims width 0", ClaimSize(good, 0, 64), ".jpg", "YUI_ERR_PICTURE_DECODE"},
        {"not a jpeg type", good, ".png", "YUI_ERR_PICTURE_FORMAT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pixmap starts with a picture in it, so IsEmpty below proves that a failed load drops
        // the old content.
        Y_Pixmap pixmap = Quarters(4, 4);
        Y_Archive archive(c.bytes);
        Y_Error error;
        EXPECT_FALSE(pixmap.LoadFromArchiveRaw(error, c.type, archive, nullptr));
        EXPECT_TRUE(error.ContainsKey(c.key)) << error.ToText().str();
        EXPECT_TRUE(pixmap.IsEmpty());
    }
}

TEST(Pixmap, PixelLimitComesFromTheSystemSettings)
{
    ISystemSettings* system = YGetSettings()->GetSystemSetting();
    const std::vector<std::uint8_t> bytes = Jpeg(20, 20);
    // The picture has 20 x 20 = 400 pixels: a limit of 399 refuses it and 400 accepts it, so the
    // limit itself is still allowed.
    system->SetValue(Y_Pixmap::SettingMaxPixels, "399");
    Y_Pixmap pixmap;
    Y_Error error;
    EXPECT_FALSE(pixmap.LoadFromBytes(error, bytes.data(), bytes.size()));
    EXPECT_TRUE(error.ContainsKey("YUI_ERR_PICTURE_TOO_LARGE"));
    system->SetValue(Y_Pixmap::SettingMaxPixels, "400");
    EXPECT_TRUE(pixmap.LoadFromBytes(error, bytes.data(), bytes.size()));
    // Brings the default back, so that later tests in the same process do not run with a limit of
    // 400.
    system->SetValue(Y_Pixmap::SettingMaxPixels, "");
    EXPECT_EQ(Y_Pixmap::GetMaxPixels(), Y_Pixmap::DefaultMaxPixels);
}

TEST(Pixmap, SavesAJpegFile)
{
    TempDir dir;
    Y_Pixmap original = Quarters(16, 16);
    Y_Error error;
    ASSERT_TRUE(original.Save(dir.File("pos 1.jpg"), error));
    const std::vector<std::uint8_t> bytes = ReadFileBytes(dir.File("pos 1.jpg"));
    Y_Pixmap back;
    ASSERT_TRUE(back.LoadFromBytes(error, bytes.data(), bytes.size()));
    EXPECT_EQ(back.GetWidth(), 16);

    EXPECT_FALSE(original.Save(dir.File("pos.bmp"), error));
    EXPECT_TRUE(error.ContainsKey("YUI_ERR_PICTURE_FORMAT"));
    // Save does not create a missing folder; it reports a write error instead.
    EXPECT_FALSE(original.Save(dir.File("missing/pos.jpg"), error));
    EXPECT_TRUE(error.ContainsKey("YUI_ERR_PICTURE_WRITE"));
    EXPECT_FALSE(Y_Pixmap().Save(dir.File("empty.jpg"), error));
}

// The seeds and findings of the picture fuzzer: each must be decoded or refused with a reason.
TEST(Pixmap, FuzzCorpusIsHandled)
{
    const auto files = FixtureFiles("fuzz/picture");
    // Without this an empty folder would let the loop pass with nothing checked.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        Y_Archive archive(ReadFileBytes(file));
        Y_Pixmap pixmap;
        Y_Error error;
        const bool ok = pixmap.LoadFromArchiveRaw(error, ".jpg", archive, nullptr);
        // Holds in both directions: a success carries no error and has a picture, a refusal
        // carries an error and leaves no picture.
        EXPECT_EQ(ok, error.IsEmpty()) << file;
        EXPECT_EQ(ok, !pixmap.IsEmpty()) << file;
    }
}

#pragma once
#include <cstdint>
#include <vector>

#include "yui/YPicture.h"

// A decoded image: width, height and 8-bit RGB pixels, row by row. It reads and writes JPEG files
// through libjpeg. Decoding is guarded: a file that is not a JPEG, that is cut short or corrupt, or
// whose header claims more pixels than the picture limit allows is refused with a reported error
// before any pixel memory is taken; nothing in the codec may end the process.
class Y_Pixmap : public Y_Picture {
    Y_DECLARE_CLASSNAME(Y_Pixmap)
public:
    // Name of the system setting that limits the pixels (width * height) of a picture to decode.
    static constexpr const char* SettingMaxPixels = "PictureMaxPixels";
    static constexpr std::int64_t DefaultMaxPixels = 50'000'000;

    Y_Pixmap() = default;
    // A picture of the given size, all black; an empty picture for a size outside the limit.
    Y_Pixmap(int width, int height);

    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }
    const std::vector<std::uint8_t>& GetPixels() const { return m_rgb; }

    struct RGB {
        std::uint8_t r = 0, g = 0, b = 0;
        friend bool operator==(const RGB&, const RGB&) = default;
    };
    RGB GetPixel(int x, int y) const;                 // black outside the picture
    void SetPixel(int x, int y, const RGB& colour);   // ignored outside the picture

    // Decodes the image file bytes from the archive's read position to its end. The type names
    // the file format (".jpg" or ".jpeg", letter case ignored; anything else is refused). On failure
    // the picture is left empty and the reason is added to the error.
    bool LoadFromArchiveRaw(Y_Error& error, const Y_LStringW& type, Y_Archive& archive, Y_ArchiveInfo* info);
    bool LoadFromBytes(Y_Error& error, const std::uint8_t* data, std::size_t size);

    // Encodes the picture as a baseline JPEG (quality 1 to 100) and appends the file bytes to the
    // archive, without a version byte.
    bool SaveToArchiveRaw(Y_Error& error, const Y_LStringW& type, Y_Archive& archive, int quality = 90) const;
    bool EncodeJpeg(std::vector<std::uint8_t>& bytes, Y_Error& error, int quality = 90) const;
    bool Save(const Y_LStringW& fileName, Y_Error& error) const override;

    // The largest width * height decoded: the system setting PictureMaxPixels when it holds a
    // positive number, else DefaultMaxPixels.
    static std::int64_t GetMaxPixels();

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_rgb;
};

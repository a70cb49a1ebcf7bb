#pragma once
#include <cstdint>

#include "yrl/YArchive.h"
#include "yrl/YMemory.h"

// A colour: red, green, blue and opacity, each 0..255. Built black and opaque.
// Archive form: the four bytes red, green, blue, alpha (no version byte of its own).
class Y_RGBA_Value : public Y_MemBase {
public:
    Y_RGBA_Value() = default;
    Y_RGBA_Value(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : m_red(red), m_green(green), m_blue(blue), m_alpha(alpha) {}

    std::uint8_t GetRed() const { return m_red; }
    std::uint8_t GetGreen() const { return m_green; }
    std::uint8_t GetBlue() const { return m_blue; }
    std::uint8_t GetAlpha() const { return m_alpha; }
    void SetRed(std::uint8_t v) { m_red = v; }
    void SetGreen(std::uint8_t v) { m_green = v; }
    void SetBlue(std::uint8_t v) { m_blue = v; }
    void SetAlpha(std::uint8_t v) { m_alpha = v; }
    void Set(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
    {
        m_red = red;
        m_green = green;
        m_blue = blue;
        m_alpha = alpha;
    }

    // As 0xAARRGGBB.
    std::uint32_t ToUInt32() const;
    static Y_RGBA_Value FromUInt32(std::uint32_t argb);

    int ArchiveSize(Y_ArchiveInfo* = nullptr) const { return 4; }
    int GetArchiveSize() const { return 4; }
    void StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) const;
    // False on a short archive; the colour is then unchanged.
    bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr);

    friend bool operator==(const Y_RGBA_Value& a, const Y_RGBA_Value& b) { return a.ToUInt32() == b.ToUInt32(); }

private:
    std::uint8_t m_red = 0;
    std::uint8_t m_green = 0;
    std::uint8_t m_blue = 0;
    std::uint8_t m_alpha = 255;
};

/*
 * Packs a colour into one 32-bit number and back, and moves it through an archive as four bytes.
 * The orders differ: the number has alpha on top, the archive has it last.
 */
#include "yrl/YRGBAValue.h"

std::uint32_t Y_RGBA_Value::ToUInt32() const
{
    return (std::uint32_t(m_alpha) << 24) | (std::uint32_t(m_red) << 16) | (std::uint32_t(m_green) << 8) | m_blue;
}

Y_RGBA_Value Y_RGBA_Value::FromUInt32(std::uint32_t argb)
{
    // Each cast keeps the low byte: 0x80FF0000 gives alpha 128 and red 255.
    return Y_RGBA_Value(static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                        static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24));
}

void Y_RGBA_Value::StoreToArchive(Y_Archive& ar, Y_ArchiveInfo*) const
{
    ar.StoreUByte(m_red);
    ar.StoreUByte(m_green);
    ar.StoreUByte(m_blue);
    ar.StoreUByte(m_alpha);
}

bool Y_RGBA_Value::LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo*)
{
    // Read all four before taking any, so a short archive leaves the colour as it was.
    std::uint8_t v[4];
    for (std::uint8_t& b : v)
        if (!ar.LoadUByte(b)) return false;
    Set(v[0], v[1], v[2], v[3]);
    return true;
}

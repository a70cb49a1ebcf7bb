/*
 * Writes values into one growing byte vector and reads them back in the order they were stored.
 * Multi-byte integers go out through PutLE and come in through GetLE, and the larger types are
 * built on those two. A read that runs short sets a failed mark that makes later loads return
 * false until Reset or Clear, so a reader can chain loads and test the outcome once. Stores ignore
 * both the mark and the read position. Version and corruption reports go to the active error
 * handler.
 */
#include "yrl/YArchive.h"

#include <bit>
#include <cstring>

#include "yrl/YError.h"

void Y_Archive::PutLE(std::uint64_t v, int width)
{
    // Shifting instead of copying memory makes the layout independent of the host's byte order:
    // 0x1234 with width 2 becomes 34 12.
    for (int i = 0; i < width; ++i) m_data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

bool Y_Archive::GetLE(std::uint64_t& v, int width)
{
    // The mark is tested first, so after one failure nothing more is read even if enough bytes
    // remain; they would no longer line up with the writer's sequence.
    if (m_failed || Remaining() < static_cast<std::size_t>(width)) { m_failed = true; return false; }
    std::uint64_t r = 0;
    // The byte is widened to 64 bits before the shift, because as a plain int it could not be
    // shifted by 32 or more.
    for (int i = 0; i < width; ++i) r |= std::uint64_t(m_data[m_pos + i]) << (8 * i);
    m_pos += static_cast<std::size_t>(width);
    v = r;
    return true;
}

void Y_Archive::StoreDouble(double v) { PutLE(std::bit_cast<std::uint64_t>(v), 8); }

void Y_Archive::StoreDateTime(const Y_DateTime& dt)
{
    // The flag is needed because an invalid value yields 0 seconds, which is also 1970-01-01
    // 00:00:00.
    StoreBool(dt.IsValid());
    StoreInt64(dt.ToEpochSeconds());
}

void Y_Archive::StoreString(const Y_LStringW& s)
{
    StoreUInt32(static_cast<std::uint32_t>(s.ByteLength()));
    StoreRaw(s.str().data(), s.ByteLength());
}

void Y_Archive::StoreBytes(const std::vector<std::uint8_t>& b)
{
    StoreUInt32(static_cast<std::uint32_t>(b.size()));
    m_data.insert(m_data.end(), b.begin(), b.end());
}

void Y_Archive::StoreRaw(const void* p, std::size_t n)
{
    const auto* b = static_cast<const std::uint8_t*>(p);
    m_data.insert(m_data.end(), b, b + n);
}

bool Y_Archive::LoadUByte(std::uint8_t& v)
{
    std::uint64_t r;
    if (!GetLE(r, 1)) return false;
    v = static_cast<std::uint8_t>(r);
    return true;
}

bool Y_Archive::LoadBool(bool& v)
{
    std::uint8_t b;
    if (!LoadUByte(b)) return false;
    v = b != 0;
    return true;
}

bool Y_Archive::LoadInt16(std::int16_t& v)
{
    std::uint64_t r;
    if (!GetLE(r, 2)) return false;
    // Going through the unsigned type of the same width restores the sign: 0xFFFF becomes -1.
    v = static_cast<std::int16_t>(static_cast<std::uint16_t>(r));
    return true;
}

bool Y_Archive::LoadInt32(std::int32_t& v)
{
    std::uint64_t r;
    if (!GetLE(r, 4)) return false;
    v = static_cast<std::int32_t>(static_cast<std::uint32_t>(r));
    return true;
}

bool Y_Archive::LoadUInt32(std::uint32_t& v)
{
    std::uint64_t r;
    if (!GetLE(r, 4)) return false;
    v = static_cast<std::uint32_t>(r);
    return true;
}

bool Y_Archive::LoadInt64(std::int64_t& v)
{
    std::uint64_t r;
    if (!GetLE(r, 8)) return false;
    v = static_cast<std::int64_t>(r);
    return true;
}

bool Y_Archive::LoadDouble(double& v)
{
    std::uint64_t r;
    if (!GetLE(r, 8)) return false;
    v = std::bit_cast<double>(r);
    return true;
}

bool Y_Archive::LoadId(Y_ID& id)
{
    std::int64_t v;
    if (!LoadInt64(v)) return false;
    id = Y_ID(v);
    return true;
}

bool Y_Archive::LoadDate(Y_Date& d)
{
    std::int32_t s;
    if (!LoadInt32(s)) return false;
    d = Y_Date::FromSerial(s);
    return true;
}

bool Y_Archive::LoadDateTime(Y_DateTime& dt)
{
    bool valid;
    std::int64_t s;
    // The seconds are read even when the flag is false, since the writer stores both fields in
    // every case.
    if (!LoadBool(valid) || !LoadInt64(s)) return false;
    dt = valid ? Y_DateTime::FromEpochSeconds(s) : Y_DateTime();
    return true;
}

bool Y_Archive::LoadString(Y_LStringW& s)
{
    std::uint32_t n;
    const std::size_t start = m_pos;
    if (!LoadUInt32(n)) return false;
    // The length is checked before anything is allocated, so a corrupt prefix costs no memory. The
    // position returns to the start of the prefix, not just behind it.
    if (Remaining() < n) { m_pos = start; m_failed = true; return false; }
    s = Y_LStringW(std::string(reinterpret_cast<const char*>(m_data.data() + m_pos), n));
    m_pos += n;
    return true;
}

bool Y_Archive::LoadBytes(std::vector<std::uint8_t>& b)
{
    std::uint32_t n;
    const std::size_t start = m_pos;
    if (!LoadUInt32(n)) return false;
    if (Remaining() < n) { m_pos = start; m_failed = true; return false; }
    b.assign(m_data.begin() + static_cast<std::ptrdiff_t>(m_pos), m_data.begin() + static_cast<std::ptrdiff_t>(m_pos + n));
    m_pos += n;
    return true;
}

bool Y_Archive::LoadRaw(void* p, std::size_t n)
{
    // No length is stored with raw bytes, so n must match what was written, and p must have room
    // for n bytes.
    if (m_failed || Remaining() < n) { m_failed = true; return false; }
    std::memcpy(p, m_data.data() + m_pos, n);
    m_pos += n;
    return true;
}

bool Y_Archive::LoadCount(std::int32_t& n, int minBytesPerElement)
{
    std::int32_t v;
    if (!LoadInt32(v)) return false;
    // A count of 1000 with 8 bytes each needs 8000 bytes left. The product is formed in 64 bits
    // and cannot overflow. A minimum of 0 or less skips the size test, and only the sign is
    // checked. After a refusal the four count bytes stay consumed.
    if (v < 0 || (minBytesPerElement > 0 && static_cast<std::uint64_t>(v) * static_cast<std::uint64_t>(minBytesPerElement) > Remaining())) {
        m_failed = true;
        return false;
    }
    n = v;
    return true;
}

void Y_Archive::VersionError(const Y_LStringW& className, const Y_LStringW& sourceFile, int line, int version,
                             int lowest, int highest)
{
    Y_Error err;
    err.AddTailErrKey("YRL_ERR_ARCHIVE_VERSION", {className, sourceFile, Y_LStringW::FromInt(line), Y_LStringW::FromInt(version),
                                                  Y_LStringW::FromInt(lowest), Y_LStringW::FromInt(highest)});
    YGetActiveErrorHandler()->ReportError(err);
}

bool Y_Archive::LoadVersionInRange(std::uint8_t& version, const Y_LStringW& className, const Y_LStringW& sourceFile,
                                   int line, int lowest, int highest)
{
    // The failed read has already marked the archive, so only the report is left to do here.
    if (!LoadUByte(version)) {
        ReportLoadError(className, sourceFile, line);
        return false;
    }
    // The caller's variable already holds the refused version at this point.
    if (version < lowest || version > highest) {
        VersionError(className, sourceFile, line, version, lowest, highest);
        SetFailed();
        return false;
    }
    return true;
}

void Y_Archive::ReportLoadError(const Y_LStringW& className, const Y_LStringW& sourceFile, int line)
{
    Y_Error err;
    err.AddTailErrKey("YRL_ERR_ARCHIVE_CORRUPT", {className, sourceFile, Y_LStringW::FromInt(line)});
    YGetActiveErrorHandler()->ReportError(err);
}

#pragma once
#include <cstdint>
#include <vector>

#include "yrl/YDate.h"
#include "yrl/YId.h"
#include "yrl/YLStringW.h"

// Context handed through nested archive writers and readers; carries the layout version in use.
class Y_ArchiveInfo {
public:
    int GetVersion() const { return m_version; }
    void SetVersion(int v) { m_version = v; }
private:
    int m_version = 0;
};

// A byte archive: values are written little-endian, one after the other; reading walks the same
// sequence from the read position. Every read is bounds-checked: a read past the end (or of a count
// larger than what is left) fails, leaves the target untouched and marks the archive as failed, so
// a short or corrupt archive can never crash a reader or make it allocate without bound.
class Y_Archive {
public:
    explicit Y_Archive(int initialSize = 0) { if (initialSize > 0) m_data.reserve(static_cast<std::size_t>(initialSize)); }
    explicit Y_Archive(std::vector<std::uint8_t> bytes) : m_data(std::move(bytes)) {}

    // Rewinds the read position to the start and clears the failed mark.
    void Reset() { m_pos = 0; m_failed = false; }
    void Clear() { m_data.clear(); Reset(); }

    int GetSize() const { return static_cast<int>(m_data.size()); }
    const std::vector<std::uint8_t>& GetBytes() const { return m_data; }
    std::size_t GetReadPosition() const { return m_pos; }
    std::size_t Remaining() const { return m_data.size() - m_pos; }
    bool AtEnd() const { return m_pos >= m_data.size(); }
    bool HasFailed() const { return m_failed; }

    void StoreUByte(std::uint8_t v) { m_data.push_back(v); }
    void StoreBool(bool v) { StoreUByte(v ? 1 : 0); }
    void StoreInt16(std::int16_t v) { PutLE(static_cast<std::uint16_t>(v), 2); }
    void StoreInt32(std::int32_t v) { PutLE(static_cast<std::uint32_t>(v), 4); }
    void StoreUInt32(std::uint32_t v) { PutLE(v, 4); }
    void StoreInt64(std::int64_t v) { PutLE(static_cast<std::uint64_t>(v), 8); }
    void StoreDouble(double v);
    void StoreId(Y_ID id) { StoreInt64(id.GetValue()); }
    void StoreDate(const Y_Date& d) { StoreInt32(d.ToSerial()); }
    void StoreDateTime(const Y_DateTime& dt);
    void StoreString(const Y_LStringW& s);          // 4-byte byte length, then UTF-8 bytes
    void StoreBytes(const std::vector<std::uint8_t>& b);   // 4-byte length, then the bytes
    void StoreRaw(const void* p, std::size_t n);

    bool LoadUByte(std::uint8_t& v);
    bool LoadBool(bool& v);
    bool LoadInt16(std::int16_t& v);
    bool LoadInt32(std::int32_t& v);
    bool LoadUInt32(std::uint32_t& v);
    bool LoadInt64(std::int64_t& v);
    bool LoadDouble(double& v);
    bool LoadId(Y_ID& id);
    bool LoadDate(Y_Date& d);
    bool LoadDateTime(Y_DateTime& dt);
    bool LoadString(Y_LStringW& s);
    bool LoadBytes(std::vector<std::uint8_t>& b);
    bool LoadRaw(void* p, std::size_t n);
    // Reads an element count and checks that count * minBytesPerElement still fits in the archive.
    bool LoadCount(std::int32_t& n, int minBytesPerElement);
    // Marks the archive as failed (a reader found the content inconsistent).
    void SetFailed() { m_failed = true; }

    // Reports a layout version outside the accepted range through the active error handler
    // ("YRL_ERR_ARCHIVE_VERSION": class, source, line, version, lowest, highest). The caller reads on.
    static void VersionError(const Y_LStringW& className, const Y_LStringW& sourceFile, int line, int version,
                             int lowest, int highest);
    // Reports an archive that ended early or was inconsistent ("YRL_ERR_ARCHIVE_CORRUPT": class, source, line).
    static void ReportLoadError(const Y_LStringW& className, const Y_LStringW& sourceFile, int line);
    // Reads a leading version byte for a reader that refuses any version outside lowest..highest:
    // a missing byte is reported as corrupt, a version outside the range as a version error (and the
    // archive marked failed). True when the version may be read.
    bool LoadVersionInRange(std::uint8_t& version, const Y_LStringW& className, const Y_LStringW& sourceFile, int line,
                            int lowest, int highest);

    // Size in bytes of what StoreString writes for s.
    static int StringSize(const Y_LStringW& s) { return 4 + static_cast<int>(s.ByteLength()); }

private:
    void PutLE(std::uint64_t v, int width);
    bool GetLE(std::uint64_t& v, int width);

    std::vector<std::uint8_t> m_data;
    std::size_t m_pos = 0;
    bool m_failed = false;
};

#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "yrl/YArchive.h"
#include "yrl/YDate.h"
#include "yrl/YId.h"
#include "yrl/YLStringW.h"
#include "yrl/YMemory.h"

// Nullable typed values: the fields of records, the columns of rows and the leaves of exchange trees.
enum class X_TypeKind { String, Int32, Int64, Id, Date, DateTime, Bool, Blob, Double };

const char* X_TypeKindName(X_TypeKind k);

class X_DataType : public Y_MemBase {
public:
    virtual ~X_DataType() = default;
    virtual X_TypeKind GetKind() const = 0;
    virtual std::unique_ptr<X_DataType> Clone() const = 0;
    // Text form of the value (dates ISO, ids decimal, bools "1"/"0"); empty for null.
    virtual Y_LStringW ToString() const = 0;
    // Equal when both are null or both hold the same value of the same kind.
    virtual bool Equals(const X_DataType& other) const = 0;

    bool IsNull() const { return m_null; }
    void SetNull() { m_null = true; ResetValue(); }

protected:
    virtual void ResetValue() = 0;
    bool m_null = true;
};

// How a value type is written into an archive (sizes in bytes).
template <class T>
struct X_ArchiveForm;
template <>
struct X_ArchiveForm<Y_LStringW> {
    static int Size(const Y_LStringW& v) { return Y_Archive::StringSize(v); }
    static void Store(Y_Archive& ar, const Y_LStringW& v) { ar.StoreString(v); }
    static bool Load(Y_Archive& ar, Y_LStringW& v) { return ar.LoadString(v); }
};
template <>
struct X_ArchiveForm<std::int32_t> {
    static int Size(std::int32_t) { return 4; }
    static void Store(Y_Archive& ar, std::int32_t v) { ar.StoreInt32(v); }
    static bool Load(Y_Archive& ar, std::int32_t& v) { return ar.LoadInt32(v); }
};
template <>
struct X_ArchiveForm<std::int64_t> {
    static int Size(std::int64_t) { return 8; }
    static void Store(Y_Archive& ar, std::int64_t v) { ar.StoreInt64(v); }
    static bool Load(Y_Archive& ar, std::int64_t& v) { return ar.LoadInt64(v); }
};
template <>
struct X_ArchiveForm<double> {
    static int Size(double) { return 8; }
    static void Store(Y_Archive& ar, double v) { ar.StoreDouble(v); }
    static bool Load(Y_Archive& ar, double& v) { return ar.LoadDouble(v); }
};
template <>
struct X_ArchiveForm<bool> {
    static int Size(bool) { return 1; }
    static void Store(Y_Archive& ar, bool v) { ar.StoreBool(v); }
    static bool Load(Y_Archive& ar, bool& v) { return ar.LoadBool(v); }
};
template <>
struct X_ArchiveForm<Y_ID> {
    static int Size(const Y_ID&) { return 8; }
    static void Store(Y_Archive& ar, const Y_ID& v) { ar.StoreId(v); }
    static bool Load(Y_Archive& ar, Y_ID& v) { return ar.LoadId(v); }
};
template <>
struct X_ArchiveForm<Y_Date> {
    static int Size(const Y_Date&) { return 4; }
    static void Store(Y_Archive& ar, const Y_Date& v) { ar.StoreDate(v); }
    static bool Load(Y_Archive& ar, Y_Date& v) { return ar.LoadDate(v); }
};
template <>
struct X_ArchiveForm<Y_DateTime> {
    static int Size(const Y_DateTime&) { return 9; }
    static void Store(Y_Archive& ar, const Y_DateTime& v) { ar.StoreDateTime(v); }
    static bool Load(Y_Archive& ar, Y_DateTime& v) { return ar.LoadDateTime(v); }
};

template <class T, X_TypeKind K, class Derived>
class X_Value : public X_DataType {
public:
    using value_type = T;
    X_Value() = default;
    X_Value(const T& v) { Set(v); }

    X_TypeKind GetKind() const override { return K; }
    static constexpr X_TypeKind Kind = K;
    std::unique_ptr<X_DataType> Clone() const override { return std::make_unique<Derived>(static_cast<const Derived&>(*this)); }
    bool Equals(const X_DataType& other) const override
    {
        if (other.GetKind() != K) return false;
        const auto& o = static_cast<const X_Value&>(other);
        if (m_null || o.m_null) return m_null == o.m_null;
        return m_v == o.m_v;
    }

    // The value; the type's empty value when null.
    const T& Get() const { return m_v; }
    void Set(const T& v) { m_v = v; m_null = false; }
    void Set(T&& v) { m_v = std::move(v); m_null = false; }
    Derived& operator=(const T& v) { Set(v); return static_cast<Derived&>(*this); }

    friend bool operator==(const Derived& a, const Derived& b) { return a.Equals(b); }

    // Archive form: one byte, 1 with the value following or 0 for null. A short archive or a flag
    // that is neither fails the load (the archive is marked failed) and leaves the value as it was.
    int GetArchiveSize(Y_ArchiveInfo* = nullptr) const { return 1 + (m_null ? 0 : X_ArchiveForm<T>::Size(m_v)); }
    void StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* = nullptr) const
    {
        ar.StoreUByte(m_null ? 0 : 1);
        if (!m_null) X_ArchiveForm<T>::Store(ar, m_v);
    }
    bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* = nullptr)
    {
        std::uint8_t present = 0;
        if (!ar.LoadUByte(present)) return false;
        if (present == 0) {
            SetNull();
            return true;
        }
        T v{};
        if (present != 1 || !X_ArchiveForm<T>::Load(ar, v)) {
            ar.SetFailed();
            return false;
        }
        static_cast<Derived&>(*this).Set(v);
        return true;
    }

protected:
    void ResetValue() override { m_v = T{}; }
    T m_v{};
};

class X_String : public X_Value<Y_LStringW, X_TypeKind::String, X_String> {
public:
    using X_Value::X_Value;
    using X_Value::operator=;
    X_String(const char* s) { Set(Y_LStringW(s)); }
    X_String& operator=(const char* s) { Set(Y_LStringW(s)); return *this; }
    // Takes the bytes into the text it holds, keeping its storage (rows read by the hundred thousand).
    void Assign(const char* bytes, std::size_t count) { m_v.Assign(bytes, count); m_null = false; }
    // A cleared text is an empty, non-null text.
    void Clear() { Set(Y_LStringW()); }
    Y_LStringW ToKString() const { return m_v; }
    Y_LStringW ToString() const override { return m_v; }
};

class X_Int32 : public X_Value<std::int32_t, X_TypeKind::Int32, X_Int32> {
public:
    using X_Value::X_Value;
    using X_Value::operator=;
    Y_LStringW ToString() const override { return m_null ? Y_LStringW() : Y_LStringW::FromInt(m_v); }
};

class X_Int64 : public X_Value<std::int64_t, X_TypeKind::Int64, X_Int64> {
public:
    using X_Value::X_Value;
    using X_Value::operator=;
    Y_LStringW ToString() const override { return m_null ? Y_LStringW() : Y_LStringW::FromInt(m_v); }
};

class X_Double : public X_Value<double, X_TypeKind::Double, X_Double> {
public:
    using X_Value::X_Value;
    using X_Value::operator=;
    Y_LStringW ToString() const override;
};

class X_Bool : public X_Value<bool, X_TypeKind::Bool, X_Bool> {
public:
    using X_Value::X_Value;
    using X_Value::operator=;
    Y_LStringW ToString() const override { return m_null ? Y_LStringW() : Y_LStringW(m_v ? "1" : "0"); }
};

class X_Id : public X_Value<Y_ID, X_TypeKind::Id, X_Id> {
public:
    using X_Value::X_Value;
    using X_Value::operator=;
    Y_LStringW ToString() const override { return m_null ? Y_LStringW() : m_v.ToString(); }
};

class X_Date : public X_Value<Y_Date, X_TypeKind::Date, X_Date> {
public:
    using X_Value::X_Value;
    using X_Value::operator=;
    // An invalid date counts as null.
    void Set(const Y_Date& d) { if (d.IsValid()) X_Value::Set(d); else SetNull(); }
    X_Date(const Y_Date& d) { Set(d); }
    X_Date& operator=(const Y_Date& d) { Set(d); return *this; }
    Y_Date ToKDate() const { return m_v; }
    Y_LStringW ToString() const override { return m_null ? Y_LStringW() : m_v.ToISO(); }
};

class X_DateTime : public X_Value<Y_DateTime, X_TypeKind::DateTime, X_DateTime> {
public:
    using X_Value::X_Value;
    using X_Value::operator=;
    void Set(const Y_DateTime& d) { if (d.IsValid()) X_Value::Set(d); else SetNull(); }
    X_DateTime(const Y_DateTime& d) { Set(d); }
    X_DateTime& operator=(const Y_DateTime& d) { Set(d); return *this; }
    Y_LStringW ToString() const override { return m_null ? Y_LStringW() : m_v.ToISO(); }
};

template <class T>
using Y_RefBasis_SC = std::shared_ptr<T>;

// A blob refers to an archive, shared between copies (copies of a record see the same bytes
// until one of them is given a new archive).
class X_Blob : public X_DataType {
public:
    X_Blob() = default;
    explicit X_Blob(Y_RefBasis_SC<Y_Archive> archive) { SetArchive(std::move(archive)); }
    explicit X_Blob(std::vector<std::uint8_t> bytes) { SetArchive(std::make_shared<Y_Archive>(std::move(bytes))); }

    X_TypeKind GetKind() const override { return X_TypeKind::Blob; }
    std::unique_ptr<X_DataType> Clone() const override { return std::make_unique<X_Blob>(*this); }
    Y_LStringW ToString() const override;   // size in bytes, for diagnostics
    bool Equals(const X_DataType& other) const override;

    void SetArchive(Y_RefBasis_SC<Y_Archive> archive)
    {
        m_archive = std::move(archive);
        m_null = (m_archive == nullptr);
    }
    // The archive, or null when the blob is null.
    const Y_RefBasis_SC<Y_Archive>& GetArchive() const { return m_archive; }
    std::vector<std::uint8_t> GetBytes() const { return m_archive ? m_archive->GetBytes() : std::vector<std::uint8_t>{}; }

protected:
    void ResetValue() override { m_archive.reset(); }

private:
    Y_RefBasis_SC<Y_Archive> m_archive;
};

// Creates an empty (null) value of the given kind.
std::unique_ptr<X_DataType> X_CreateValue(X_TypeKind kind);

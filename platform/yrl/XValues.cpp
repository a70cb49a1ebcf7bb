/*
 * Turns a value kind into its name or a new null value, and supplies the text form of doubles and
 * blobs and the comparison of blobs.
 */
#include "yrl/XValues.h"

#include <cstdio>

const char* X_TypeKindName(X_TypeKind k)
{
    switch (k) {
    case X_TypeKind::String: return "string";
    case X_TypeKind::Int32: return "int32";
    case X_TypeKind::Int64: return "int64";
    case X_TypeKind::Id: return "id";
    case X_TypeKind::Date: return "date";
    case X_TypeKind::DateTime: return "datetime";
    case X_TypeKind::Bool: return "bool";
    case X_TypeKind::Blob: return "blob";
    case X_TypeKind::Double: return "double";
    }
    return "unknown";
}

Y_LStringW X_Double::ToString() const
{
    if (m_null) return {};
    char buf[64];
    // 17 significant digits let a double be read back exactly; the price is that 0.1 gives
    // "0.10000000000000001".
    std::snprintf(buf, sizeof buf, "%.17g", m_v);
    return Y_LStringW(buf);
}

Y_LStringW X_Blob::ToString() const
{
    if (m_null) return {};
    // Blobs of equal length give the same text, so only Equals tells them apart.
    return Y_LStringW::FromInt(m_archive->GetSize()) + " bytes";
}

bool X_Blob::Equals(const X_DataType& other) const
{
    if (other.GetKind() != X_TypeKind::Blob) return false;
    const auto& o = static_cast<const X_Blob&>(other);
    // Past this line both archives can be dereferenced, as SetArchive and ResetValue keep m_null
    // in step with the pointer.
    if (m_null || o.m_null) return m_null == o.m_null;
    return m_archive->GetBytes() == o.m_archive->GetBytes();
}

std::unique_ptr<X_DataType> X_CreateValue(X_TypeKind kind)
{
    switch (kind) {
    case X_TypeKind::String: return std::make_unique<X_String>();
    case X_TypeKind::Int32: return std::make_unique<X_Int32>();
    case X_TypeKind::Int64: return std::make_unique<X_Int64>();
    case X_TypeKind::Id: return std::make_unique<X_Id>();
    case X_TypeKind::Date: return std::make_unique<X_Date>();
    case X_TypeKind::DateTime: return std::make_unique<X_DateTime>();
    case X_TypeKind::Bool: return std::make_unique<X_Bool>();
    case X_TypeKind::Blob: return std::make_unique<X_Blob>();
    case X_TypeKind::Double: return std::make_unique<X_Double>();
    }
    // Reached only for a number outside the enum; a new kind needs its case above.
    return nullptr;
}

#pragma once
#include "YRL32U.h"

// Readers of the values of exchange items that the records share: a value is taken only when it
// is present, not null and of the field's kind; otherwise the field stays as it is.
namespace DorvExchange {

inline const Y_ExchangeValue* ValueOf(const Y_ExchangeItemClass& item, const char* key, X_TypeKind kind)
{
    const Y_ExchangeValue* v = item.GetItemValueNotNull(key);
    return v && v->HasKind(kind) ? v : nullptr;
}

template <class X>
bool Read(const Y_ExchangeItemClass& item, const char* key, X& field)
{
    const Y_ExchangeValue* v = ValueOf(item, key, X::Kind);
    if (v) field = static_cast<const X&>(*v->GetValue());
    return v != nullptr;
}

}  // namespace DorvExchange

/*
 * Builds the tree shared by the exchange tests, new on each call, so a test may change its copy
 * freely. The tests look items up by name and rely on some values and positions, so changes here
 * can break expectations there. The root owns all the nodes; the pointers returned while adding
 * serve only to fill them.
 */
#pragma once
#include <memory>

#include "YRL32U.h"

// A tree with every value kind, a null of each kind, nested classes and a sequence.
inline std::unique_ptr<Y_ExchangeItemClass> SampleTree()
{
    auto root = std::make_unique<Y_ExchangeItemClass>("service_data");
    root->AddVersionEntry(2);
    root->AddVersionEntry(1, "y_creator");
    root->AddStringValue("belegnr", "A-4711 'x' <&> Größe 東京 🙂");
    root->AddStringValue("leer", "");
    root->AddInt32Value("rang", -7);
    // This is 2^53 + 1, which no double can hold; a detour through double would give
    // 9007199254740992.
    root->AddInt64Value("gross", 9007199254740993LL);
    root->AddDoubleValue("faktor", 0.1);
    root->AddYidValue("lovposid", Y_ID(123456789012345LL));
    root->AddDateValue("liefer", Y_Date(2024, 2, 29));
    root->AddDateTimeValue("stamp", Y_DateTime(Y_Date(1999, 12, 31), 23, 59, 58));
    root->AddBoolValue("return", true);
    root->AddItem(std::make_unique<Y_ExchangeValue>("imagedata", X_Blob(std::vector<std::uint8_t>{0, 1, 0xFF, '<'})));
    // Builds one null per kind under a name made from the kind, such as null_date, which the tests
    // look up.
    for (X_TypeKind k : {X_TypeKind::String, X_TypeKind::Int32, X_TypeKind::Int64, X_TypeKind::Id, X_TypeKind::Date,
                         X_TypeKind::DateTime, X_TypeKind::Bool, X_TypeKind::Blob, X_TypeKind::Double})
        root->AddItem(std::make_unique<Y_ExchangeValue>(Y_LStringW("null_") + X_TypeKindName(k), X_CreateValue(k)));
    // Has a name but no value object at all, which differs from a null that has a kind.
    root->AddItem(std::make_unique<Y_ExchangeValue>("unset"));
    Y_ExchangeItemClass* addr = root->AddClass("anschrift");
    addr->AddVersionEntry(1);
    addr->AddStringValue("ort", "Zürich");
    Y_ExchangeItemSequence* seq = root->AddSequence("baunummernliste");
    // A sequence may repeat a name and mix kinds: two values at index 0 and 1, then a class at
    // index 2.
    seq->AddItem(std::make_unique<Y_ExchangeValue>("baunummer", "B1"));
    seq->AddItem(std::make_unique<Y_ExchangeValue>("baunummer", "B2"));
    seq->AddItem(std::make_unique<Y_ExchangeItemClass>("nested"));
    root->AddItem(std::make_unique<Y_ExchangeItemSequence>("empty_seq"));
    return root;
}

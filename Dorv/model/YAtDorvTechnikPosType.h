/*
 * Represents the type of a position as one of six keys. A value is set from a key or from its
 * stored number, and the factories and tests work on the keys alone, so the numbers matter only
 * where a value is read or written as one.
 */
#pragma once
#include "Dorv/model/YDorvEnum.h"

// The value table of Y_AtDorvTechnikPosType.
class DORV_EXPORT Y_AtDorvTechnikPosTypeDataClass : public Y_EnumData {
    // The declared class name is Y_AtDorvTechnikPosTypeData, without the Class ending that the C++
    // type carries.
    Y_DECLARE_CLASSNAME(Y_AtDorvTechnikPosTypeData)
public:
    Y_AtDorvTechnikPosTypeDataClass();
};

// Type of a position.
class DORV_EXPORT Y_AtDorvTechnikPosType : public Y_DorvEnum<Y_AtDorvTechnikPosType, IEnum> {
    Y_DECLARE_CLASSNAME(Y_AtDorvTechnikPosType)
public:
    static constexpr const char* KeyKonstruktion = "DORV_POSTYPE_KONSTRUKTION";
    static constexpr const char* KeyArtikel = "DORV_POSTYPE_ARTIKEL";
    static constexpr const char* KeyFreierArtikel = "DORV_POSTYPE_FREIERARTIKEL";
    static constexpr const char* KeyTechnikArtikel = "DORV_POSTYPE_TECHNIKARTIKEL";
    // The text shortens the constant's name (VERMASSARTIKEL), as the next one does
    // (TECMASSARTIKEL), so a key text cannot be derived from the identifier.
    static constexpr const char* KeyVermassungsArtikel = "DORV_POSTYPE_VERMASSARTIKEL";
    static constexpr const char* KeyTechnikVermassungsArtikel = "DORV_POSTYPE_TECMASSARTIKEL";

    Y_AtDorvTechnikPosType() = default;
    Y_AtDorvTechnikPosType(const Y_LStringW& key) { Set(key); }
    // Expects a number from the table, 1 to 6; 3, for example, selects KeyFreierArtikel.
    Y_AtDorvTechnikPosType(const int& dbKey) { SetByDBKey(X_Int32(dbKey)); }

    static Y_AtDorvTechnikPosType Konstruktion() { return Y_AtDorvTechnikPosType(Y_LStringW(KeyKonstruktion)); }
    static Y_AtDorvTechnikPosType Artikel() { return Y_AtDorvTechnikPosType(Y_LStringW(KeyArtikel)); }
    static Y_AtDorvTechnikPosType FreierArtikel() { return Y_AtDorvTechnikPosType(Y_LStringW(KeyFreierArtikel)); }
    static Y_AtDorvTechnikPosType TechnikArtikel() { return Y_AtDorvTechnikPosType(Y_LStringW(KeyTechnikArtikel)); }
    static Y_AtDorvTechnikPosType VermassungsArtikel() { return Y_AtDorvTechnikPosType(Y_LStringW(KeyVermassungsArtikel)); }
    static Y_AtDorvTechnikPosType TechnikVermassungsArtikel() { return Y_AtDorvTechnikPosType(Y_LStringW(KeyTechnikVermassungsArtikel)); }

    bool IstKonstruktion() const { return IsKey(Get(), KeyKonstruktion); }
    // Checks KeyArtikel alone. Code that means several article types has to combine this test with
    // the ones below.
    bool IstArtikel() const { return IsKey(Get(), KeyArtikel); }
    bool IstFreierArtikel() const { return IsKey(Get(), KeyFreierArtikel); }
    bool IstTechnikArtikel() const { return IsKey(Get(), KeyTechnikArtikel); }
    bool IstVermassungsArtikel() const { return IsKey(Get(), KeyVermassungsArtikel); }
    bool IstTechnikVermassungsArtikel() const { return IsKey(Get(), KeyTechnikVermassungsArtikel); }

    // Negates operator==, so a change to equality carries over to this operator.
    friend bool operator!=(const Y_AtDorvTechnikPosType& a, const Y_AtDorvTechnikPosType& b) { return !(a == b); }

    Y_EnumData* GetEnumData() const override;
};

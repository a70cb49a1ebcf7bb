/*
 * Represents the unit a planning view counts in as one of twenty keys. Each unit appears in four
 * places that have to stay in step: the key constant, the table entry with its number, the factory
 * and the test. A value enters by key or by number and is then compared by key. The table itself
 * is reached through GetEnumData.
 */
#pragma once
#include "Dorv/model/YDorvEnum.h"

// The value table of Y_AtFPlanungsEinheiten.
class DORV_EXPORT Y_AtFPlanungsEinheitenData : public Y_EnumData {
    // Gives the table a class name of its own, separate from that of the enum that uses it.
    Y_DECLARE_CLASSNAME(Y_AtFPlanungsEinheitenData)
public:
    Y_AtFPlanungsEinheitenData();
};

// Unit in which a planning view counts.
class DORV_EXPORT Y_AtFPlanungsEinheiten : public Y_DorvEnum<Y_AtFPlanungsEinheiten, IEnum> {
    Y_DECLARE_CLASSNAME(Y_AtFPlanungsEinheiten)
public:
    // The key texts identify the units, so a changed text no longer matches values kept under the
    // old one. The constants' names can change without that effect.
    static constexpr const char* KeyStueckPosition = "FPLANEINHEIT_STCKPOS";
    static constexpr const char* KeyStueckRahmen = "FPLANEINHEIT_STCKRAHMEN";
    static constexpr const char* KeyStueckFelder = "FPLANEINHEIT_STCKFELDER";
    // The identifier is spelled Fuegel, but the text says STCKFLUEGEL. Search for both spellings
    // when looking for uses of this unit.
    static constexpr const char* KeyStueckFuegel = "FPLANEINHEIT_STCKFLUEGEL";
    static constexpr const char* KeyStueckFIB = "FPLANEINHEIT_STCKFIB";
    static constexpr const char* KeyStueckAufdopplung = "FPLANEINHEIT_STCKAUFDOPP";
    static constexpr const char* KeyStueckPfosten = "FPLANEINHEIT_STCKPFOSTEN";
    static constexpr const char* KeyStueckRiegel = "FPLANEINHEIT_STCKRIEGEL";
    // The text ends at STCKBASIS, shorter than the constant's name; several others below are
    // shortened in the same way.
    static constexpr const char* KeyStueckBasisprofil = "FPLANEINHEIT_STCKBASIS";
    static constexpr const char* KeyStueckKopplung = "FPLANEINHEIT_STCKKOPPL";
    static constexpr const char* KeyStueckStulp = "FPLANEINHEIT_STCKSTULP";
    // The text ends in SPRGLAS, not in a form of the constant's name, so take the key from this
    // constant instead of composing it.
    static constexpr const char* KeyStueckSprTeilend = "FPLANEINHEIT_STCKSPRGLAS";
    // Here the text ends in SPRAUF. Together with the constant above, this pair is easy to mix up
    // when only the texts are visible, as in stored data.
    static constexpr const char* KeyStueckSprGeklebt = "FPLANEINHEIT_STCKSPRAUF";
    static constexpr const char* KeyStueckTechZubehoer = "FPLANEINHEIT_STCKTZUB";
    static constexpr const char* KeyStueckBeschlagArt = "FPLANEINHEIT_STCKBESART";
    // Differs from the text of KeyStueckBeschlagArt only in its ending, BESTYP against BESART.
    static constexpr const char* KeyStueckBeschlagTyp = "FPLANEINHEIT_STCKBESTYP";
    static constexpr const char* KeyStueckSicherStufe = "FPLANEINHEIT_STCKSISTUFE";
    static constexpr const char* KeyStueckGlasProd = "FPLANEINHEIT_STCKGLASP";
    // The trailing digit belongs to the key and is not the stored number: this unit is stored as
    // 19 and the next as 20.
    static constexpr const char* KeyStueckFlgSystem1 = "FPLANEINHEIT_STCKFLGSYS1";
    static constexpr const char* KeyStueckFlgSystem2 = "FPLANEINHEIT_STCKFLGSYS2";

    // Sets no key itself; the initial value is whatever the base class provides.
    Y_AtFPlanungsEinheiten() = default;
    // Not explicit, so a Y_LStringW converts implicitly wherever a unit is expected.
    Y_AtFPlanungsEinheiten(const Y_LStringW& key) { Set(key); }
    // Takes a table number from 1 to 20: 4 selects KeyStueckFuegel and 20 selects
    // KeyStueckFlgSystem2. This constructor is implicit too, so a plain int passed as a unit is
    // read as a stored number.
    Y_AtFPlanungsEinheiten(const int& dbKey) { SetByDBKey(X_Int32(dbKey)); }

    // The factories go through the key constructor, so they keep their meaning even if the table
    // numbers change.
    static Y_AtFPlanungsEinheiten StueckPosition() { return Y_AtFPlanungsEinheiten(Y_LStringW(KeyStueckPosition)); }
    static Y_AtFPlanungsEinheiten StueckRahmen() { return Y_AtFPlanungsEinheiten(Y_LStringW(KeyStueckRahmen)); }
    static Y_AtFPlanungsEinheiten StueckFelder() { return Y_AtFPlanungsEinheiten(Y_LStringW(KeyStueckFelder)); }
    static Y_AtFPlanungsEinheiten StueckFuegel() { return Y_AtFPlanungsEinheiten(Y_LStringW(KeyStueckFuegel)); }
    static Y_AtFPlanungsEinheiten StueckFIB() { return Y_AtFPlanungsEinheiten(Y_LStringW(KeyStueckFIB)); }
    static Y_AtFPlanungsEinheiten StueckAufdopplung() { return Y_AtFPlanungsEinheiten(Y_LStringW(KeyStueckAufdopplung)); }
    static Y_AtFPlanungsEinheiten StueckPfosten() { return Y_AtFPlanungsEinheiten(Y_LStringW(KeyStueckPfosten)); }
    static Y_AtFPlanungsEinheiten StueckRiegel() { return Y_AtFPlanungsEinheiten(Y_LStringW(KeyStueckRiegel)); }
    static Y_AtFPlanungsEinheiten StueckBasisprofil() { return Y_AtFPlanungsEinheiten(Y_LStringW(KeyStueckBasisprofil)); }
    static Y_AtFPlanungsEinheiten StueckKopplung() { return Y_AtFPlanungsEinheiten(Y_LStringW(KeyStueckKopplung)); }
    static Y_AtFPlanungsEinheiten StueckStulp() { return Y_AtFPlanungsEinheiten(Y_LStringW(KeyStueckStulp)); }
    // Yields the value stored as 12, whose key text ends in SPRGLAS.
    static Y_AtFPlanungsEinheiten StueckSprTeilend() { return Y_AtFPlanungsEinheiten(Y_LStringW(KeyStueckSprTeilend)); }
    static Y_AtFPlanungsEinheiten StueckSprGeklebt() { return Y_AtFPlanungsEinheiten(Y_LStringW(KeyStueckSprGeklebt)); }
    static Y_AtFPlanungsEinheiten StueckTechZubehoer() { return Y_AtFPlanungsEinheiten(Y_LStringW(KeyStueckTechZubehoer)); }
    static Y_AtFPlanungsEinheiten StueckBeschlagArt() { return Y_AtFPlanungsEinheiten(Y_LStringW(KeyStueckBeschlagArt)); }
    static Y_AtFPlanungsEinheiten StueckBeschlagTyp() { return Y_AtFPlanungsEinheiten(Y_LStringW(KeyStueckBeschlagTyp)); }
    static Y_AtFPlanungsEinheiten StueckSicherStufe() { return Y_AtFPlanungsEinheiten(Y_LStringW(KeyStueckSicherStufe)); }
    static Y_AtFPlanungsEinheiten StueckGlasProd() { return Y_AtFPlanungsEinheiten(Y_LStringW(KeyStueckGlasProd)); }
    static Y_AtFPlanungsEinheiten StueckFlgSystem1() { return Y_AtFPlanungsEinheiten(Y_LStringW(KeyStueckFlgSystem1)); }
    static Y_AtFPlanungsEinheiten StueckFlgSystem2() { return Y_AtFPlanungsEinheiten(Y_LStringW(KeyStueckFlgSystem2)); }

    // Each test compares the current key with one constant, so a value set by number and one set
    // by key give the same answer.
    bool IstStueckPosition() const { return IsKey(Get(), KeyStueckPosition); }
    bool IstStueckRahmen() const { return IsKey(Get(), KeyStueckRahmen); }
    bool IstStueckFelder() const { return IsKey(Get(), KeyStueckFelder); }
    bool IstStueckFuegel() const { return IsKey(Get(), KeyStueckFuegel); }
    bool IstStueckFIB() const { return IsKey(Get(), KeyStueckFIB); }
    bool IstStueckAufdopplung() const { return IsKey(Get(), KeyStueckAufdopplung); }
    bool IstStueckPfosten() const { return IsKey(Get(), KeyStueckPfosten); }
    bool IstStueckRiegel() const { return IsKey(Get(), KeyStueckRiegel); }
    bool IstStueckBasisprofil() const { return IsKey(Get(), KeyStueckBasisprofil); }
    bool IstStueckKopplung() const { return IsKey(Get(), KeyStueckKopplung); }
    bool IstStueckStulp() const { return IsKey(Get(), KeyStueckStulp); }
    bool IstStueckSprTeilend() const { return IsKey(Get(), KeyStueckSprTeilend); }
    bool IstStueckSprGeklebt() const { return IsKey(Get(), KeyStueckSprGeklebt); }
    bool IstStueckTechZubehoer() const { return IsKey(Get(), KeyStueckTechZubehoer); }
    bool IstStueckBeschlagArt() const { return IsKey(Get(), KeyStueckBeschlagArt); }
    bool IstStueckBeschlagTyp() const { return IsKey(Get(), KeyStueckBeschlagTyp); }
    bool IstStueckSicherStufe() const { return IsKey(Get(), KeyStueckSicherStufe); }
    bool IstStueckGlasProd() const { return IsKey(Get(), KeyStueckGlasProd); }
    // Checks the first of the two FlgSystem units only; a caller that accepts either has to ask
    // IstStueckFlgSystem2 as well.
    bool IstStueckFlgSystem1() const { return IsKey(Get(), KeyStueckFlgSystem1); }
    bool IstStueckFlgSystem2() const { return IsKey(Get(), KeyStueckFlgSystem2); }

    // Ties the enum to its own table; without the right table, numbers and keys could not be
    // matched.
    Y_EnumData* GetEnumData() const override;
};

#pragma once
#include <memory>
#include <vector>

#include "YRL32U.h"
#include "yaf/YEnum.h"
#include "yaf/YSettings.h"

// The value table of the identity kinds.
class Y_AtVeltoIdentityData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(Y_AtVeltoIdentityData)
public:
    Y_AtVeltoIdentityData();
};

// What kind of object an identity names, so that another module knows where to look it up.
class Y_AtVeltoIdentity : public IEnum {
    Y_DECLARE_CLASSNAME(Y_AtVeltoIdentity)
public:
    static constexpr const char* KeyBeleg = "VELTOIDENTITY_BELEG";
    static constexpr const char* KeyFertigung = "VELTOIDENTITY_FERTIGUNG";
    static constexpr const char* KeyGeschaeftspartner = "VELTOIDENTITY_GESCHAEFTSPARTNER";
    static constexpr const char* KeyFertPos = "VELTOIDENTITY_FERTPOS";
    static constexpr const char* KeyVorgang = "VELTOIDENTITY_VORGANG";

    Y_AtVeltoIdentity() = default;
    explicit Y_AtVeltoIdentity(const Y_LStringW& key) { Set(key); }

    static Y_AtVeltoIdentity Beleg() { return Y_AtVeltoIdentity(Y_LStringW(KeyBeleg)); }
    static Y_AtVeltoIdentity Fertigung() { return Y_AtVeltoIdentity(Y_LStringW(KeyFertigung)); }
    static Y_AtVeltoIdentity Geschaeftspartner() { return Y_AtVeltoIdentity(Y_LStringW(KeyGeschaeftspartner)); }
    // A position in production.
    static Y_AtVeltoIdentity FertPos() { return Y_AtVeltoIdentity(Y_LStringW(KeyFertPos)); }
    // A sales process (the documents of one customer's inquiry).
    static Y_AtVeltoIdentity Vorgang() { return Y_AtVeltoIdentity(Y_LStringW(KeyVorgang)); }
    bool IstFertigung() const { return Get() == KeyFertigung; }

    friend bool operator==(const Y_AtVeltoIdentity& a, const Y_AtVeltoIdentity& b) { return a.Get() == b.Get(); }
    Y_EnumData* GetEnumData() const override;
};

// How an object describes itself to other modules: id, type, number, description, an
// identification text, and further data as exchange items that it owns.
class Y_VeltoObjInfo : public Y_MemBase {
public:
    Y_VeltoObjInfo() = default;
    Y_VeltoObjInfo(const Y_VeltoObjInfo& other);
    Y_VeltoObjInfo& operator=(const Y_VeltoObjInfo& other);
    Y_VeltoObjInfo(Y_VeltoObjInfo&&) noexcept = default;
    Y_VeltoObjInfo& operator=(Y_VeltoObjInfo&&) noexcept = default;

    const Y_ID& GetObjId() const { return m_objId; }
    void SetObjId(const Y_ID& id) { m_objId = id; }
    const Y_LStringW& GetTyp() const { return m_typ; }
    void SetTyp(const Y_LStringW& typ) { m_typ = typ; }
    const Y_LStringW& GetNr() const { return m_nr; }
    void SetNr(const Y_LStringW& nr) { m_nr = nr; }
    // An internal number beside the number (a position's architect number, say).
    const Y_LStringW& GetNrIntern() const { return m_nrIntern; }
    void SetNrIntern(const Y_LStringW& nr) { m_nrIntern = nr; }
    const Y_LStringW& GetBezeichnung() const { return m_bezeichnung; }
    void SetBezeichnung(const Y_LStringW& text) { m_bezeichnung = text; }
    const Y_LStringW& GetIdentification() const { return m_identification; }
    void SetIdentification(const Y_LStringW& text) { m_identification = text; }

    // Takes the item over (a class item or a value); a null item is ignored.
    void AddAdditionalData(std::unique_ptr<Y_ExchangeItemClass> item);
    void AddAdditionalItem(std::unique_ptr<Y_ExchangeItem> item);
    int GetAdditionalDataCount() const { return static_cast<int>(m_additional.size()); }
    // The additional item at the index; the class view is null for a value.
    const Y_ExchangeItem* GetAdditionalItem(int index) const;
    const Y_ExchangeItemClass* GetAdditionalData(int index) const;
    // The first additional item of that name (letter case ignored); null when none (or, for the
    // class view, when it is a value).
    const Y_ExchangeItem* FindAdditionalItem(const Y_LStringW& name) const;
    const Y_ExchangeItemClass* FindAdditionalData(const Y_LStringW& name) const;

    // Exchange form, into the given class item: "objid", "typ", "nr", "nr_intern", "bezeichnung",
    // "identification" and, when there is further data, a sequence "additional" with copies of it.
    // Reading replaces the info; false on a value of another type.
    bool ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info = nullptr) const;
    bool FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info = nullptr);

private:
    Y_ID m_objId;
    Y_LStringW m_typ;
    Y_LStringW m_nr;
    Y_LStringW m_nrIntern;
    Y_LStringW m_bezeichnung;
    Y_LStringW m_identification;
    std::vector<std::unique_ptr<Y_ExchangeItem>> m_additional;
};

// The identity of an object across modules and installations: its kind, its object info and the
// version and client identifiers of the installation that owns it.
class Y_VeltoIdentity : public Y_MemBase {
public:
    // An identity that names nothing (a position that belongs to no order, say).
    static Y_VeltoIdentity CreateEmptyIdentity() { return Y_VeltoIdentity(); }
    // The identity of an object that is referred to but cannot be found any more.
    static Y_VeltoIdentity CreateMissingIdentity();

    bool IsEmpty() const { return !m_kind.HasValue() && !m_missing; }
    bool IsMissing() const { return m_missing; }

    // Sets kind and object info, and the version and client identifiers of this installation
    // (the system settings').
    void Fill(const Y_AtVeltoIdentity& kind, const Y_VeltoObjInfo& info);

    const Y_AtVeltoIdentity& GetKind() const { return m_kind; }
    void SetKind(const Y_AtVeltoIdentity& kind) { m_kind = kind; }
    const Y_VeltoObjInfo& GetObjInfo() const { return m_objInfo; }
    void SetObjInfo(const Y_VeltoObjInfo& info) { m_objInfo = info; }
    const Y_Guid& GetVersionIdent() const { return m_versionIdent; }
    void SetVersionIdent(const Y_Guid& ident) { m_versionIdent = ident; }
    const Y_Guid& GetMandatorIdent() const { return m_mandatorIdent; }
    void SetMandatorIdent(const Y_Guid& ident) { m_mandatorIdent = ident; }

    // Exchange form, into the given class item: "kind" (the kind's key, empty without one),
    // "missing", "version_ident" and "mandator_ident" (empty when not set) and the class item
    // "objinfo". Reading replaces the identity; false on a foreign shape.
    bool ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info = nullptr) const;
    bool FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info = nullptr);

private:
    bool m_missing = false;
    Y_AtVeltoIdentity m_kind;
    Y_VeltoObjInfo m_objInfo;
    Y_Guid m_versionIdent;
    Y_Guid m_mandatorIdent;
};

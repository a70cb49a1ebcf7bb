#pragma once
#include "YAF32U.h"
#include "yaf/YFieldContainer.h"

class ILand;

// The parts of a postal address. Every part is a nullable text; a cleared address holds empty texts.
class Y_AnschriftBase : public Y_MemBase {
public:
    virtual ~Y_AnschriftBase() = default;

    const X_String& GetAnrede() const { return m_anrede; }
    const X_String& GetVorname() const { return m_vorname; }
    const X_String& GetName() const { return m_name; }
    const X_String& GetZusatz() const { return m_zusatz; }
    const X_String& GetZusatz2() const { return m_zusatz2; }
    const X_String& GetStrasse() const { return m_strasse; }
    const X_String& GetPlzStrasse() const { return m_plzStrasse; }
    const X_String& GetPostfach() const { return m_postfach; }
    const X_String& GetPlzPostfach() const { return m_plzPostfach; }
    const X_String& GetOrt() const { return m_ort; }
    const X_String& GetBriefanrede() const { return m_briefanrede; }

    void SetAnrede(const X_String& v) { m_anrede = v; }
    void SetVorname(const X_String& v) { m_vorname = v; }
    void SetName(const X_String& v) { m_name = v; }
    void SetZusatz(const X_String& v) { m_zusatz = v; }
    void SetZusatz2(const X_String& v) { m_zusatz2 = v; }
    void SetStrasse(const X_String& v) { m_strasse = v; }
    void SetPlzStrasse(const X_String& v) { m_plzStrasse = v; }
    void SetPostfach(const X_String& v) { m_postfach = v; }
    void SetPlzPostfach(const X_String& v) { m_plzPostfach = v; }
    void SetOrt(const X_String& v) { m_ort = v; }
    void SetBriefanrede(const X_String& v) { m_briefanrede = v; }

    virtual void Clear();
    // True when no part holds a non-empty text.
    virtual bool IsEmpty() const;

protected:
    // The parts with their exchange keys, in exchange order.
    struct Part {
        const char* key;        // exchange key
        const char* printKey;   // print field key
        int length;
        const char* label;
        X_String Y_AnschriftBase::*field;
    };
    static const Part* Parts(int& count);

private:
    X_String m_anrede, m_vorname, m_name, m_zusatz, m_zusatz2, m_strasse, m_plzStrasse, m_postfach, m_plzPostfach,
        m_ort, m_briefanrede;
};

// An address with its country (held as the country's id; the country service knows the rest).
//
// Exchange form: a class item with version entry 1 under "y_anschrift" and the text values
// "anrede", "vorname", "name", "zusatz", "zusatz2", "strasse", "postfach", "plz" (postcode of the
// street), "plzpostfach", "ort", "briefanrede" and "land_iso" (alpha-2 code, null without country).
// The reader takes the values present (a null value clears the part) and refuses a value of
// another type than text.
class Y_Anschrift : public Y_AnschriftBase {
public:
    void Clear() override;
    bool IsEmpty() const override;

    // The country's id; null without country.
    const X_Id& GetLandId() const { return m_land; }
    // The country, looked up in the country service; null without country or for an unknown id.
    const ILand* GetLand() const;
    void SetLand(const Y_ID& landId);
    void ClearLand() { m_land.SetNull(); }
    // Sets the country of an alpha-2 or alpha-3 code; an unknown code clears it and gives false.
    bool SetLandByIsoCode(const Y_LStringW& isoCode);
    // The alpha-2 code of the country; empty without country.
    Y_LStringW GetIsoLand() const;

    bool ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info = nullptr) const;
    bool FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info = nullptr);

    // Print fields, at the level of the container given: "ANREDE", "VORNAME", "NAME", "ZUSATZ",
    // "ZUSATZ2", "STRASSE", "PLZ", "POSTFACH", "PLZPOSTFACH", "ORT", "BRIEFANREDE", "LAND", "LAND_ISO".
    static bool CreateFieldContainerDef(Y_FieldContainerDef* def, Y_FieldContainerDefInfo* info = nullptr);
    bool FillFieldContainer(const Y_LStringW& key, Y_FieldContainerItem& item, Y_FieldContainerInfo* info = nullptr) const;

    friend bool operator==(const Y_Anschrift& a, const Y_Anschrift& b);

private:
    X_Id m_land;
};

#pragma once
#include "yaf/YEnum.h"

// The value table of the sales-document kinds.
class Y_AtVKBelegArtData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(Y_AtVKBelegArtData)
public:
    Y_AtVKBelegArtData();
};

// Kind of a sales document (quotation, order, works order, delivery note, invoice, credit note).
// Stored as its DB key; the key texts carry the same number.
class Y_AtVKBelegArt : public IPicturedEnum {
    Y_DECLARE_CLASSNAME(Y_AtVKBelegArt)
public:
    static constexpr const char* KeyAngebot = "VKBELEGART_10_ANGEBOT";
    static constexpr const char* KeyAuftrag = "VKBELEGART_20_AUFTRAG";
    static constexpr const char* KeyBetriebsAuftrag = "VKBELEGART_30_BETRIEBSAUFTRAG";
    static constexpr const char* KeyLieferschein = "VKBELEGART_40_LIEFERSCHEIN";
    static constexpr const char* KeyRechnung = "VKBELEGART_50_RECHNUNG";
    static constexpr const char* KeyGutschrift = "VKBELEGART_60_GUTSCHRIFT";

    Y_AtVKBelegArt() = default;
    Y_AtVKBelegArt(const Y_LStringW& key) { Set(key); }
    Y_AtVKBelegArt(const int& dbKey) { SetByDBKey(X_Int32(dbKey)); }
    Y_AtVKBelegArt(const Y_AtVKBelegArt&) = default;
    Y_AtVKBelegArt& operator=(const Y_AtVKBelegArt&) = default;
    ~Y_AtVKBelegArt() override = default;

    friend bool operator==(const Y_AtVKBelegArt& a, const Y_AtVKBelegArt& b) { return a.Get().Compare(b.Get()) == 0; }

    static Y_AtVKBelegArt Angebot() { return Y_AtVKBelegArt(Y_LStringW(KeyAngebot)); }
    static Y_AtVKBelegArt Auftrag() { return Y_AtVKBelegArt(Y_LStringW(KeyAuftrag)); }
    static Y_AtVKBelegArt BetriebsAuftrag() { return Y_AtVKBelegArt(Y_LStringW(KeyBetriebsAuftrag)); }
    static Y_AtVKBelegArt Lieferschein() { return Y_AtVKBelegArt(Y_LStringW(KeyLieferschein)); }
    static Y_AtVKBelegArt Rechnung() { return Y_AtVKBelegArt(Y_LStringW(KeyRechnung)); }
    static Y_AtVKBelegArt Gutschrift() { return Y_AtVKBelegArt(Y_LStringW(KeyGutschrift)); }
    static Y_AtVKBelegArt EmptyValue() { return Y_AtVKBelegArt(Y_LStringW(UnknownKey)); }

    // Key texts compare as the tables spell them; a key in other case is first looked up.
    bool IstAuftrag(const Y_LStringW& key) const { return Is(key, KeyAuftrag); }
    bool IstBetriebsAuftrag(const Y_LStringW& key) const { return Is(key, KeyBetriebsAuftrag); }
    bool IstAngebot(const Y_LStringW& key) const { return Is(key, KeyAngebot); }
    bool IstAuftrag() const { return IstAuftrag(Get()); }
    bool IstBetriebsAuftrag() const { return IstBetriebsAuftrag(Get()); }
    bool IstAngebot() const { return IstAngebot(Get()); }

    // Null stays null both ways.
    static X_String DBKeyToEnumValue(const X_Int32& dbKey);
    static X_Int32 EnumValueToDBKey(const X_String& key);

    Y_EnumData* GetEnumData() const override;

private:
    static bool Is(const Y_LStringW& key, const char* wanted) { return Y_AtVKBelegArt(key).Get() == wanted; }
};

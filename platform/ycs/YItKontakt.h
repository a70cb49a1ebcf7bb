#pragma once
#include <vector>

#include "YAF32U.h"

// The value table of the connection kinds.
class Y_AtVerbindungsArtData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(Y_AtVerbindungsArtData)
public:
    Y_AtVerbindungsArtData();
};

// How a contact is reached: phone or e-mail, of the business partner or of the delivery address.
class Y_AtVerbindungsArt : public IEnum {
    Y_DECLARE_CLASSNAME(Y_AtVerbindungsArt)
public:
    static constexpr const char* KeyPhone = "VERBINDUNGSART_PHONE";
    static constexpr const char* KeyEMail = "VERBINDUNGSART_EMAIL";
    static constexpr const char* KeyFax = "VERBINDUNGSART_FAX";
    static constexpr const char* KeyPhoneLiefer = "VERBINDUNGSART_PHONE_LIEFER";
    static constexpr const char* KeyEMailLiefer = "VERBINDUNGSART_EMAIL_LIEFER";

    Y_AtVerbindungsArt() = default;
    explicit Y_AtVerbindungsArt(const Y_LStringW& key) { Set(key); }

    static Y_AtVerbindungsArt Phone() { return Y_AtVerbindungsArt(Y_LStringW(KeyPhone)); }
    static Y_AtVerbindungsArt EMail() { return Y_AtVerbindungsArt(Y_LStringW(KeyEMail)); }
    static Y_AtVerbindungsArt Fax() { return Y_AtVerbindungsArt(Y_LStringW(KeyFax)); }
    static Y_AtVerbindungsArt Phone_Liefer() { return Y_AtVerbindungsArt(Y_LStringW(KeyPhoneLiefer)); }
    static Y_AtVerbindungsArt EMail_Liefer() { return Y_AtVerbindungsArt(Y_LStringW(KeyEMailLiefer)); }

    friend bool operator==(const Y_AtVerbindungsArt& a, const Y_AtVerbindungsArt& b) { return a.Get() == b.Get(); }
    Y_EnumData* GetEnumData() const override;
};

// One way of reaching a business partner: the connection kind (key text of Y_AtVerbindungsArt), a
// rank among the contacts of the same address, the value (number or address) and a comment.
//
// Exchange form: a class item with version entry 1 and the values "verbindungsart" (key text),
// "rang" (32-bit integer), "wert" and "kommentar" (texts). The reader clears the contact first,
// takes what is present and refuses a kind of value other than the one named here.
class Y_ItKontakt : public IObject {
    Y_DECLARE_CLASSNAME(Y_ItKontakt)
public:
    Y_ItKontakt() = default;

    Y_AtVerbindungsArt GetVerbindungsArt() const { return Y_AtVerbindungsArt(m_art.Get()); }
    const X_String& GetVerbindungsArtKey() const { return m_art; }
    // Takes the key text; a key that names no kind is kept all the same, then false (reported
    // into the error when one is given).
    bool SetVerbindungsArt(const Y_LStringW& key, Y_Error* error = nullptr);
    const X_Int32& GetRang() const { return m_rang; }
    void SetRang(int rang) { m_rang = rang; }
    const X_String& GetWert() const { return m_wert; }
    void SetWert(const Y_LStringW& v) { m_wert = v; }
    const X_String& GetKommentar() const { return m_kommentar; }
    void SetKommentar(const Y_LStringW& v) { m_kommentar = v; }
    void Clear();

    // Reaches the contact through the workstation's contact service (a call, a new mail), shown
    // under the display name; false when the service cannot (reported into the error when given).
    bool Connect(const Y_LStringW& displayName, Y_Error* error = nullptr) const;

    bool ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info = nullptr) const;
    bool FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info = nullptr);

    friend bool operator==(const Y_ItKontakt& a, const Y_ItKontakt& b)
    {
        return a.m_art == b.m_art && a.m_rang == b.m_rang && a.m_wert == b.m_wert && a.m_kommentar == b.m_kommentar;
    }

private:
    X_String m_art;
    X_Int32 m_rang;
    X_String m_wert;
    X_String m_kommentar;
};

// The workstation's contact service: it reaches a contact as its connection kind says (a call for
// a phone, a new mail for an e-mail). A workstation without telephony or mail program records each
// connection asked for and reaches nobody; a contact without a value cannot be reached.
class Y_ItKontaktConnector : public Y_MemBase {
public:
    static constexpr const char* KeyOhneWert = "YCS_ERR_KONTAKT_OHNE_WERT";

    struct Connection {
        Y_LStringW verbindungsArt;   // key text of the contact's kind
        Y_LStringW wert;
        Y_LStringW kommentar;
        Y_LStringW name;
    };
    bool Connect(const Y_ItKontakt& kontakt, const Y_LStringW& displayName, Y_Error* error);
    // The connections made, oldest first.
    const std::vector<Connection>& GetConnections() const { return m_connections; }
    void Clear() { m_connections.clear(); }

private:
    std::vector<Connection> m_connections;
};

Y_ItKontaktConnector* YGetItKontaktConnector();

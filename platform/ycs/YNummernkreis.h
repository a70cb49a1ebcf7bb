#pragma once
#include <memory>
#include <string>
#include <vector>

#include "YAF32U.h"

class Y_UC_Nummernkreise;

// The kind of document a number range numbers. The split settings offer the ranges of their kind.
class Y_AtNummernkreisDokumentArtData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(Y_AtNummernkreisDokumentArtData)
public:
    Y_AtNummernkreisDokumentArtData();
};

class Y_AtNummernkreisDokumentArt : public IEnum {
    Y_DECLARE_CLASSNAME(Y_AtNummernkreisDokumentArt)
public:
    static constexpr const char* KeyFertigungsAuftrag = "NKDOKART_FERTIGUNGSAUFTRAG";
    static constexpr const char* KeyFertigungsAufteilung = "NKDOKART_FERTIGUNGSAUFTEILUNG";
    static constexpr const char* KeyBaFertigungsAufteilung = "NKDOKART_BAFERTIGUNGSAUFTEILUNG";

    Y_AtNummernkreisDokumentArt() = default;
    Y_AtNummernkreisDokumentArt(const Y_LStringW& key) { Set(key); }
    Y_AtNummernkreisDokumentArt(const Y_AtNummernkreisDokumentArt&) = default;
    Y_AtNummernkreisDokumentArt& operator=(const Y_AtNummernkreisDokumentArt&) = default;
    ~Y_AtNummernkreisDokumentArt() override = default;

    static Y_AtNummernkreisDokumentArt FertigungsAuftrag() { return Y_LStringW(KeyFertigungsAuftrag); }
    static Y_AtNummernkreisDokumentArt FertigungsAufteilung() { return Y_LStringW(KeyFertigungsAufteilung); }
    static Y_AtNummernkreisDokumentArt BaFertigungsAufteilung() { return Y_LStringW(KeyBaFertigungsAufteilung); }

    bool IstFertigungsAuftrag() const { return Get().EqualsNoCase(KeyFertigungsAuftrag); }
    bool IstFertigungsAufteilung() const { return Get().EqualsNoCase(KeyFertigungsAufteilung); }
    bool IstBaFertigungsAufteilung() const { return Get().EqualsNoCase(KeyBaFertigungsAufteilung); }

    Y_EnumData* GetEnumData() const override;
};

// The form of the numbers of a range. Text stands as it is; fields in braces are filled in:
//   {N}    the counter in decimal            {N:6}  the counter, padded with zeros to 6 digits
//   {V}    the process number               {B}    the document number
//   {{ }}  a brace
// A range has at most one counter field. A width caps the counter (6 digits: 999999 at most), so
// every number of a range has the same length. A form without counter gives one fixed number (for
// the same process and document number); such a range does not count up.
class Y_NKreisFormat {
public:
    static constexpr int MaxNumberLength = 100;   // longer texts are no number of any range

    Y_NKreisFormat() = default;
    // False (and why in the detail) for an unknown field, an unclosed brace, a second counter or a
    // width outside 1 to 18. The format is then empty.
    bool Parse(const Y_LStringW& text, Y_LStringW* detail = nullptr);
    const Y_LStringW& GetText() const { return m_text; }
    bool IsEmpty() const { return m_parts.empty(); }

    bool HasCounter() const;
    int GetCounterWidth() const;   // 0: no padding (or no counter)
    bool UsesVorgangNr() const { return Uses(Part::Vorgang); }
    bool UsesBelegNr() const { return Uses(Part::Beleg); }
    // The largest counter the form can show.
    long long GetHighestCounter() const;

    // The number of the counter; empty for a negative counter or one beyond the width.
    Y_LStringW Format(long long counter, const Y_LStringW& vorgangNr = {}, const Y_LStringW& belegNr = {}) const;
    // Whether the number has this form (text compared without regard to case). The counter found
    // goes to counter (-1 for a form without counter).
    bool Match(const Y_LStringW& number, long long* counter = nullptr) const;
    // The number with the form's texts in the form's own letter case (the fields as given), so that
    // numbers differing only in case are stored alike; the number unchanged when it has not the form.
    Y_LStringW InFormCase(const Y_LStringW& number) const;

private:
    struct Part {
        enum Kind { Text, Counter, Vorgang, Beleg } kind = Text;
        std::u32string text;   // folded for matching
        std::u32string raw;    // as written
        int width = 0;
    };
    bool Uses(Part::Kind kind) const;
    // texts, when given, receives where each text part lies in the number (part, position).
    bool MatchFrom(std::size_t part, const std::u32string& number, std::size_t pos, long long* counter,
                   std::vector<std::pair<std::size_t, std::size_t>>* texts = nullptr) const;

    Y_LStringW m_text;
    std::vector<Part> m_parts;
};

// The stored values of a range (one row of its table). The counter is the next number to give out;
// the range is used up when it has passed the highest counter.
struct Y_NummernkreisDaten {
    Y_ID id;
    Y_LStringW key;
    Y_LStringW bezeichnung;
    Y_LStringW dokumentArt;   // key text of Y_AtNummernkreisDokumentArt
    Y_LStringW format;
    long long zaehler = 1;
    long long minZaehler = 1;
    long long maxZaehler = 999999;   // when creating, 0: as far as the form goes
    bool generieren = true;   // false: numbers are typed, the range only checks them

    bool operator==(const Y_NummernkreisDaten&) const = default;
};

// A range object: the form and the counter of a range as read at its making. Made by
// INummernkreis::CreateNKObject; the caller owns it.
class Y_NKreisValidator;
class Y_Nummernkreis : public IObject {
    Y_DECLARE_CLASSNAME(Y_Nummernkreis)
public:
    explicit Y_Nummernkreis(const Y_NummernkreisDaten& daten);

    const Y_NummernkreisDaten& GetDaten() const { return m_daten; }
    const Y_NKreisFormat& GetFormat() const { return m_format; }
    long long GetAktZaehler() const { return m_daten.zaehler; }
    bool IsErschoepft() const { return m_daten.zaehler > m_daten.maxZaehler; }

    // A validator of the range's form. With checkRange, a number's counter must also lie between
    // the range's lowest and highest counter. The caller owns it.
    std::unique_ptr<Y_NKreisValidator> CreateNKreisValidator(bool checkRange) const;

private:
    Y_NummernkreisDaten m_daten;
    Y_NKreisFormat m_format;
};

// Checks a typed or proposed number against a range. The check number (the one the range gave out
// last) is accepted as it stands.
class Y_NKreisValidator : public Y_Validator {
    Y_DECLARE_CLASSNAME(Y_NKreisValidator)
public:
    Y_NKreisValidator(const Y_NummernkreisDaten& daten, bool checkRange);

    void SetCheckNumber(const Y_LStringW& number) { m_checkNumber = number; }
    int Check(const Y_LStringW& value, Y_LStringW& detail) const override;
    // Reports a refusal to the active error handler: "YCS_ERR_NKREIS_NUMMER_UNGUELTIG" (number,
    // range key, form) with the detail.
    void Report(const Y_LStringW& value, const Y_LStringW& detail) const;

private:
    Y_NummernkreisDaten m_daten;
    Y_NKreisFormat m_format;
    bool m_checkRange;
    Y_LStringW m_checkNumber;
};

// Makes the number of a value in a range's form.
class Y_NKreisGenerator {
public:
    void SetAktWert(long long value) { m_wert = value; }
    long long GetAktWert() const { return m_wert; }
    void SetVorgangNr(const Y_LStringW& nr) { m_vorgangNr = nr; }
    void SetBelegNr(const Y_LStringW& nr) { m_belegNr = nr; }

    // The number of the current value; empty when the value lies outside the range (below its
    // lowest or beyond its highest counter) or when the form needs a process or document number
    // that is not set (reported). fest is set when the form has no counter: every value then gives
    // this same number, so searching further values is pointless.
    Y_LStringW GenerateNKNummer(const Y_Nummernkreis& nk, bool& fest) const;

private:
    long long m_wert = 0;
    Y_LStringW m_vorgangNr;
    Y_LStringW m_belegNr;
};

// A number range as the range services hand it out. The services keep it; it stays valid as long
// as the services live (a reload gives changed ranges new objects and keeps the old ones).
class INummernkreis : public IObject {
public:
    virtual Y_ID GetId() const = 0;
    virtual Y_LStringW GetKey() const = 0;
    virtual Y_LStringW GetBezeichnung() const = 0;
    virtual Y_LStringW GetDokumentArt() const = 0;
    // Whether the range makes numbers (else they are typed and only checked).
    virtual bool IsNummernGenerieren() const = 0;
    // Whether the numbers count up (the form has a counter).
    virtual bool IsNummernHochzaehlen() const = 0;
    // A range object with the form and the current counter read now; null when the range is gone.
    virtual std::unique_ptr<Y_Nummernkreis> CreateNKObject() const = 0;
};

class Y_StdNummernkreis final : public INummernkreis {
    Y_DECLARE_CLASSNAME(Y_StdNummernkreis)
public:
    // Keys of the standard ranges of the three production-order kinds.
    static constexpr const char* KeyFAuftragAV = "FAUFTRAG_AV";
    static constexpr const char* KeyFAuftragGlas = "FAUFTRAG_GLAS";
    static constexpr const char* KeyFAuftragSonstige = "FAUFTRAG_SONST";

    Y_StdNummernkreis(Y_UC_Nummernkreise* server, const Y_NummernkreisDaten& daten);

    Y_ID GetId() const override { return m_daten.id; }
    Y_LStringW GetKey() const override { return m_daten.key; }
    Y_LStringW GetBezeichnung() const override { return m_daten.bezeichnung; }
    Y_LStringW GetDokumentArt() const override { return m_daten.dokumentArt; }
    bool IsNummernGenerieren() const override { return m_daten.generieren; }
    bool IsNummernHochzaehlen() const override { return m_hochzaehlen; }
    std::unique_ptr<Y_Nummernkreis> CreateNKObject() const override;

    const Y_NummernkreisDaten& GetDaten() const { return m_daten; }

    // The key of the standard range of an order kind (its key text, "FAUFTRAGART_00_AV" and the
    // like); empty for another kind.
    static Y_LStringW GetStdKeyFertigungsAuftrag(const Y_LStringW& fauftragArt);
    // The id of the standard range of an order kind (main production without argument) in the
    // process's range services; Y_ID(0) when there is none.
    static Y_ID GetNKreisYidFertigungsAuftrag(const Y_LStringW& fauftragArt = "FAUFTRAGART_00_AV");
    // The standard ranges a new range table starts with, one per order kind.
    static std::vector<Y_NummernkreisDaten> GetStandardNummernkreise();

private:
    Y_UC_Nummernkreise* m_server;
    Y_NummernkreisDaten m_daten;
    bool m_hochzaehlen;
};

// The current user's own number range for production orders, kept in the user settings (key
// "NUMMERNKREIS", entry "FERTIGUNGSAUFTRAG", the range's key as text). Where it is set it wins over
// the standard ranges.
class Y_NKreisUserSettings {
public:
    static constexpr const char* SettingKey = "NUMMERNKREIS";
    static constexpr const char* SettingEntry = "FERTIGUNGSAUFTRAG";

    // The settings of the current user; null when there is no current user or the user chose no
    // range. A chosen range that no longer exists counts as no choice (reported as a diagnostic text).
    static std::unique_ptr<Y_NKreisUserSettings> Get();
    // Chooses the range by key for the current user; an empty key removes the choice. False for a
    // range that does not exist.
    static bool SetNummernkreisFertigungsAuftrag(const Y_LStringW& rangeKey, Y_Error* error = nullptr);

    Y_ID GetNKreisYidFertigungsAuftrag() const { return m_id; }
    const Y_LStringW& GetKeyFertigungsAuftrag() const { return m_key; }

private:
    Y_NKreisUserSettings(const Y_ID& id, const Y_LStringW& key) : m_id(id), m_key(key) {}
    Y_ID m_id;
    Y_LStringW m_key;
};

#pragma once
#include <array>
#include <optional>

#include "YAF32U.h"

// A date of a document: a start and an end day, a remark, and a state word that the module that
// keeps the date sets (0 means "not set": the date is known but nobody has fixed it yet).
class Y_DueDate : public Y_MemBase {
public:
    Y_DueDate() = default;
    Y_DueDate(const Y_Date& start, const Y_Date& end) : m_start(start), m_end(end) {}
    virtual ~Y_DueDate() = default;

    const Y_Date& GetStartDatum() const { return m_start; }
    const Y_Date& GetEndDatum() const { return m_end; }
    void SetStartDatum(const Y_Date& d) { m_start = d; }
    void SetEndDatum(const Y_Date& d) { m_end = d; }
    const Y_LStringW& GetBemerkung() const { return m_bemerkung; }
    void SetBemerkung(const Y_LStringW& text) { m_bemerkung = text; }
    std::uint32_t GetState() const { return m_state; }
    void SetState(std::uint32_t state) { m_state = state; }
    bool IsSet() const { return m_state != 0; }
    // Without a valid start day the record holds no date.
    bool HasDate() const { return m_start.IsValid(); }

    friend bool operator==(const Y_DueDate& a, const Y_DueDate& b)
    {
        return a.m_start == b.m_start && a.m_end == b.m_end && a.m_bemerkung == b.m_bemerkung && a.m_state == b.m_state;
    }

private:
    Y_Date m_start;
    Y_Date m_end;
    Y_LStringW m_bemerkung;
    std::uint32_t m_state = 0;
};

// A date of one day. Built from a day, it counts as set when the day is valid.
class Y_Termin : public Y_DueDate {
public:
    Y_Termin() = default;
    explicit Y_Termin(const Y_Date& date) : Y_DueDate(date, date) { SetState(date.IsValid() ? 1 : 0); }
    const Y_Date& GetDatum() const { return GetStartDatum(); }
};

// The ten kinds of dates a document carries: each plain date of the sales document, and beside
// it the one a planning module keeps (capacity planning, materials management, assembly planning).
enum class Y_TerminArt {
    LieferTermin,
    NupaLieferTermin,
    GlasLieferTermin,
    TarxGlasLieferTermin,
    RolladenLieferTermin,
    TarxRolladenLieferTermin,
    FertigungsBeginn,
    NupaFertigungsBeginn,
    MontageTermin,
    ZerpaMontageTermin,
};

// The dates of one document, at most one per kind.
//
// Exchange form: a sequence of class items "termin", one per date held, in the order of the
// kinds, each with "art" (the kind's key, GetTerminArtKey), "start_datum" and "end_datum"
// (dates), "termin_bemerkung" (text) and "status" (the state word, a 32-bit number).
class Y_BelegTerminListe : public Y_MemBase {
public:
    static constexpr int KindCount = 10;
    static const char* GetTerminArtKey(Y_TerminArt kind);
    static std::optional<Y_TerminArt> FindTerminArt(const Y_LStringW& key);

    bool Contains(Y_TerminArt kind) const { return m_dates[Index(kind)].has_value(); }
    // The date of the kind; an empty date when the list holds none.
    Y_Termin Get(Y_TerminArt kind) const { return m_dates[Index(kind)].value_or(Y_Termin()); }
    void Set(Y_TerminArt kind, const Y_Termin& date) { m_dates[Index(kind)] = date; }
    void Remove(Y_TerminArt kind) { m_dates[Index(kind)].reset(); }
    void RemoveAll() { m_dates.fill(std::nullopt); }
    int GetCount() const;

#define Y_BELEGTERMIN_KIND(Name)                                                      \
    bool Contains##Name() const { return Contains(Y_TerminArt::Name); }               \
    Y_Termin Get##Name() const { return Get(Y_TerminArt::Name); }                     \
    void Set##Name(const Y_Termin& date) { Set(Y_TerminArt::Name, date); }
    Y_BELEGTERMIN_KIND(LieferTermin)
    Y_BELEGTERMIN_KIND(NupaLieferTermin)
    Y_BELEGTERMIN_KIND(GlasLieferTermin)
    Y_BELEGTERMIN_KIND(TarxGlasLieferTermin)
    Y_BELEGTERMIN_KIND(RolladenLieferTermin)
    Y_BELEGTERMIN_KIND(TarxRolladenLieferTermin)
    Y_BELEGTERMIN_KIND(FertigungsBeginn)
    Y_BELEGTERMIN_KIND(NupaFertigungsBeginn)
    Y_BELEGTERMIN_KIND(MontageTermin)
    Y_BELEGTERMIN_KIND(ZerpaMontageTermin)
#undef Y_BELEGTERMIN_KIND

    // Writes into a sequence; false when the item is null or no sequence.
    bool ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info = nullptr) const;
    // Replaces the dates with those of a sequence. Entries of a kind this list does not know are
    // skipped; false for a null item, no sequence, or an entry of the wrong shape (the entries
    // that could be read are kept).
    bool FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info = nullptr);

    friend bool operator==(const Y_BelegTerminListe& a, const Y_BelegTerminListe& b) { return a.m_dates == b.m_dates; }

private:
    static std::size_t Index(Y_TerminArt kind) { return static_cast<std::size_t>(kind); }
    std::array<std::optional<Y_Termin>, KindCount> m_dates;
};

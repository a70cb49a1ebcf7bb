#pragma once
#include <array>
#include <memory>
#include <vector>

#include "YRL32U.h"

class Y_FieldContainerDef;
class Y_FieldContainerDefInfo;
class Y_FieldContainerItem;
class Y_FieldContainerInfo;

// Key of the technical module that describes a position: the module's name ("veltoro"), the
// section within it (material: "holz", "alu", ...) and the class of the construction. Its text form
// joins the parts with '|' and leaves out empty trailing parts ("veltoro|holz|IV68", "veltoro").
class Y_TechnikModulKey {
public:
    static constexpr const char* Separator = "|";

    Y_TechnikModulKey() = default;
    Y_TechnikModulKey(Y_LStringW modulName, Y_LStringW section, Y_LStringW className)
        : m_modul(std::move(modulName)), m_section(std::move(section)), m_class(std::move(className)) {}

    const Y_LStringW& GetModulName() const { return m_modul; }
    const Y_LStringW& GetSection() const { return m_section; }
    const Y_LStringW& GetClass() const { return m_class; }
    void SetModulName(const Y_LStringW& v) { m_modul = v; }
    void SetSection(const Y_LStringW& v) { m_section = v; }
    void SetClass(const Y_LStringW& v) { m_class = v; }

    bool IsEmpty() const { return m_modul.IsEmpty() && m_section.IsEmpty() && m_class.IsEmpty(); }
    void Clear() { *this = Y_TechnikModulKey(); }

    Y_LStringW ToString() const;
    // Replaces the key by the one the text gives: the text up to the first separator is the module,
    // up to the second the section, the rest the class. An empty text gives the empty key. Always true.
    bool FromString(const Y_LStringW& text);

    // Parts compare without regard to case, as module names do everywhere.
    bool Equals(const Y_TechnikModulKey& other) const;
    friend bool operator==(const Y_TechnikModulKey& a, const Y_TechnikModulKey& b) { return a.Equals(b); }

private:
    Y_LStringW m_modul;
    Y_LStringW m_section;
    Y_LStringW m_class;
};

// The feature record of a construction that the technical module computed: how many frames,
// fields, sashes, mullions, ... one piece has, and the lists of fitting kinds, safety levels, glass
// kinds and sash systems it uses. A list text holds its entries each enclosed by '|', an entry may
// carry a count after '#' ("|DK#2|D#1|").
class Y_TechnikMerkmalInfo : public IObject {
    Y_DECLARE_CLASSNAME(Y_TechnikMerkmalInfo)
public:
    enum Count { Rahmen, Felder, Fluegel, FIB, AufDopp, Pfosten, Riegel, Basis, Kopplungen, Stulp, SprGlas, SprAuf };
    enum List { Beschlagsarten, Beschlagsgrundtypen, Sicherheitsstufen, GlasArten, IFluegelsystem, AFluegelsystem };
    static constexpr int CountCount = SprAuf + 1;
    static constexpr int ListCount = AFluegelsystem + 1;

    // Archive layout version.
    static constexpr int ArchiveVersion = 1;
    // Exchange item name and version.
    static constexpr const char* ExchangeName = "technikmerkmalinfo";
    static constexpr int ExchangeVersion = 1;

    int GetCount(Count c) const { return (c >= 0 && c < CountCount) ? m_counts[c] : 0; }
    void SetCount(Count c, int v) { if (c >= 0 && c < CountCount) m_counts[c] = v; }
    const Y_LStringW& GetList(List l) const;
    void SetList(List l, const Y_LStringW& v) { if (l >= 0 && l < ListCount) m_lists[l] = v; }

    int GetAnzahlRahmen() const { return m_counts[Rahmen]; }
    int GetAnzahlFelder() const { return m_counts[Felder]; }
    int GetAnzahlFluegel() const { return m_counts[Fluegel]; }
    int GetAnzahlFIB() const { return m_counts[FIB]; }
    int GetAnzahlAufDopp() const { return m_counts[AufDopp]; }
    int GetAnzahlPfosten() const { return m_counts[Pfosten]; }
    int GetAnzahlRiegel() const { return m_counts[Riegel]; }
    int GetAnzahlBasis() const { return m_counts[Basis]; }
    int GetAnzahlKopplungen() const { return m_counts[Kopplungen]; }
    int GetAnzahlStulp() const { return m_counts[Stulp]; }
    int GetAnzahlSprGlas() const { return m_counts[SprGlas]; }
    int GetAnzahlSprAuf() const { return m_counts[SprAuf]; }
    const Y_LStringW& GetBeschlagsarten() const { return m_lists[Beschlagsarten]; }
    const Y_LStringW& GetBeschlagsgrundtypen() const { return m_lists[Beschlagsgrundtypen]; }
    const Y_LStringW& GetSicherheitsstufen() const { return m_lists[Sicherheitsstufen]; }
    const Y_LStringW& GetGlasArten() const { return m_lists[GlasArten]; }
    const Y_LStringW& GetIFluegelsystem() const { return m_lists[IFluegelsystem]; }
    const Y_LStringW& GetAFluegelsystem() const { return m_lists[AFluegelsystem]; }

    // Names of a count or list: exchange key (lower case) and print key (upper case).
    static const char* GetExchangeKey(Count c);
    static const char* GetExchangeKey(List l);
    static const char* GetPrintKey(Count c);
    static const char* GetPrintKey(List l);

    int ArchiveSize(Y_ArchiveInfo* info) const;
    void StoreToArchive(Y_Archive& archive, Y_ArchiveInfo* info) const;
    // False (and the values of a short archive not taken) when the archive ends early; a version
    // outside the accepted range is reported and the record read on in its own layout.
    bool LoadFromArchive(Y_Archive& archive, Y_ArchiveInfo* info);

    // Exchange form: a class item with a version entry and one value per count and list.
    bool ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info) const;
    // Replaces the values by those of the item; missing values become 0 or empty. False for a null
    // item or a version outside the accepted range.
    bool FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info);

    friend bool operator==(const Y_TechnikMerkmalInfo& a, const Y_TechnikMerkmalInfo& b)
    {
        return a.m_counts == b.m_counts && a.m_lists == b.m_lists;
    }

private:
    std::array<std::int32_t, CountCount> m_counts{};
    std::array<Y_LStringW, ListCount> m_lists{};
};

// The technical information of a position as the technical modules deliver it: a list of entries of
// which the feature record is the one the production reads. The archive keeps each entry under its
// class name with its length, so a reader skips entries of kinds it does not know.
class Y_TechnikInfos {
public:
    static constexpr int ArchiveVersion = 1;
    // Upper bound of entries in one archive; a count beyond it marks the archive as corrupt.
    static constexpr int MaxEntries = 64;

    Y_TechnikInfos() = default;
    Y_TechnikInfos(const Y_TechnikInfos& other);
    Y_TechnikInfos& operator=(const Y_TechnikInfos& other);
    Y_TechnikInfos(Y_TechnikInfos&&) noexcept = default;
    Y_TechnikInfos& operator=(Y_TechnikInfos&&) noexcept = default;

    void Clear() { m_merkmal.reset(); }
    bool IsEmpty() const { return !m_merkmal; }
    bool ContainsTechnikMerkmalInfo() const { return m_merkmal != nullptr; }
    // The feature record, or null when there is none.
    const Y_TechnikMerkmalInfo* GetTechnikMerkmalInfo() const { return m_merkmal.get(); }
    void SetTechnikMerkmalInfo(const Y_TechnikMerkmalInfo& info) { m_merkmal = std::make_unique<Y_TechnikMerkmalInfo>(info); }

    int ArchiveSize(Y_ArchiveInfo* info) const;
    int GetArchiveSize() const { return ArchiveSize(nullptr); }
    void StoreToArchive(Y_Archive& archive, Y_ArchiveInfo* info) const;
    // Reads from the archive's read position. A short or corrupt archive fails the load: it is
    // reported (class, source, line) and the infos are left empty. A version outside the accepted
    // range is reported and reading goes on in this layout.
    bool LoadFromArchive(Y_Archive& archive, Y_ArchiveInfo* info);

    // Exchange form: into a sequence (or class item), one class item per entry.
    bool ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info) const;
    // Replaces the infos by the entries of the item; entries of unknown kinds are skipped. False for
    // a null item or one that is neither sequence nor class item.
    bool FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info);

    // Print fields of the feature record, keyed by the print keys of its counts and lists.
    static bool CreateFieldContainerDef(Y_FieldContainerDef* def, Y_FieldContainerDefInfo* info);
    // Answers a print key (counts as numbers, lists as texts). True for a key of the feature record,
    // also when there is no record (the value then stays empty); false for any other key.
    bool FillFieldContainer(const Y_LStringW& key, Y_FieldContainerItem& item, Y_FieldContainerInfo* info) const;

    friend bool operator==(const Y_TechnikInfos& a, const Y_TechnikInfos& b);

private:
    std::unique_ptr<Y_TechnikMerkmalInfo> m_merkmal;
};

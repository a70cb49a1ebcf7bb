#pragma once
#include <functional>
#include <memory>

#include "Dorv/DorvExport.h"
#include "YAF32U.h"

// Base of the component's stored settings: one row of DorvEinstellungen per record class, each
// with a fixed id, a class-name key that tells which class the row belongs to, a short key, a
// description, the module's do-not-care flag and a blob that the record class writes and reads.
// A record is empty (holds no payload) until start values, a stored payload, an exchange item or a
// payload setter fill it; an empty record writes NULL into the blob column.
//
// A payload the record cannot read (a version outside the accepted range, a short or corrupt
// archive) is reported and refused: it is never read in a layout it was not written in.
class DORV_EXPORT Y_DorvStammdaten : public IStorable {
    Y_DECLARE_CLASSNAME(Y_DorvStammdaten)
public:
    Y_DorvStammdaten() = default;
    explicit Y_DorvStammdaten(IWorkSpace* workSpace) : IStorable(workSpace) {}
    explicit Y_DorvStammdaten(const Y_ID& id) : IStorable(id, nullptr) {}
    Y_DorvStammdaten(const Y_ID& id, IWorkSpace* workSpace) : IStorable(id, workSpace) {}
    Y_DorvStammdaten(const Y_DorvStammdaten&) = default;
    Y_DorvStammdaten& operator=(const Y_DorvStammdaten&) = default;
    ~Y_DorvStammdaten() override = default;

    // ---- table ----
    static std::unique_ptr<Y_DataContainerDef> CreateStaticDataContainerDef();
    // The definition kept in the process-wide definition map; never deleted by callers.
    static const Y_DataContainerDef* GetStaticDataContainerDef();
    static Y_LStringW GetLockTableName() { return "DorvEinstellungen"; }
    static int GetKeyLength() { return 20; }
    static Y_LStringW GetColNameID() { return "DVE_ID"; }
    static Y_LStringW GetColNameModDate() { return "DVE_MODDATE"; }
    static Y_LStringW GetColNameModUser() { return "DVE_MODUSER"; }
    static Y_LStringW GetColNameClassName() { return "DVE_CLASSNAME"; }
    static Y_LStringW GetColNameKey() { return "DVE_KEY"; }
    static Y_LStringW GetColNameBezeichnung() { return "DVE_BEZEICHNUNG"; }
    static Y_LStringW GetColNameDoNotCare() { return "DVE_DONOTCARE"; }
    static Y_LStringW GetColNameEinstellungBlob() { return "DVE_EINSTELLUNGBLOB"; }

    // ---- fields ----
    virtual Y_LStringW GetKey() const { return m_key.Get(); }
    virtual Y_LStringW GetBezeichnung() const { return m_bezeichnung.Get(); }
    // The class-name key stored with the row (not the C++ class name).
    virtual Y_LStringW GetClassNameW() const { return m_classNameKey.Get(); }
    // The class-name key of this record class (empty for the base).
    virtual Y_LStringW GetOwnClassNameKey() const { return Y_LStringW(); }
    virtual Y_LStringW GetItemKey() const { return m_key.Get(); }
    virtual Y_LStringW GetLangBezeichnung() const { return m_bezeichnung.Get(); }
    virtual bool IstModulDoNotCare() const { return !m_doNotCare.IsNull() && m_doNotCare.Get() != 0; }
    virtual void SetItemKey(const Y_LStringW& key) { m_key = key; }
    virtual void SetLangBezeichnung(const Y_LStringW& text) { m_bezeichnung = text; }
    virtual void SetModulDoNotCare(bool doNotCare) { m_doNotCare = doNotCare ? 1 : 0; }
    // True while the record holds no payload.
    bool IsEmpty() const { return m_empty; }
    // Reads the record again from its workspace; false without workspace or when it is gone.
    virtual bool Reload();

    // ---- the persistence library's record interface ----
    Y_LStringW GetStringKey() const override { return m_key.Get(); }
    Y_LStringW GetTableName() const override { return GetLockTableName(); }
    // Marks the record empty; the values stay.
    void SetEmpty() override { m_empty = true; }
    void ToDataContainer(Y_DataContainer* container) const override;
    void FromDataContainer(Y_DataContainer* container) override;
    void Resolve(Y_DataContainer&) override {}
    bool DeleteDependencies() override { return true; }
    bool CreateDependencies() override { return true; }
    bool ReloadDependencies() override { return true; }
    std::unique_ptr<IStorable> Clone(IWorkSpace* workSpace) const override;
    std::unique_ptr<IStorableSequenz> CloneList(IWorkSpace* workSpace) const override;
    // The record class of a stored class-name key; null (reported) for a key that names none.
    std::unique_ptr<IStorable> CreateObject(IWorkSpace* workSpace, const Y_LStringW& classNameKey) const override;
    // A row becomes an object of the class its class-name key names.
    std::unique_ptr<IStorable> CreateObjectForRow(IWorkSpace* workSpace, const Y_DataContainer& row) const override;
    bool SaveData(IStorable* backup) override;
    bool RejectData(IStorable* backup) override;
    bool NeedClassName() const override { return true; }

    // ---- print fields: the settings have none ----
    static bool CreateFieldContainerDef(Y_FieldContainerDef*, Y_FieldContainerDefInfo*) { return true; }
    virtual bool FillFieldContainer(const Y_LStringW&, Y_FieldContainerItem&, Y_FieldContainerInfo*) const { return false; }

protected:
    // The payload: written into the blob's archive, read from a blob, its size in bytes. The base
    // has none.
    virtual void StoreDataToBlob(X_Blob& blob) const;
    // False when the blob held a payload that was refused (reported).
    virtual bool LoadDataFromBlob(const X_Blob& blob);
    virtual int GetArchiveSizeBlob(Y_ArchiveInfo* info) const;
    virtual void InitRefs() {}

    void SetClassNameKey(const Y_LStringW& key) { m_classNameKey = key; }
    void SetFilled() { m_empty = false; }
    void ResetDoNotCare() { m_doNotCare = 0; }

    enum class BlobRead { Absent, Read, Refused };
    // Reads a payload: Absent for a NULL or empty blob; otherwise the version byte must lie in
    // lowest..highest and read(archive, version) must succeed without anything being reported,
    // else the payload is Refused and what went wrong is reported.
    static BlobRead ReadBlob(const X_Blob& blob, const Y_LStringW& className, int line, int lowest, int highest,
                             const std::function<bool(Y_Archive&, int)>& read);

    // The class node of an item, or null after reporting text.
    static Y_ExchangeItemClass* ExchangeClassOf(Y_ExchangeItem* item, const char* text);
    static const Y_ExchangeItemClass* ExchangeClassOf(const Y_ExchangeItem* item, const char* text);
    // Writes the id and the key (the values every record's item begins with).
    void WriteExchangeHead(Y_ExchangeItemClass& node) const;
    // Takes "einstellungen_key" and "bezeichnung" when present and not null.
    void ReadExchangeTexts(const Y_ExchangeItemClass& node);
    // The item of a record with a payload of its own (version 1, under versionClass when given):
    // id, key, description, then what write adds to the same class node.
    bool WritePayloadItem(Y_ExchangeItem* item, const Y_LStringW& versionClass,
                          const std::function<bool(Y_ExchangeItemClass&)>& write) const;
    // Reads such an item: read fills a payload of the caller's; only when it succeeds does the
    // record take it (adopt), its class-name key, the texts, do-not-care off, and become full.
    // Otherwise the record is left as it was.
    bool ReadPayloadItem(const Y_ExchangeItem* item, const Y_LStringW& versionClass, int line,
                         const std::function<bool(const Y_ExchangeItemClass&)>& read, const std::function<void()>& adopt);

    static const char* SourceFile() { return "YDorvStammdaten.cpp"; }

private:
    template <class Record>
    friend class Y_DorvStammdatenListeOf;
    bool CheckDataCont(Y_DataContainer* container) const override;

    bool m_empty = true;
    X_String m_classNameKey;
    X_String m_key;
    X_String m_bezeichnung;
    X_Int32 m_doNotCare;
};

// Settings records of any class loaded from a workspace, and the lists of one record class.
class DORV_EXPORT Y_DorvStammdatenListe : public IStorableSequenz {
    Y_DECLARE_CLASSNAME(Y_DorvStammdatenListe)
public:
    explicit Y_DorvStammdatenListe(IWorkSpace* workSpace = nullptr);
    Y_DorvStammdatenListe(const Y_DorvStammdatenListe&) = default;
    Y_DorvStammdatenListe& operator=(const Y_DorvStammdatenListe&) = default;
    ~Y_DorvStammdatenListe() override = default;

    Y_DorvStammdaten* GetElement(int index) const { return dynamic_cast<Y_DorvStammdaten*>(IStorableSequenz::GetElement(index)); }
    int GetMinMapSize() const override { return 10; }
    bool NeedClassName() const override { return true; }
};

// The list of one record class. Its prototype carries the class-name key, so a query by it finds
// the rows of that class only; GetElement answers null for an element of another class.
template <class Record>
class Y_DorvStammdatenListeOf : public IStorableSequenz {
public:
    explicit Y_DorvStammdatenListeOf(IWorkSpace* workSpace) : IStorableSequenz(workSpace)
    {
        auto prototype = std::make_unique<Record>(workSpace);
        static_cast<Y_DorvStammdaten*>(prototype.get())->SetClassNameKey(prototype->GetOwnClassNameKey());
        SetPrototype(std::move(prototype));
    }
    Record* GetElement(int index) const { return dynamic_cast<Record*>(IStorableSequenz::GetElement(index)); }
    int GetMinMapSize() const override { return 10; }
    bool NeedClassName() const override { return true; }
};

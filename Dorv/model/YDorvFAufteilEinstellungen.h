#pragma once
#include "Dorv/model/YDorvAufteilEinstellungenBasis.h"

// The rule set by which new production orders are split (row 32911).
class DORV_EXPORT Y_DorvFAufteilEinstellungen : public Y_DorvAufteilEinstellungenBasis {
    Y_DECLARE_CLASSNAME(Y_DorvFAufteilEinstellungen)
public:
    Y_DorvFAufteilEinstellungen() = default;
    explicit Y_DorvFAufteilEinstellungen(IWorkSpace* workSpace) : Y_DorvAufteilEinstellungenBasis(workSpace) {}
    // A new record: empty, with its class-name key.
    Y_DorvFAufteilEinstellungen(const Y_ID& id, IWorkSpace* workSpace);

    static Y_ID GetBasicYid() { return Y_ID(32911); }
    static Y_LStringW ClassNameKey() { return "Y_DorvFAufteilungen"; }
    Y_LStringW GetOwnClassNameKey() const override { return ClassNameKey(); }

    const Y_BelegAufteilungsVorschrift& GetFAufteilungsVorschrift() const { return GetVorschrift(); }
    bool SetFAufteilungsVorschrift(const Y_BelegAufteilungsVorschrift& vorschrift) { return SetVorschrift(vorschrift); }
    // Key "FAT", description, do-not-care off; full. Class-name key and rule set stay.
    void SetzeFAufteilEinstellungenStartWerte();

    std::unique_ptr<IStorable> Clone(IWorkSpace* workSpace) const override;
    std::unique_ptr<IStorableSequenz> CloneList(IWorkSpace* workSpace) const override;

protected:
    // The rule set's number-range key; the id is not used.
    Y_LStringW GetNKreisKey(const Y_ID& id) const;
    // Written as 2; 1 is the older layout with number range and reset flag in front.
    int GetBlobVersion() const override { return 2; }
    int GetLowestBlobVersion() const override { return 1; }
};

class DORV_EXPORT Y_DorvFAufteilEinstellungenListe : public Y_DorvStammdatenListeOf<Y_DorvFAufteilEinstellungen> {
    Y_DECLARE_CLASSNAME(Y_DorvFAufteilEinstellungenListe)
public:
    explicit Y_DorvFAufteilEinstellungenListe(IWorkSpace* workSpace = nullptr) : Y_DorvStammdatenListeOf(workSpace) {}
};
